// Raw memory: every heap block of the library comes from here.
#pragma once

#include <cstdint>

// Sets size bytes to 0.
void ClearMemory(void *address, uint64_t size);
// Sets size bytes to value.
void FillMemory(void *address, uint8_t value, uint64_t size);
// Copies size bytes; the ranges may overlap.
void MoveMemory(void *destination, const void *source, uint64_t size);
// A zeroed block from calloc; null for a size of 0 or less or when none is left.
void *AllocateClearMemory(int64_t size);
// An uncleared block from malloc, for data written whole before it is read
// (no zeroing of a block the writer fills anyway); null as above.
void *AllocateMemory(int64_t size);
// Releases a block; null is allowed.
void FreeMemoryNow(void *address);
// realloc, with no test of its own.
void *ReallocateMemory(void *address, int64_t size);

// A handle: a 64-bit size followed by that many usable bytes.
typedef char **Handle;

// Null for a negative size; otherwise a zeroed handle of size usable bytes.
Handle allocateHandle(int64_t size);
void freeHandle(Handle handle);
// The stored size; 0 for null.
int64_t getHandleSize(Handle handle);
// The usable bytes; null for null.
char *lockHandle(Handle handle);
void unlockHandle(Handle handle);
// Negative size: frees and gives null. Otherwise reallocates; null on
// failure, with the old handle still valid. Grown bytes are not zeroed.
Handle resizeHandle(Handle handle, int64_t size);
