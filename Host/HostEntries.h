// The host entries: plain functions with the C types of the entry lists
// (EntryList.h), found by name through Host::resolve. In namespace standin
// because the library defines the SDK names in the global namespace, and
// some entries share them.
#pragma once

#include <cstdint>
#include <type_traits>

#include "EntryGuard.h"
#include "EntryList.h"
#include "REALhostEntries.h"
#include "REALplugin.h"

namespace standin {

// Every answered entry's plain implementation, declared from its list row:
// one defined with another signature does not link.
#define ZKV_DECLARE_Answered(Name, CType) std::remove_pointer_t<CType> Name;
#define ZKV_DECLARE_Headless(Name, CType)
#define ZKV_DECLARE_Later(Name, CType)
#define ZKV_DECLARE_ENTRY(Name, Status, CType, Alt) ZKV_DECLARE_##Status(Name, CType)
#define ZKV_DECLARE_FAMILY(LIST, familyName) LIST(ZKV_DECLARE_ENTRY)
namespace plain {
ZKV_ENTRY_FAMILIES(ZKV_DECLARE_FAMILY)
}  // namespace plain
#undef ZKV_DECLARE_FAMILY
#undef ZKV_DECLARE_ENTRY

// The entries themselves: each plain implementation under the guard, named
// by its row.
#define ZKV_GUARD_Answered(Name, CType) \
  inline constexpr auto &Name = EntryGuard<static_cast<CType>(&plain::Name), entryIndex(#Name)>::call;
#define ZKV_GUARD_Headless(Name, CType)
#define ZKV_GUARD_Later(Name, CType)
#define ZKV_GUARD_ENTRY(Name, Status, CType, Alt) ZKV_GUARD_##Status(Name, CType)
#define ZKV_GUARD_FAMILY(LIST, familyName) LIST(ZKV_GUARD_ENTRY)
ZKV_ENTRY_FAMILIES(ZKV_GUARD_FAMILY)
#undef ZKV_GUARD_FAMILY
#undef ZKV_GUARD_ENTRY

// Global framework methods reached by declaration.
REALobject GetFolderItemGlobal(REALstring path, RBInteger pathMode);
REALobject GetTrueFolderItemGlobal(REALstring path, RBInteger pathMode);
RBInteger LenBGlobal(REALstring s);
void MsgBoxGlobal(REALstring text);

}  // namespace standin
