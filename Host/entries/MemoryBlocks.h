// Host entries of the family "Memory blocks": every name the SDK's Linux glue asks for
// in it, with the C type the glue calls it as.
//
//   X(Name, Status, CType, AltCType)
//
// Status: Answered (the host has the entry, with exactly CType), Headless
// (deliberately unanswered: a headless host has no drawing, pictures,
// sockets, windows or IDE dialogs), Later (not answered yet). AltCType is
// the second type the glue casts the same answer to, or none.
//
// Behaviour (MemoryBlock.cpp): newMemoryBlock answers a block of that many
// zeroed bytes of its own (nil for a negative size), one reference for the
// caller; PtrToMemoryBlock wraps an address of unknown size (-1) that the
// block does not own; memoryBlockGetPtr and memoryBlockGetSize answer the
// block's address and size. The framework class also answers
// "Constructor(bytes as Integer)", its two Operator_Convert methods and the
// property Size (an owned block is resized keeping its bytes).
#pragma once

#define ZKV_MEMORY_BLOCK_ENTRIES(X) \
  X(PtrToMemoryBlock, Answered, REALmemoryBlock(*)(void*), none) \
  X(memoryBlockGetPtr, Answered, void *(*)(REALmemoryBlock), none) \
  X(memoryBlockGetSize, Answered, RBInteger(*)(REALmemoryBlock), none) \
  X(newMemoryBlock, Answered, REALmemoryBlock(*)(int), none)
