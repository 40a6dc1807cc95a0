// The SDK functions: each reaches its host entry as REALhostEntries.h says,
// or answers 0, false or nil (doing nothing) when the host lacks the entry.
#include <cstring>

#include "GlueEntries.h"
#include "REALframeworkMethods.h"
#include "REALhostEntries.h"
#include "rb_plugin.h"

using zkv_glue::Entry;
using zkv_glue::Find;

// Every function the lists define is the one rb_plugin.h declares, with the
// same signature (a differing one would be an overload of its own).
ZKV_FORWARDED_ENTRIES(ZKV_CHECK_FORWARDED_DECLARATION, _)
ZKV_ARRAY_VALUE_ENTRIES(ZKV_CHECK_ARRAY_VALUE_DECLARATION, _)

// --- Entries forwarded unchanged ---

// A void row's neutral: nothing to answer.
#define ZKV_VOID_NEUTRAL zkv_glue::NoValue{}
#define ZKV_FORWARD(Unused, SR, F, E, ER, P, A, N) \
  SR F P { return zkv_glue::Forward<SR, Entry::E>(N ZKV_COMMA_ARGUMENTS A); }
#define ZKV_COMMA_ARGUMENTS(...) __VA_OPT__(, ) __VA_ARGS__
ZKV_FORWARDED_ENTRIES(ZKV_FORWARD, _)
#undef ZKV_FORWARD
#undef ZKV_VOID_NEUTRAL
#undef ZKV_COMMA_ARGUMENTS

// --- Typed array entries: the host answers a function for the array ---

namespace {

template <typename HostV, typename V> HostV ToHost(V value) {
  if constexpr (std::is_same_v<V, bool>) return value ? 1 : 0;
  else return value;
}

template <typename V, typename HostV> V FromHost(HostV value) {
  if constexpr (std::is_same_v<V, bool>) return value != 0;
  else return value;
}

}  // namespace

#define ZKV_ARRAY_FORWARD(Unused, op, T, V, HostV)                                                       \
  void REAL##op##ArrayValue##T(REALarray a, RBInteger index, ZKV_ARRAY_VALUE_PARAMETER(op, V) value) { \
    ZKV_ARRAY_FORWARD_##op(T, V, HostV)                                                                 \
  }
#define ZKV_ARRAY_FUNCTION(op, T, HostV)                                                  \
  auto proc = Find<Entry::Plugin##T##Array##op##Proc>();                                 \
  if (!proc) return;                                                                     \
  auto fn = reinterpret_cast<ZKV_ARRAY_HOST_FUNCTION(op, HostV)>(proc(a));               \
  if (!fn) return;
#define ZKV_ARRAY_FORWARD_Get(T, V, HostV) \
  if (!value) return;                      \
  ZKV_ARRAY_FUNCTION(Get, T, HostV)        \
  *value = FromHost<V>(fn(a, index));
#define ZKV_ARRAY_FORWARD_Set(T, V, HostV) \
  ZKV_ARRAY_FUNCTION(Set, T, HostV)        \
  fn(a, ToHost<HostV>(value), index);
#define ZKV_ARRAY_FORWARD_Insert(T, V, HostV) \
  ZKV_ARRAY_FUNCTION(Insert, T, HostV)        \
  fn(a, index, ToHost<HostV>(value));
ZKV_ARRAY_VALUE_ENTRIES(ZKV_ARRAY_FORWARD, _)
#undef ZKV_ARRAY_FORWARD
#undef ZKV_ARRAY_FUNCTION
#undef ZKV_ARRAY_FORWARD_Get
#undef ZKV_ARRAY_FORWARD_Set
#undef ZKV_ARRAY_FORWARD_Insert

// --- Entries with a protocol of their own ---

void *REALGetStringContents(REALstring s, size_t *byteCount) {
  if (byteCount) *byteCount = 0;
  if (!s) return nullptr;
  auto cString = Find<Entry::StringGetCString>();
  const char *bytes = cString ? static_cast<const char *>(cString(s)) : nullptr;
  if (!bytes || !byteCount) return const_cast<char *>(bytes);  // no count without bytes to count
  if (auto lenB = REALframework::LenB()) {
    const RBInteger count = lenB(s);
    *byteCount = count > 0 ? static_cast<size_t>(count) : 0;
  }
  // Without an answer from LenB the bytes still end at their zero byte. A
  // count of 0 beside text made the text read as empty: judged ASCII, its
  // views disagreeing with their data.
  if (*byteCount == 0) *byteCount = std::strlen(bytes);
  return const_cast<char *>(bytes);
}

void *REALLoadFrameworkMethod(const char *declaration) {
  auto load = Find<Entry::REALLoadGlobalMethod>();
  return load ? load(nullptr, declaration) : nullptr;
}

REALobject REALCallFunctionWithExceptionHandler(void (*f)(void *), void *data) {
  if (auto call = Find<Entry::PluginCallFunctionWithExceptionHandler>()) return call(f, data);
  f(data);
  return nullptr;
}
