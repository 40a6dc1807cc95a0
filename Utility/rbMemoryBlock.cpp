#include "rbMemoryBlock.h"

#include <atomic>

#include "rbUtil.h"

namespace {

using ConstructorFn = void (*)(REALobject, int64_t);
using ConvertFromPtrFn = void (*)(REALobject, void *);
using ConvertToPtrFn = void *(*)(REALobject);

constexpr const char *kGetPtrDeclaration = "Operator_Convert() As Ptr";

// Loaded from the first block and kept; every writer stores the same entry.
std::atomic<void *> gGetPtrMethod{nullptr};

// A new "MemoryBlock" instance and its method by declaration, or nothing.
REALobject NewInstanceWith(const char *declaration, void **method) {
  HostObjectRef instance(REALnewInstance("MemoryBlock"));
  if (!instance) return nullptr;
  *method = REALLoadObjectMethod(instance.get(), declaration);
  if (!*method) return nullptr;
  return instance.release();
}

// Runs work under the host's handler; a raised exception is dropped and
// the result with it.
REALmemoryBlock RunWork(void (*work)(void *), MemoryBlockWork &record) {
  HostObjectRef exception(REALCallFunctionWithExceptionHandler(work, &record));
  HostObjectRef result(record.result);
  if (exception) return nullptr;
  return static_cast<REALmemoryBlock>(result.release());
}

}  // namespace

void *MyREALMemoryBlockGetPtr(REALmemoryBlock block) { return block ? REALMemoryBlockGetPtr(block) : nullptr; }

int64_t MyREALMemoryBlockGetSize(REALmemoryBlock block) { return block ? REALMemoryBlockGetSize(block) : 0; }

REALmemoryBlock MyREALPtrToMemoryBlock(void *address) { return address ? REALPtrToMemoryBlock(address) : nullptr; }

REALmemoryBlock MyREALNewMemoryBlock(int64_t size) { return size < 0 ? nullptr : myREALNewMemoryBlock(size); }

void REALNewMemoryBlockWork(void *record) {
  auto *work = static_cast<MemoryBlockWork *>(record);
  void *method = nullptr;
  HostObjectRef instance(NewInstanceWith("Constructor(bytes as Integer)", &method));
  if (!instance) return;
  reinterpret_cast<ConstructorFn>(method)(instance.get(), work->input.size);
  // A block smaller than asked for is never handed out.
  if (work->input.size > MyREALMemoryBlockGetSize(static_cast<REALmemoryBlock>(instance.get()))) return;
  work->result = instance.release();
}

void MemoryBlockOperator_ConvertWork(void *record) {
  auto *work = static_cast<MemoryBlockWork *>(record);
  void *method = nullptr;
  HostObjectRef instance(NewInstanceWith("Operator_Convert(value as Ptr)", &method));
  if (!instance) return;
  reinterpret_cast<ConvertFromPtrFn>(method)(instance.get(), work->input.address);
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
  void *method = gGetPtrMethod.load(std::memory_order_relaxed);
  if (!method) {
    method = REALLoadObjectMethod(block, kGetPtrDeclaration);
    if (!method) return nullptr;
    gGetPtrMethod.store(method, std::memory_order_relaxed);
  }
  return reinterpret_cast<ConvertToPtrFn>(method)(block);
}

int64_t myREALMemoryBlockGetSize(REALmemoryBlock block) {
  if (!block) return 0;
  int64_t size = 0;
  if (!REALGetPropValueInteger(block, "Size", &size)) return 0;
  return size;
}
