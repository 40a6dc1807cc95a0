// The host entries: plain functions with the C signatures of the host
// contract (REALhostEntries.h), found by name through Host::resolve. In
// namespace standin because the library defines the SDK names in the global
// namespace, and some entries share them.
#pragma once

#include <cstdint>

#include "REALhostEntries.h"
#include "REALplugin.h"

namespace standin {

// Every entry of the contract, declared from the one list: an entry defined
// with another signature does not link.
#define ZKV_DECLARE_HOST_ENTRY(E, ER, P) ER E P;
ZKV_ALL_HOST_ENTRIES(ZKV_DECLARE_HOST_ENTRY)
#undef ZKV_DECLARE_HOST_ENTRY

// Global framework methods reached by declaration.
REALobject GetFolderItemGlobal(REALstring path, RBInteger pathMode);
REALobject GetTrueFolderItemGlobal(REALstring path, RBInteger pathMode);
RBInteger LenBGlobal(REALstring s);

}  // namespace standin
