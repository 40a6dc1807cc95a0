// The resolver: host entry name to address, from the entry lists.
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "HostEntries.h"
#include "HostState.h"

namespace standin {
namespace {

struct Entry {
  const char *name;
  void *address;  // null for an entry the host deliberately lacks
};

#define ZKV_ADDRESS_Answered(Name, CType) reinterpret_cast<void *>(static_cast<CType>(&Name))
#define ZKV_ADDRESS_Headless(Name, CType) nullptr
#define ZKV_ADDRESS_Later(Name, CType) nullptr
#define ZKV_RESOLVER_ENTRY(Name, Status, CType, Alt) {#Name, ZKV_ADDRESS_##Status(Name, CType)},
#define ZKV_RESOLVER_FAMILY(LIST, familyName) LIST(ZKV_RESOLVER_ENTRY)
const Entry kEntries[] = {ZKV_ENTRY_FAMILIES(ZKV_RESOLVER_FAMILY)};
#undef ZKV_RESOLVER_FAMILY
#undef ZKV_RESOLVER_ENTRY

// Every entry of the library's contract is answered, with the contract's
// signature.
#define ZKV_CONTRACT_ANSWERED(E, ER, P)                                                            \
  static_assert(isGuardLabel(#E), #E " is answered");                                              \
  static_assert(std::is_same_v<decltype(&E), ER(*) P>, #E " has the contract's signature");
ZKV_ALL_HOST_ENTRIES(ZKV_CONTRACT_ANSWERED)
#undef ZKV_CONTRACT_ANSWERED

}  // namespace

void *Host::resolve(const char *entryName) {
  if (!entryName) return nullptr;
  HostLock lock(state().mutex);
  try {
    bool first = state().askedEntries.insert(entryName).second;
    for (const Entry &e : kEntries) {
      if (std::strcmp(e.name, entryName) != 0) continue;
      if (e.address && !removed(entryName)) return e.address;
      // Asked for and not got: the report names it.
      if (first) state().unanswered.push_back(entryName);
      return nullptr;
    }
    if (removed(entryName)) return nullptr;
    // A real host answers null too: the plug-in would silently lose the
    // service. One sentence per name, however often it is asked.
    if (first) violation("The resolver was asked for \"" + std::string(entryName) + "\", an entry the host does not have.");
  } catch (...) {
  }
  return nullptr;
}

std::set<std::string> Host::askedEntryNames() const {
  HostLock lock(state().mutex);
  return state().askedEntries;
}

std::vector<std::string> Host::unansweredEntryNames() const {
  HostLock lock(state().mutex);
  return state().unanswered;
}

std::vector<std::string> Host::entryNames() {
  std::vector<std::string> names;
  for (const Entry &e : kEntries)
    if (e.address) names.emplace_back(e.name);
  return names;
}

}  // namespace standin
