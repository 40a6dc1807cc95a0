// The one list of every host entry name: each family's list file, each row
// answered or deliberately not, with the C type the SDK's glue calls it as.
// The resolver, the entries' declarations, the guard's labels and the fault
// labels all come from here.
#pragma once

#include <cstddef>
#include <string_view>

#include "REALplugin.h"
#include "entries/Arrays.h"
#include "entries/Controls.h"
#include "entries/Databases.h"
#include "entries/Framework.h"
#include "entries/Graphics.h"
#include "entries/MemoryBlocks.h"
#include "entries/Properties.h"
#include "entries/Registration.h"
#include "entries/Runtime.h"
#include "entries/Sockets.h"
#include "entries/Strings.h"
#include "entries/Text.h"
#include "entries/Variants.h"

// F(LIST, "family as the SDK's entry page heads it")
#define ZKV_ENTRY_FAMILIES(F)                          \
  F(ZKV_REGISTRATION_ENTRIES, "Registration")          \
  F(ZKV_STRING_ENTRIES, "Strings")                     \
  F(ZKV_TEXT_ENTRIES, "Text values")                   \
  F(ZKV_PROPERTY_ENTRIES, "Properties by name")        \
  F(ZKV_VARIANT_ENTRIES, "Variants")                   \
  F(ZKV_ARRAY_ENTRIES, "Arrays")                       \
  F(ZKV_RUNTIME_ENTRIES, "Runtime and environment")    \
  F(ZKV_MEMORY_BLOCK_ENTRIES, "Memory blocks")         \
  F(ZKV_CONTROL_ENTRIES, "Controls and windows")       \
  F(ZKV_GRAPHICS_ENTRIES, "Pictures and graphics")     \
  F(ZKV_DATABASE_ENTRIES, "Databases")                 \
  F(ZKV_SOCKET_ENTRIES, "Sockets")

namespace standin {

// Types the lists name that the library's headers do not: the SDK types the
// direct array readers' arrays as these aliases of an object.
using REALobjectArray = REALobject;
using REALstringArray = REALobject;
using REALintArray = REALobject;
// A background task's handler: kept, never called (no event loop here).
using BackgroundTaskProc = REALproc;

enum class EntryStatus { Answered, Headless, Later };

struct EntryRow {
  const char *name;
  const char *family;
  EntryStatus status;
  const char *cType;     // as the list writes it
  const char *altCType;  // "none" when the glue casts to one type only
};

namespace entry_list {

// The rows of one family, with the family's name in each.
template <size_t N>
struct Rows {
  EntryRow rows[N];
};

#define ZKV_COUNT_ROW(Name, Status, CType, Alt) +1
#define ZKV_FAMILY_ROWS(LIST, familyName)                                   \
  inline constexpr Rows<0 LIST(ZKV_COUNT_ROW)> rows_##LIST = [] {           \
    constexpr const char *family = familyName;                              \
    return Rows<0 LIST(ZKV_COUNT_ROW)>{{LIST(ZKV_ENTRY_ROW_IN)}};           \
  }();
#define ZKV_ENTRY_ROW_IN(Name, Status, CType, Alt) EntryRow{#Name, family, EntryStatus::Status, #CType, #Alt},
ZKV_ENTRY_FAMILIES(ZKV_FAMILY_ROWS)
#undef ZKV_ENTRY_ROW_IN
#undef ZKV_FAMILY_ROWS

#define ZKV_FAMILY_SIZE(LIST, familyName) +(0 LIST(ZKV_COUNT_ROW))
inline constexpr size_t kCount = 0 ZKV_ENTRY_FAMILIES(ZKV_FAMILY_SIZE);
#undef ZKV_FAMILY_SIZE
#undef ZKV_COUNT_ROW

constexpr auto all() {
  struct All {
    EntryRow rows[kCount];
  } every{};
  size_t i = 0;
#define ZKV_APPEND_FAMILY(LIST, familyName) \
  for (const EntryRow &r : rows_##LIST.rows) every.rows[i++] = r;
  ZKV_ENTRY_FAMILIES(ZKV_APPEND_FAMILY)
#undef ZKV_APPEND_FAMILY
  return every;
}

inline constexpr auto kAll = all();

#define ZKV_FRAMEWORK_LABEL(Label, Declaration) #Label,
#define ZKV_HOST_FACE_LABEL(Label) #Label,
inline constexpr const char *kOtherLabels[] = {ZKV_FRAMEWORK_METHODS(ZKV_FRAMEWORK_LABEL)
                                                   ZKV_HOST_FACE_LABELS(ZKV_HOST_FACE_LABEL)};
#undef ZKV_HOST_FACE_LABEL
#undef ZKV_FRAMEWORK_LABEL

}  // namespace entry_list

// Every row of every family, in the families' order.
constexpr const EntryRow *entryRowsBegin() { return entry_list::kAll.rows; }
constexpr const EntryRow *entryRowsEnd() { return entry_list::kAll.rows + entry_list::kCount; }
constexpr size_t entryRowCount() { return entry_list::kCount; }

// The index of a name's row; -1 for a name no family lists. (An index, not
// a pointer: compile-time pointer comparisons are refused under the
// sanitizers.)
constexpr long entryIndex(std::string_view name) {
  for (size_t i = 0; i < entry_list::kCount; ++i)
    if (name == entry_list::kAll.rows[i].name) return static_cast<long>(i);
  return -1;
}

// The row of a name; null for a name no family lists.
constexpr const EntryRow *entryRow(std::string_view name) {
  const long i = entryIndex(name);
  return i < 0 ? nullptr : &entry_list::kAll.rows[i];
}

// The label of a function an answered entry hands out (a typed array
// entry's per-array function): "the function of <entry>".
inline constexpr std::string_view kFunctionOf = "the function of ";

// A name the host answers under its guard: an answered entry, the function
// one hands out, a framework method's label, or a call of the host's own face.
constexpr bool isGuardLabel(std::string_view name) {
  if (name.starts_with(kFunctionOf)) name.remove_prefix(kFunctionOf.size());
  if (const long i = entryIndex(name); i >= 0) return entry_list::kAll.rows[i].status == EntryStatus::Answered;
  for (const char *label : entry_list::kOtherLabels)
    if (name == label) return true;
  return false;
}

// The label of a guarded call, checked against the lists when it is
// compiled: an entry body cannot name an entry the host does not have.
class EntryLabel {
 public:
  consteval EntryLabel(const char *name) : name_(name) {
    if (!isGuardLabel(name)) throw "not a name of the host's entry lists";
  }
  constexpr const char *name() const { return name_; }
  constexpr operator const char *() const { return name_; }

 private:
  const char *name_;
};

}  // namespace standin
