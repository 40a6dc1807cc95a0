// Nil-safe access to host memory blocks, in two families: the capitalised
// forms forward to the SDK, the lower-case forms go through the framework
// class "MemoryBlock" itself.
#pragma once

#include <cstdint>

#include "rb_plugin.h"

// A new block holding a copy of the bytes; nil for null data or a size
// below 1. A failed allocation raises "OutOfMemoryException".
REALmemoryBlock REALBuildMemoryblock(const void *data, int64_t size);

// Address of the block's bytes; null for nil.
void *MyREALMemoryBlockGetPtr(REALmemoryBlock block);
// Size of the block; 0 for nil.
int64_t MyREALMemoryBlockGetSize(REALmemoryBlock block);
// A new block wrapping address; nil for null.
REALmemoryBlock MyREALPtrToMemoryBlock(void *address);
// A new block of size bytes; nil for a negative size or on failure.
REALmemoryBlock MyREALNewMemoryBlock(int64_t size);

// Through "Operator_Convert() As Ptr"; null for nil.
void *myREALMemoryBlockGetPtr(REALmemoryBlock block);
// Through the property "Size"; 0 for nil or when it cannot be read.
int64_t myREALMemoryBlockGetSize(REALmemoryBlock block);
// Through "Operator_Convert(value as Ptr)"; nil for null.
REALmemoryBlock myREALPtrToMemoryBlock(void *address);
// Through "Constructor(bytes as Integer)"; nil when the host fails, raises
// or makes a smaller block.
REALmemoryBlock myREALNewMemoryBlock(int64_t size);

// Work record of the framework calls: the input, then the result.
struct MemoryBlockWork {
  union {
    void *address;
    int64_t size;
  } input;
  REALobject result;
};

// Work functions run under the host's exception handler.
void MemoryBlockOperator_ConvertWork(void *record);
void REALNewMemoryBlockWork(void *record);
