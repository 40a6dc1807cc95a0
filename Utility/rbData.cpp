#include "rbData.h"

#include <new>
#include <utility>

#include "mymemory.h"
#include "rbDebug.h"
#include "rbGuards.h"
#include "rbMemoryBlock.h"

namespace {

void LogSizeFixed() {
  if (getDebugging()) LogMessage("data is NULL, so size fixed to zero.");
}

// Allocates from the library's heap and constructs; null on any failure.
template <typename... Args>
rbData *NewDataFrom(Args... args) {
  void *memory = AllocateClearMemory(sizeof(rbData));
  if (memory) {
    try {
      return new (memory) rbData(args...);
    } catch (...) {
    }
    FreeMemoryNow(memory);
  }
  if (getDebugging()) LogMessage("Failed to allocate rbData object.");
  return nullptr;
}

}  // namespace

rbData::rbData(const void *bytes, uint64_t byteCount) {
  Clear();
  data = bytes;
  size = byteCount;
  if (size != 0 && !data) {
    size = 0;
    LogSizeFixed();
  }
}

rbData::rbData(REALstring s) {
  Clear();
  if (!s) return;
  REALLockString(s);
  string = s;
  // A constructor that throws runs no destructor: the lock goes back first.
  UndoingOnThrow([&] { BorrowString(s); }, [this] { clear(); });
}

void rbData::BorrowString(REALstring s) {
  size_t count = 0;
  data = REALGetStringContents(s, &count);
  size = count;
  if (!data && size != 0) {
    size = 0;
    LogSizeFixed();
  }
}

rbData::rbData(REALmemoryBlock block, uint64_t offset, uint64_t length) {
  Clear();
  if (!block) return;
  memoryBlock = block;
  REALLockObject(block);
  UndoingOnThrow([&] { BorrowBlock(block, offset, length); }, [this] { clear(); });
}

void rbData::BorrowBlock(REALmemoryBlock block, uint64_t offset, uint64_t length) {
  char *bytes = static_cast<char *>(MyREALMemoryBlockGetPtr(block));
  if (!bytes) return;
  if (length != 0) {
    data = bytes + offset;
    size = length;
    return;
  }
  const int64_t blockSize = MyREALMemoryBlockGetSize(block);
  const uint64_t total = blockSize > 0 ? static_cast<uint64_t>(blockSize) : 0;
  if (offset < total) {
    data = bytes + offset;
    size = total - offset;
  } else {
    // Past the end: no bytes, and no pointer computed outside the block.
    data = bytes + total;
    size = 0;
  }
}

rbData::~rbData() {
  ReleaseEvenIfTheHostThrows([this] { clear(); });
  Clear();
}

void rbData::Clear() {
  string = nullptr;
  memoryBlock = nullptr;
  data = nullptr;
  size = 0;
  next = nullptr;
}

void rbData::clear() {
  // Forgotten before given back: a host that throws here sees no release twice.
  if (REALstring held = std::exchange(string, nullptr)) REALUnlockString(held);
  if (REALmemoryBlock held = std::exchange(memoryBlock, nullptr)) REALUnlockObject(held);
}

void rbData::leak() {
  if (getDebugging()) LogMessage("leak");
  string = nullptr;
  memoryBlock = nullptr;
}

rbData *NewData(REALstring s) { return NewDataFrom(s); }

rbData *NewData(REALmemoryBlock block, uint64_t offset, uint64_t length) {
  return NewDataFrom(block, offset, length);
}

void AddDataChain(rbData *&head, rbData *data) {
  if (!data) return;  // a failed NewData
  if (getDebugging()) LogMessage("AddDataChain", static_cast<void *>(data));
  data->next = head;
  head = data;
}

void FreeDataChain(rbData *head) {
  while (head) {
    rbData *next = head->next;
    head->~rbData();
    FreeMemoryNow(head);
    head = next;
  }
}

rbData *RecylceData(rbData *chain, REALstring s) {
  for (; chain; chain = chain->next) {
    if (chain->string == s) return chain;
  }
  return nullptr;
}

rbData *RecylceData(rbData *chain, REALmemoryBlock block) {
  for (; chain; chain = chain->next) {
    if (chain->memoryBlock == block) return chain;
  }
  return nullptr;
}
