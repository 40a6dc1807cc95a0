// The registered API as owners (classes, extensions, modules, global
// methods) with their member lists, read from the records the plug-in
// handed to the host.
#pragma once

#include <string>
#include <vector>

#include "ApiReport.h"

namespace plugin_host {

struct Owner {
  enum class Kind { Class, Extension, Module, Global, Control, Other };
  Kind kind = Kind::Other;
  std::string name;  // the declaration for a global method
  int32_t version = 0;
  uint32_t flags = 0;
  const REALclassDefinition *cls = nullptr;  // class and extension
  const REALmoduleDefinition *module = nullptr;
  const REALmethodDefinition *method = nullptr;  // global method
  const REALcontrol *control = nullptr;
};

std::vector<Owner> ownersOf(const RunReport &report);

// A method list as a plain range.
struct Methods {
  const REALmethodDefinition *items = nullptr;
  size_t count = 0;
};

// Instance methods, shared methods (the members a caller names).
Methods instanceMethods(const Owner &o);
Methods sharedMethods(const Owner &o);

}  // namespace plugin_host
