// A borrowed run of bytes: of a host string, a memory-block region or a raw
// pointer. Never copies or frees the bytes; holds one lock on the host
// object it borrows from. Heap objects form singly linked chains.
#pragma once

#include <cstdint>

#include "rb_plugin.h"

class rbData {
 public:
  // Borrows a raw buffer; a null pointer forces the size to 0.
  rbData(const void *bytes, uint64_t size);
  // Borrows the string's bytes and locks it.
  explicit rbData(REALstring s);
  // Borrows length bytes from offset (length 0: to the end) and locks the block.
  rbData(REALmemoryBlock block, uint64_t offset, uint64_t length);
  ~rbData();
  rbData(const rbData &) = delete;
  rbData &operator=(const rbData &) = delete;

  // Zeroes every field without releasing anything.
  void Clear();
  // Releases the locks; data and size stay.
  void clear();
  // Drops the locks without releasing them: the bytes outlive the object.
  void leak();

  REALstring string;
  REALmemoryBlock memoryBlock;
  const void *data;
  uint64_t size;
  rbData *next;

 private:
  void BorrowString(REALstring s);
  void BorrowBlock(REALmemoryBlock block, uint64_t offset, uint64_t length);
};

// A heap object borrowing the string's bytes; null on failure.
rbData *NewData(REALstring s);
// A heap object borrowing a block region; null on failure.
rbData *NewData(REALmemoryBlock block, uint64_t offset, uint64_t length);
// Puts data at the front of the chain.
void AddDataChain(rbData *&head, rbData *data);
// Destroys and frees every object of the chain.
void FreeDataChain(rbData *head);
// The first object of the chain borrowing from s, or null.
rbData *RecylceData(rbData *chain, REALstring s);
// The first object of the chain borrowing from block, or null.
rbData *RecylceData(rbData *chain, REALmemoryBlock block);
