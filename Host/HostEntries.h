// The host entries: plain functions with the C types of the entry lists
// (EntryList.h), found by name through Host::resolve. In namespace standin
// because the library defines the SDK names in the global namespace, and
// some entries share them.
#pragma once

#include <cstdint>
#include <type_traits>

#include "EntryList.h"
#include "REALhostEntries.h"
#include "REALplugin.h"

namespace standin {

// Every answered entry, declared from its list row: an entry defined with
// another signature does not link.
#define ZKV_DECLARE_Answered(Name, CType) std::remove_pointer_t<CType> Name;
#define ZKV_DECLARE_Headless(Name, CType)
#define ZKV_DECLARE_Later(Name, CType)
#define ZKV_DECLARE_ENTRY(Name, Status, CType, Alt) ZKV_DECLARE_##Status(Name, CType)
#define ZKV_DECLARE_FAMILY(LIST, familyName) LIST(ZKV_DECLARE_ENTRY)
ZKV_ENTRY_FAMILIES(ZKV_DECLARE_FAMILY)
#undef ZKV_DECLARE_FAMILY
#undef ZKV_DECLARE_ENTRY

// Global framework methods reached by declaration.
REALobject GetFolderItemGlobal(REALstring path, RBInteger pathMode);
REALobject GetTrueFolderItemGlobal(REALstring path, RBInteger pathMode);
RBInteger LenBGlobal(REALstring s);
void MsgBoxGlobal(REALstring text);

}  // namespace standin
