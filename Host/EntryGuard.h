// Every answered entry is its family's plain implementation (namespace
// plain) wrapped in the host's guard under its list row's own name: the
// fault check, the lock, the exception barrier and the end-of-entry
// releases live here once, and the bodies never name themselves.
#pragma once

#include <cstdint>
#include <type_traits>

#include "EntryList.h"
#include "Encodings.h"
#include "HostState.h"

namespace standin {

// What an entry answers when it fails (an armed fault, an exception inside
// the host): the type's zero, except where the contract names another.
template <typename R, long Index>
R neutralAnswer() {
  constexpr const char *name = entryRowsBegin()[Index].name;
  if constexpr (std::is_pointer_v<R>) {
    // The text of a nil string: empty, never null.
    if constexpr (std::string_view(name) == "StringGetCString") return const_cast<char *>("");
  } else if constexpr (std::is_integral_v<R>) {
    if constexpr (std::string_view(name) == "RuntimeUBound") return R(-1);
    if constexpr (std::string_view(name) == "REALGetStringEncoding") return R(kNoEncoding);
    if constexpr (std::string_view(name) == "REALGetFontEncoding" || std::string_view(name) == "REALGetSystemTextEncoding")
      return R(kREALTextEncodingUTF8);
  }
  return R{};
}

template <auto Plain, long Index>
struct EntryGuard;

template <typename R, typename... A, R (*Plain)(A...), long Index>
struct EntryGuard<Plain, Index> {
  static_assert(Index >= 0, "an entry of the lists");
  static R call(A... args) {
    constexpr const char *name = entryRowsBegin()[Index].name;
    if constexpr (std::is_void_v<R>) {
      runGuardedVoid(name, [&] { Plain(args...); });
    } else {
      return runGuarded(name, neutralAnswer<R, Index>(), [&]() -> R { return Plain(args...); });
    }
  }
};

}  // namespace standin
