// Structure results as a C compiler returns the plug-in's own struct: in
// result registers when the platform's convention says so (x86-64 System V:
// up to 16 bytes, each eightbyte in a general or SSE register by its fields;
// AArch64: a homogeneous aggregate of up to four Singles or Doubles in
// floating-point registers, else up to 16 bytes in x0 and x1), otherwise
// written by the callee to storage the caller provides.
#pragma once

#include <vector>

#include "CallStructures.h"
#include "NativeCall.h"

namespace plugin_host {

// Calls f(args...) for a result of structure s and answers its bytes in
// storage of the structure's size (zero where the callee wrote nothing).
StructureStorage callForStructure(REALproc f, const StructureModel &s, std::vector<NativeValue> args,
                                  const Scope &scope);

}  // namespace plugin_host
