/*
 * Looks a name up in the loaded objects' own dynamic symbol tables. dl_iterate_phdr calls Visit
 * for one object after another; ReadTables collects its table addresses, one of the two hash
 * lookups narrows the candidates, and Definition decides whether a candidate counts. The first hit
 * ends the walk, and a Search record carries the name in and the address out.
 */
#include "rbLoadedSymbol.h"

#include <elf.h>
#include <link.h>

#include <cstdint>
#include <cstring>

namespace {

struct Tables {
  ElfW(Addr) base = 0;
  const ElfW(Sym) *symbols = nullptr;
  const char *strings = nullptr;
  const ElfW(Half) *versions = nullptr;  // DT_VERSYM, may be absent
  const uint32_t *gnuHash = nullptr;
  const uint32_t *sysvHash = nullptr;
};

// The loader relocates most dynamic entries in place; a read-only dynamic
// section (the vDSO) keeps offsets from the load address.
template <typename T> const T *At(const Tables &t, ElfW(Addr) value) {
  // A value below the base must be an offset: with base 0x7000, 0x300 becomes 0x7300, while 0x7300
  // is taken as it stands.
  return reinterpret_cast<const T *>(value < t.base ? t.base + value : value);
}

bool ReadTables(const dl_phdr_info &object, Tables &t) {
  t.base = object.dlpi_addr;
  const ElfW(Dyn) *dynamic = nullptr;
  for (ElfW(Half) i = 0; i < object.dlpi_phnum; ++i)
    if (object.dlpi_phdr[i].p_type == PT_DYNAMIC)
      dynamic = reinterpret_cast<const ElfW(Dyn) *>(t.base + object.dlpi_phdr[i].p_vaddr);
  if (!dynamic) return false;
  for (const ElfW(Dyn) *d = dynamic; d->d_tag != DT_NULL; ++d) {
    switch (d->d_tag) {
      case DT_SYMTAB: t.symbols = At<ElfW(Sym)>(t, d->d_un.d_ptr); break;
      case DT_STRTAB: t.strings = At<char>(t, d->d_un.d_ptr); break;
      case DT_VERSYM: t.versions = At<ElfW(Half)>(t, d->d_un.d_ptr); break;
      case DT_GNU_HASH: t.gnuHash = At<uint32_t>(t, d->d_un.d_ptr); break;
      case DT_HASH: t.sysvHash = At<uint32_t>(t, d->d_un.d_ptr); break;
      default: break;
    }
  }
  return t.symbols && t.strings && (t.gnuHash || t.sysvHash);
}

constexpr ElfW(Half) kHiddenVersion = 0x8000;  // a non-default version (name@VERSION)

void *Definition(const Tables &t, uint32_t index, const char *name) {
  const ElfW(Sym) &s = t.symbols[index];
  if (s.st_shndx == SHN_UNDEF || s.st_value == 0) return nullptr;
  const unsigned type = ELF64_ST_TYPE(s.st_info);
  const unsigned binding = ELF64_ST_BIND(s.st_info);
  if ((type != STT_FUNC && type != STT_OBJECT) || (binding != STB_GLOBAL && binding != STB_WEAK)) return nullptr;
  if (t.versions && (t.versions[index] & kHiddenVersion)) return nullptr;
  if (std::strcmp(t.strings + s.st_name, name) != 0) return nullptr;
  return reinterpret_cast<void *>(t.base + s.st_value);
}

uint32_t GnuHash(const char *name) {
  // Wraps modulo 2^32, as the hashes stored in the table do; "a" gives 5381 * 33 + 97 = 177670.
  uint32_t h = 5381;
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(name); *p; ++p) h = h * 33 + *p;
  return h;
}

uint32_t SysvHash(const char *name) {
  uint32_t h = 0;
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(name); *p; ++p) {
    h = (h << 4) + *p;
    // Folds the top four bits back in and clears them, so the next round's shift loses nothing.
    const uint32_t high = h & 0xF0000000u;
    if (high) h ^= high >> 24;
    h &= ~high;
  }
  return h;
}

// DT_GNU_HASH: buckets, bloom filter, then one chain per bucket whose
// entries hold the hash with bit 0 marking the chain's end.
void *LookUpGnu(const Tables &t, const char *name) {
  const uint32_t *table = t.gnuHash;
  const uint32_t bucketCount = table[0], symbolOffset = table[1], bloomWords = table[2];
  if (bucketCount == 0) return nullptr;
  // Four header words come first, then bloom words of address size: on a 64-bit system 3 of them
  // take 6 table words, so the buckets start at word 10. The filter is skipped, as it could only
  // speed up misses.
  const uint32_t *buckets = table + 4 + bloomWords * (sizeof(ElfW(Addr)) / 4);
  const uint32_t *chain = buckets + bucketCount;
  const uint32_t hash = GnuHash(name);
  uint32_t index = buckets[hash % bucketCount];
  // An empty bucket holds 0, and symbols below symbolOffset have no chain entry; going on would
  // index before the chain.
  if (index < symbolOffset) return nullptr;
  for (;; ++index) {
    const uint32_t entry = chain[index - symbolOffset];
    // Both sides get bit 0 set, so hash 0x1234 matches a stored 0x1234 or 0x1235. A match is only
    // a candidate until Definition has compared the names.
    if ((entry | 1) == (hash | 1))
      if (void *found = Definition(t, index, name)) return found;
    if (entry & 1) return nullptr;
  }
}

void *LookUpSysv(const Tables &t, const char *name) {
  const uint32_t bucketCount = t.sysvHash[0];
  if (bucketCount == 0) return nullptr;
  const uint32_t *buckets = t.sysvHash + 2;
  const uint32_t *chain = buckets + bucketCount;
  for (uint32_t index = buckets[SysvHash(name) % bucketCount]; index != STN_UNDEF; index = chain[index])
    if (void *found = Definition(t, index, name)) return found;
  return nullptr;
}

struct Search {
  const char *name;
  void *found;
};

int Visit(dl_phdr_info *object, size_t, void *data) {
  auto *search = static_cast<Search *>(data);
  Tables t;
  if (!ReadTables(*object, t)) return 0;
  search->found = t.gnuHash ? LookUpGnu(t, search->name) : LookUpSysv(t, search->name);
  // Nonzero stops dl_iterate_phdr, so load order decides between objects that define the same
  // name.
  return search->found ? 1 : 0;
}

}  // namespace

void *FindLoadedSymbol(const char *name) {
  if (!name || !*name) return nullptr;
  Search search{name, nullptr};
  dl_iterate_phdr(Visit, &search);
  return search.found;
}
