// A module definition built at run time from global methods or a class
// extension. Once registered it stays alive for the life of the process;
// a build that stops early gives back everything it took.
#pragma once

#include <cstddef>

#include "rb_plugin.h"

namespace rbclassutil {

// A heap copy of text from the library's raw memory; null when none is left.
char *CopyText(const char *text);

class BuiltModule {
 public:
  // Declarations of the methods are heap texts of this build, not borrowed.
  explicit BuiltModule(bool ownsDeclarations) : ownsDeclarations_(ownsDeclarations) {}
  ~BuiltModule();
  BuiltModule(const BuiltModule &) = delete;
  BuiltModule &operator=(const BuiltModule &) = delete;

  // The zero-filled module definition; false (with the warning line) when
  // no memory is left.
  bool AllocateDefinition();
  // count zero-filled method records; false (with the warning line) when no
  // memory is left.
  bool AllocateMethods(size_t count);
  REALmethodDefinition *methods() { return methods_; }
  // Fills the definition (version, name copy, methods, the Debugging
  // property, flags 4), keeps it alive and hands it to MyREALRegisterModule.
  void Register(const char *name);

 // The allocation that holds the definition.
  struct Block;

 private:
  void Release();

  bool ownsDeclarations_;
  Block *block_ = nullptr;
  REALmethodDefinition *methods_ = nullptr;
  size_t methodCount_ = 0;
};

// Every module built and registered so far, newest first.
extern BuiltModule::Block *gKeptModules;

}  // namespace rbclassutil
