// Host entries of the family "Memory blocks": every name the SDK's Linux glue asks for
// in it, with the C type the glue calls it as.
//
//   X(Name, Status, CType, AltCType)
//
// Status: Answered (the host has the entry, with exactly CType), Headless
// (deliberately unanswered: a headless host has no drawing, pictures,
// sockets, windows or IDE dialogs), Later (not answered yet). AltCType is
// the second type the glue casts the same answer to, or none.
#pragma once

#define ZKV_MEMORY_BLOCK_ENTRIES(X) \
  X(PtrToMemoryBlock, Answered, REALmemoryBlock(*)(void*), none) \
  X(memoryBlockGetPtr, Answered, void *(*)(REALmemoryBlock), none) \
  X(memoryBlockGetSize, Answered, RBInteger(*)(REALmemoryBlock), none) \
  X(newMemoryBlock, Later, REALmemoryBlock(*)(int), none)
