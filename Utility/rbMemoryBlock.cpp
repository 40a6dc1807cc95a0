#include "rbMemoryBlock.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "REALframeworkMethods.h"
#include "rbDebug.h"
#include "rbExceptionCommon.h"
#include "rbGuards.h"

namespace {

// A new "MemoryBlock" instance and its method, or nothing.
template <typename Method>
REALobject NewInstanceWith(Method (*find)(REALobject), Method *method) {
  HostObjectRef instance(REALnewInstance("MemoryBlock"));
  if (!instance) return nullptr;
  *method = find(instance.get());
  // Without the method the instance is of no use; the guard gives it back on this return.
  if (!*method) return nullptr;
  return instance.release();
}

// Runs work under the host's handler; a raised exception is dropped and
// the result with it.
REALmemoryBlock RunWork(void (*work)(void *), MemoryBlockWork &record) {
  HostObjectRef exception(REALCallFunctionWithExceptionHandler(work, &record));
  // Taken over before the exception is tested, so a result set ahead of a raise is released, not
  // leaked.
  HostObjectRef result(record.result);
  if (exception) return nullptr;
  return static_cast<REALmemoryBlock>(result.release());
}

}  // namespace

void *MyREALMemoryBlockGetPtr(REALmemoryBlock block) { return block ? REALMemoryBlockGetPtr(block) : nullptr; }

int64_t MyREALMemoryBlockGetSize(REALmemoryBlock block) { return block ? REALMemoryBlockGetSize(block) : 0; }

REALmemoryBlock MyREALPtrToMemoryBlock(void *address) { return address ? REALPtrToMemoryBlock(address) : nullptr; }

// Negative sizes are refused before the host's constructor sees them; 0 is passed on.
REALmemoryBlock MyREALNewMemoryBlock(int64_t size) { return size < 0 ? nullptr : myREALNewMemoryBlock(size); }

void REALNewMemoryBlockWork(void *record) {
  auto *work = static_cast<MemoryBlockWork *>(record);
  REALframework::MemoryBlockConstructorFunction construct = nullptr;
  HostObjectRef instance(NewInstanceWith(&REALframework::MemoryBlockConstructor, &construct));
  if (!instance) return;
  construct(instance.get(), work->input.size);
  // A block smaller than asked for is never handed out.
  if (work->input.size > MyREALMemoryBlockGetSize(static_cast<REALmemoryBlock>(instance.get()))) return;
  // Set last: an early return leaves result null, which RunWork hands on as failure.
  work->result = instance.release();
}

void MemoryBlockOperator_ConvertWork(void *record) {
  auto *work = static_cast<MemoryBlockWork *>(record);
  REALframework::MemoryBlockFromPtrFunction convert = nullptr;
  HostObjectRef instance(NewInstanceWith(&REALframework::MemoryBlockFromPtr, &convert));
  if (!instance) return;
  convert(instance.get(), work->input.address);
  work->result = instance.release();
}

REALmemoryBlock myREALNewMemoryBlock(int64_t size) {
  MemoryBlockWork record{};
  record.input.size = size;
  return RunWork(&REALNewMemoryBlockWork, record);
}

REALmemoryBlock myREALPtrToMemoryBlock(void *address) {
  if (!address) return nullptr;
  MemoryBlockWork record{};
  record.input.address = address;
  return RunWork(&MemoryBlockOperator_ConvertWork, record);
}

void *myREALMemoryBlockGetPtr(REALmemoryBlock block) {
  if (!block) return nullptr;
  // Kept by the glue from the first block on.
  auto toPtr = REALframework::MemoryBlockToPtr(block);
  return toPtr ? toPtr(block) : nullptr;
}

int64_t myREALMemoryBlockGetSize(REALmemoryBlock block) {
  if (!block) return 0;
  int64_t size = 0;
  // A size that cannot be read counts as 0, the same answer as for a null block.
  if (!REALGetPropValueInteger(block, "Size", &size)) return 0;
  return size;
}

namespace {

void RaiseMemoryblockFailure(int64_t size) {
  // On the stack, as the heap may be exhausted by now; the fixed text and at most 20 characters of
  // number fit well inside 200 bytes.
  char message[200];
  snprintf(message, sizeof message, "Failed to allocate a memoryblock with %lld bytes in size.",
           static_cast<long long>(size));
  RaiseOutOfMemoryException(message);
}

}  // namespace

REALmemoryBlock REALBuildMemoryblock(const void *data, int64_t size) {
  // Null data or a size below 1 gives null without an exception. A failed allocation raises one
  // and then gives null too, because raising does not unwind.
  if (!data || size < 1) return nullptr;
  try {
    HostObjectRef block(MyREALNewMemoryBlock(size));
    if (block) {
      void *bytes = MyREALMemoryBlockGetPtr(static_cast<REALmemoryBlock>(block.get()));
      if (bytes) {
        memcpy(bytes, data, static_cast<size_t>(size));
        return static_cast<REALmemoryBlock>(block.release());
      }
      block.reset();  // a block without bytes goes back before the failure is told
    }
    if (getDebugging()) LogMessage("Error: Failed to allocate memoryblock", static_cast<long long>(size));
    RaiseMemoryblockFailure(size);
  } catch (const std::bad_alloc &e) {
    if (getDebugging()) LogMessage("Got C++ exception in REALBuildMemoryblock: ", e.what());
    RaiseMemoryblockFailure(size);
  }
  return nullptr;
}
