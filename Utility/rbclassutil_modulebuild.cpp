#include "rbclassutil_modulebuild.h"

#include <cstdint>
#include <cstring>

#include "REALhostVersions.h"
#include "mymemory.h"
#include "rbDebug.h"
#include "rbclassutil.h"

namespace rbclassutil {

// A definition and the link that keeps it reachable: the host holds on to
// every registered module for the life of the process.
struct BuiltModule::Block {
  Block *next;
  REALmoduleDefinition definition;
};

// Registered modules, linked so that they stay reachable; written only on
// the registering thread.
BuiltModule::Block *gKeptModules = nullptr;

namespace {

constexpr const char *kNoDefinitionMemory = "Warning: Failed to allocate memory for module definition.";
constexpr const char *kNoMethodMemory = "Warning: Failed to allocate memory for method definitions.";

}  // namespace

char *CopyText(const char *text) {
  if (!text) return nullptr;
  const size_t length = std::strlen(text);
  char *copy = static_cast<char *>(AllocateClearMemory(static_cast<int64_t>(length + 1)));
  // The memory comes cleared, so the extra byte already is the terminator.
  if (copy) std::memcpy(copy, text, length);
  return copy;
}

BuiltModule::~BuiltModule() { Release(); }

void BuiltModule::Release() {
  // Owned declarations go before the array that holds their pointers; borrowed ones are not
  // touched.
  if (methods_ && ownsDeclarations_) {
    for (size_t i = 0; i < methodCount_; ++i) FreeMemoryNow(const_cast<char *>(methods_[i].declaration));
  }
  FreeMemoryNow(methods_);
  FreeMemoryNow(block_);
  methods_ = nullptr;
  block_ = nullptr;
  methodCount_ = 0;
}

bool BuiltModule::AllocateDefinition() {
  block_ = static_cast<Block *>(AllocateClearMemory(sizeof(Block)));
  if (!block_) LogMessage(kNoDefinitionMemory);
  return block_ != nullptr;
}

bool BuiltModule::AllocateMethods(size_t count) {
  // Keeps the byte count below within the int64_t the allocator takes.
  if (count > static_cast<size_t>(INT64_MAX) / sizeof(REALmethodDefinition)) {
    LogMessage(kNoMethodMemory);
    return false;
  }
  methods_ = static_cast<REALmethodDefinition *>(
      AllocateClearMemory(static_cast<int64_t>(count * sizeof(REALmethodDefinition))));
  if (!methods_) {
    LogMessage(kNoMethodMemory);
    return false;
  }
  methodCount_ = count;
  return true;
}

// Needs a successful AllocateDefinition, since block_ is dereferenced. If the name copy fails,
// nothing has been handed over and the destructor still frees the build.
void BuiltModule::Register(const char *name) {
  char *nameCopy = CopyText(name);
  if (!nameCopy) {
    LogMessage(kNoDefinitionMemory);
    return;
  }
  REALmoduleDefinition &module = block_->definition;
  module.version = REALRecordVersion();
  module.name = nameCopy;
  module.methods = methods_;
  module.methodCount = methodCount_;
  module.properties = DebuggingProperty();
  module.propertyCount = 1;
  module.flags = 4;
  block_->next = gKeptModules;
  gKeptModules = block_;
  // The list owns the block from here on, so the destructor finds nothing to free. module refers
  // to the heap block itself and stays valid for the call below.
  block_ = nullptr;
  methods_ = nullptr;
  methodCount_ = 0;
  MyREALRegisterModule(&module);
}

}  // namespace rbclassutil
