// The framework class MemoryBlock: owned zeroed bytes, or a wrapped address
// of unknown size (-1).
#include <cstdlib>
#include <cstring>

#include "HostEntries.h"
#include "HostState.h"

namespace standin {
namespace {

// Resolves a MemoryBlock argument for the entries below. On null it has already reported the nil,
// unknown, dead or wrong-class object under the entry's name, so callers just return.
ObjectRec *block(const void *m, const char *entry) { return liveObjectOfClass(m, "MemoryBlock", "memory block", entry); }

// Larger blocks fail as an exhausted allocator would (and a sanitizer
// build would abort on the request instead).
constexpr int64_t kMaxBlockBytes = int64_t(1) << 32;

// Gives the block size zeroed bytes of its own; false when none are left.
bool allocate(ObjectRec &rec, int64_t size) {
  if (size > kMaxBlockBytes) return false;
  // A block of size 0 still asks for one byte, so bytes is not null and a null result can only
  // mean failure. The old bytes are freed only after this succeeds, which leaves the block as it
  // was when allocation fails.
  char *bytes = static_cast<char *>(std::calloc(1, static_cast<size_t>(size > 0 ? size : 1)));
  if (!bytes) return false;
  BlockPayload &b = blockOf(rec);
  b.freeBytes();
  b.bytes = bytes;
  b.size = size;
  b.owned = true;
  return true;
}

void constructor(REALobject self, int64_t bytes) {
  guardedVoid("MemoryBlock.Constructor", [&] {
    ObjectRec *rec = block(self, "MemoryBlock.Constructor");
    if (!rec) return;
    using Mode = MemoryBlockConfig::MemoryBlockConstructor;
    const MemoryBlockConfig &config = state().config;
    Mode mode = config.memoryBlockConstructor;
    // This mode is tested before the size, so it raises the memory exception even for a negative
    // size.
    if (mode == Mode::Raise) {
      raiseNew("OutOfMemoryException", "The memory block could not be allocated.");
      return;
    }
    if (bytes < 0) {
      raiseNew("OutOfBoundsException", "A memory block cannot have a negative size.");
      return;
    }
    // A request for 16 bytes gives a block of 15; a request for 0 stays 0 and cannot turn
    // negative.
    if (mode == Mode::Smaller && bytes > 0) --bytes;
    if (!allocate(*rec, bytes)) raiseNew("OutOfMemoryException", "The memory block could not be allocated.");
  });
}

void *convertToPtr(REALobject self) {
  return guarded("MemoryBlock.Operator_Convert", static_cast<void *>(nullptr), [&]() -> void * {
    ObjectRec *rec = block(self, "MemoryBlock.Operator_Convert");
    return rec ? blockOf(*rec).bytes : nullptr;
  });
}

// The block now wraps address, of unknown size.
void wrap(ObjectRec &rec, void *address) {
  BlockPayload &b = blockOf(rec);
  b.freeBytes();
  b.bytes = static_cast<char *>(address);
  // freeBytes has just cleared owned, so the wrapped address is never passed to free by this
  // block, and memoryBlockSetSize refuses it.
  b.size = -1;
}

void convertFromPtr(REALobject self, void *address) {
  guardedVoid("MemoryBlock.Operator_Convert", [&] {
    if (ObjectRec *rec = block(self, "MemoryBlock.Operator_Convert")) wrap(*rec, address);
  });
}

}  // namespace

std::vector<NativeMethod> memoryBlockMethods() {
  return {
      {"Constructor(bytes as Integer)", reinterpret_cast<void *>(&constructor)},
      {"Operator_Convert() As Ptr", reinterpret_cast<void *>(&convertToPtr)},
      {"Operator_Convert(value as Ptr)", reinterpret_cast<void *>(&convertFromPtr)},
  };
}

void BlockPayload::freeBytes() {
  if (owned) std::free(bytes);
  bytes = nullptr;
  size = 0;
  owned = false;
}

BlockPayload &blockOf(ObjectRec &rec) {
  // The payload is made on first use, because allocateObject leaves it empty. A payload of another
  // kind makes the reference cast throw std::bad_cast, so callers must have checked the class
  // first.
  if (!rec.payload) rec.payload = std::make_unique<BlockPayload>();
  return dynamic_cast<BlockPayload &>(*rec.payload);
}

bool memoryBlockSetSize(ObjectRec &rec, int64_t size) {
  BlockPayload &b = blockOf(rec);
  // Only owned bytes can be resized: a wrapped block has no known size to copy from. A refusal
  // leaves bytes and size unchanged.
  if (!b.owned || size < 0 || size > kMaxBlockBytes) return false;
  char *bytes = static_cast<char *>(std::calloc(1, static_cast<size_t>(size > 0 ? size : 1)));
  if (!bytes) return false;
  // Growing from 4 to 8 copies 4 bytes and leaves the last 4 zero from calloc; shrinking from 8 to
  // 4 copies the first 4. The bytes move, so pointers taken earlier from the block become stale.
  std::memcpy(bytes, b.bytes, static_cast<size_t>(std::min(b.size, size)));
  std::free(b.bytes);
  b.bytes = bytes;
  b.size = size;
  return true;
}

namespace plain {
void *memoryBlockGetPtr(REALmemoryBlock m) {
  ObjectRec *rec = block(m, currentEntry());
  return rec ? blockOf(*rec).bytes : nullptr;
}

int64_t memoryBlockGetSize(REALmemoryBlock m) {
  ObjectRec *rec = block(m, currentEntry());
  return rec ? blockOf(*rec).size : 0;
}

REALmemoryBlock PtrToMemoryBlock(void *address) {
  if (!address) {
    violation(std::string(currentEntry()) + " was given a null address.");
    return nullptr;
  }
  REALobject o = allocateObject(findClass("MemoryBlock"), 0);
  if (!o) return nullptr;
  // No constructor has run on this object; wrap creates its payload. The caller gets the one
  // reference that allocateObject set.
  wrap(*objectRec(o), address);
  return static_cast<REALmemoryBlock>(o);
}
}  // namespace plain

// A new block of that many zeroed bytes of its own; nil for a negative
// size or when the bytes cannot be had.
namespace plain {
REALmemoryBlock newMemoryBlock(int bytes) {
  if (bytes < 0) return nullptr;
  REALobject o = allocateObject(findClass("MemoryBlock"), 0);
  if (!o) return nullptr;
  if (!allocate(*objectRec(o), bytes)) {
    releaseObject(o, currentEntry());
    return nullptr;
  }
  return static_cast<REALmemoryBlock>(o);
}
}  // namespace plain

REALmemoryBlock Host::makeMemoryBlock(int64_t size) {
  HostLock lock(state().mutex);
  REALobject o = allocateObject(findClass("MemoryBlock"), 0);
  if (!o) return nullptr;
  // The size is tested here because allocate takes a negative size as a request for one byte. On
  // failure, releasing the only reference disposes of the half-made object.
  if (size < 0 || !allocate(*objectRec(o), size)) {
    releaseObject(o, "makeMemoryBlock");
    return nullptr;
  }
  return static_cast<REALmemoryBlock>(o);
}

}  // namespace standin
