/*
 * Reads the allocator's statistics into one structure of size_t figures, whichever C library call
 * supplies them. LoadedMallinfo2 finds the wide call at run time and remembers the answer; its
 * caller passes that to ReadHeapFigures, which falls back to mallinfo on nullptr.
 */
#include "HeapFigures.h"

#include <atomic>

#include "rbLoadedSymbol.h"

namespace {

// Looked up once; a race only looks it up twice with the same answer.
std::atomic<bool> gLookedUp{false};
std::atomic<Mallinfo2Function> gMallinfo2{nullptr};

HeapFigures FromMallinfo() {
  // mallinfo is deprecated for mallinfo2, which glibc before 2.33 lacks.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  const struct mallinfo m = mallinfo();
#pragma GCC diagnostic pop
  return {FromMallinfoField(m.arena),   FromMallinfoField(m.ordblks),  FromMallinfoField(m.smblks),
          FromMallinfoField(m.hblks),   FromMallinfoField(m.hblkhd),   FromMallinfoField(m.usmblks),
          FromMallinfoField(m.fsmblks), FromMallinfoField(m.uordblks), FromMallinfoField(m.fordblks),
          FromMallinfoField(m.keepcost)};
}

}  // namespace

// The cast to 32 bits must come before the widening, which would otherwise extend the sign:
// -294967296 becomes 4000000000.
size_t FromMallinfoField(int field) { return static_cast<uint32_t>(field); }

Mallinfo2Function LoadedMallinfo2() {
  // The flag is separate from the pointer so that a failed lookup is remembered too. It is set
  // last, with release order: a thread that sees it true also sees the stored pointer.
  if (!gLookedUp.load(std::memory_order_acquire)) {
    gMallinfo2.store(reinterpret_cast<Mallinfo2Function>(FindLoadedSymbol("mallinfo2")), std::memory_order_relaxed);
    gLookedUp.store(true, std::memory_order_release);
  }
  return gMallinfo2.load(std::memory_order_relaxed);
}

HeapFigures ReadHeapFigures(Mallinfo2Function mallinfo2) {
  if (!mallinfo2) return FromMallinfo();
  const struct mallinfo2 m = mallinfo2();
  return {m.arena, m.ordblks, m.smblks, m.hblks, m.hblkhd, m.usmblks, m.fsmblks, m.uordblks, m.fordblks, m.keepcost};
}
