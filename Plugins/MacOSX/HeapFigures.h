// The allocator's heap statistics, from mallinfo2 where the C library has it
// (glibc 2.33 and later) and from mallinfo before that.
#pragma once

#include <malloc.h>

#include <cstddef>
#include <cstdint>

// The ten mallinfo figures, in their order.
struct HeapFigures {
  size_t arena, ordblks, smblks, hblks, hblkhd, usmblks, fsmblks, uordblks, fordblks, keepcost;
};

using Mallinfo2Function = struct mallinfo2 (*)();

// mallinfo2 of the process, looked up once at run time (the library names no
// symbol newer than glibc 2.17); nullptr on an older C library.
Mallinfo2Function LoadedMallinfo2();

// The figures from MALLINFO2, or from mallinfo when it is nullptr.
HeapFigures ReadHeapFigures(Mallinfo2Function mallinfo2);

// A mallinfo field: the C library keeps the figure in a size_t and hands out
// its low 32 bits as an int, so read as unsigned it is right up to 4 GiB
// (and wraps past it) instead of going negative past 2 GiB.
size_t FromMallinfoField(int field);
