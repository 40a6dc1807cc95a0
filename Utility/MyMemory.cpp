/*
 * Wraps the C heap and builds sized blocks on top of it. Such a block starts with its byte count,
 * written after allocation, and lockHandle returns the address just past it. resizeHandle may move
 * the block, so earlier lockHandle pointers must be fetched again after it.
 */
#include <cstdlib>
#include <cstring>

#include "mymemory.h"

void ClearMemory(void *address, uint64_t size) {
  // A size of 0 skips the call, so a null address is fine with it; memset requires a valid pointer
  // even for 0 bytes.
  if (size) memset(address, 0, size);
}

void FillMemory(void *address, uint8_t value, uint64_t size) {
  if (size) memset(address, value, size);
}

void MoveMemory(void *destination, const void *source, uint64_t size) {
  if (size) memmove(destination, source, size);
}

void *AllocateClearMemory(int64_t size) {
  if (size <= 0) return nullptr;
  return calloc(1, static_cast<size_t>(size));
}

void *AllocateMemory(int64_t size) {
  if (size <= 0) return nullptr;
  return malloc(static_cast<size_t>(size));
}

void FreeMemoryNow(void *address) { free(address); }

void *ReallocateMemory(void *address, int64_t size) { return realloc(address, static_cast<size_t>(size)); }

// --- Handles: a 64-bit size, then the usable bytes ---

namespace {
constexpr int64_t kHandleHeader = sizeof(int64_t);

void StoreHandleSize(void *block, int64_t size) { memcpy(block, &size, sizeof size); }
}  // namespace

Handle allocateHandle(int64_t size) {
  // Size 0 passes and yields an 8-byte block holding just the count; the upper limit keeps the sum
  // below from overflowing.
  if (size < 0 || size > INT64_MAX - kHandleHeader) return nullptr;
  void *block = AllocateClearMemory(size + kHandleHeader);
  if (!block) return nullptr;
  StoreHandleSize(block, size);
  return static_cast<Handle>(block);
}

void freeHandle(Handle handle) { FreeMemoryNow(handle); }

int64_t getHandleSize(Handle handle) {
  if (!handle) return 0;
  int64_t size;
  memcpy(&size, handle, sizeof size);
  return size;
}

char *lockHandle(Handle handle) { return handle ? reinterpret_cast<char *>(handle) + kHandleHeader : nullptr; }

void unlockHandle(Handle) {}

Handle resizeHandle(Handle handle, int64_t size) {
  if (size < 0) {
    FreeMemoryNow(handle);
    return nullptr;
  }
  if (size > INT64_MAX - kHandleHeader) return nullptr;
  // With a null handle realloc acts as malloc, so this can also create a block.
  void *block = realloc(handle, static_cast<size_t>(size + kHandleHeader));
  if (!block) return nullptr;
  StoreHandleSize(block, size);
  return static_cast<Handle>(block);
}
