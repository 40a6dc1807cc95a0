// The resolver: host entry name to address.
#include <cstring>
#include <string>
#include <string_view>

#include "HostEntries.h"
#include "HostState.h"

namespace standin {
namespace {

struct Entry {
  const char *name;
  void *address;
};

// Exactly the entries of the contract, each with its declared signature.
#define ZKV_RESOLVER_ENTRY(E, ER, P) {#E, reinterpret_cast<void *>(static_cast<ER(*) P>(&E))},
const Entry kEntries[] = {ZKV_ALL_HOST_ENTRIES(ZKV_RESOLVER_ENTRY)};
#undef ZKV_RESOLVER_ENTRY

}  // namespace

void *Host::resolve(const char *entryName) {
  if (!entryName) return nullptr;
  HostLock lock(state().mutex);
  try {
    bool first = state().askedEntries.insert(entryName).second;
    if (removed(entryName)) return nullptr;
    for (const Entry &e : kEntries)
      if (std::strcmp(e.name, entryName) == 0) return e.address;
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

std::vector<std::string> Host::entryNames() {
  std::vector<std::string> names;
  for (const Entry &e : kEntries) names.emplace_back(e.name);
  return names;
}

}  // namespace standin
