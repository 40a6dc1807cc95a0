/*
 * Each wrapper prefers the C library's own function and falls back only where the process lacks
 * it. The two weak references are tested for null on each call, while the loader's function is
 * looked up by name and then kept in a pair of atomics. The fallbacks are a flag test without
 * locking, an ENOSYS result, and a walk over the loaded objects in which a Search record carries
 * the address in and the caller's result structure along.
 */
#include "rbRuntimeFloor.h"

#include <link.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "rbLoadedSymbol.h"

// The first symbol version of each architecture's glibc.
#if defined(__x86_64__)
#define ZKV_GLIBC_BASE "GLIBC_2.2.5"
#elif defined(__aarch64__)
#define ZKV_GLIBC_BASE "GLIBC_2.17"
#else
#error "no base glibc version known for this architecture"
#endif

extern "C" {
// Weak: absent (nullptr) before glibc 2.34 when libpthread.so.0 is not loaded.
[[gnu::weak]] int zkv_base_pthread_once(pthread_once_t *, void (*)());
[[gnu::weak]] int zkv_base_pthread_key_create(pthread_key_t *, void (*)(void *));
}
// Binds the local name to the base version, so that the linker does not choose the library's newer
// default one.
__asm__(".symver zkv_base_pthread_once, pthread_once@" ZKV_GLIBC_BASE);
__asm__(".symver zkv_base_pthread_key_create, __pthread_key_create@" ZKV_GLIBC_BASE);

namespace {

using FindObject = int (*)(void *, struct dl_find_object *);

// Looked up once; a race only looks it up twice with the same answer.
std::atomic<bool> gLookedUp{false};
std::atomic<FindObject> gFindObject{nullptr};

FindObject LoadersFindObject() {
  // The acquire pairs with the release store below: a thread that sees the flag also sees the
  // pointer. A null answer is kept too.
  if (!gLookedUp.load(std::memory_order_acquire)) {
    gFindObject.store(reinterpret_cast<FindObject>(FindLoadedSymbol("_dl_find_object")), std::memory_order_relaxed);
    gLookedUp.store(true, std::memory_order_release);
  }
  return gFindObject.load(std::memory_order_relaxed);
}

// glibc marks a finished pthread_once_t with this bit; a libpthread loaded
// later then sees the initialisation as done.
constexpr pthread_once_t kOnceDone = 2;

struct Search {
  uintptr_t pc;
  struct dl_find_object *result;
};

int Visit(dl_phdr_info *object, size_t, void *data) {
  auto *search = static_cast<Search *>(data);
  uintptr_t start = UINTPTR_MAX, end = 0, frames = 0;
  bool inside = false;
  for (ElfW(Half) i = 0; i < object->dlpi_phnum; ++i) {
    const ElfW(Phdr) &segment = object->dlpi_phdr[i];
    const uintptr_t first = object->dlpi_addr + segment.p_vaddr;
    if (segment.p_type == PT_GNU_EH_FRAME) frames = first;
    if (segment.p_type != PT_LOAD) continue;
    // The reported range spans all PT_LOAD segments with their gaps, but a match needs one that
    // covers pc: with 0x1000-0x2000 and 0x3000-0x4000, 0x2800 is not found.
    if (first < start) start = first;
    if (first + segment.p_memsz > end) end = first + segment.p_memsz;
    inside = inside || (search->pc >= first && search->pc < first + segment.p_memsz);
  }
  if (!inside) return 0;
  std::memset(search->result, 0, sizeof *search->result);
  search->result->dlfo_map_start = reinterpret_cast<void *>(start);
  search->result->dlfo_map_end = reinterpret_cast<void *>(end);
  search->result->dlfo_eh_frame = reinterpret_cast<void *>(frames);
  return 1;
}

}  // namespace

int OnceWithoutThreads(pthread_once_t *once, void (*init)()) {
  if (*once & kOnceDone) return 0;
  // Marked only after init returns, so one that throws runs again on the next call.
  init();
  *once |= kOnceDone;
  return 0;
}

int FindObjectByProgramHeaders(void *pc, struct dl_find_object *result) {
  Search search{reinterpret_cast<uintptr_t>(pc), result};
  // The walk ends at the first nonzero value from Visit and returns it; 0 means no object matched.
  return dl_iterate_phdr(Visit, &search) ? 0 : -1;
}

extern "C" {

int __wrap_pthread_once(pthread_once_t *once, void (*init)()) {
  return zkv_base_pthread_once ? zkv_base_pthread_once(once, init) : OnceWithoutThreads(once, init);
}

int __wrap___pthread_key_create(pthread_key_t *key, void (*destructor)(void *)) {
  return zkv_base_pthread_key_create ? zkv_base_pthread_key_create(key, destructor) : ENOSYS;
}

int __wrap__dl_find_object(void *pc, struct dl_find_object *result) {
  if (FindObject find = LoadersFindObject()) return find(pc, result);
  return FindObjectByProgramHeaders(pc, result);
}
}
