// Global methods: one by one where the host takes them, otherwise wrapped
// into the module "<part>GlobalsZKV" that also carries Debugging.
#include <cstdint>
#include <cstdio>

#include "REALhostVersions.h"
#include "rbDebug.h"
#include "rbclassutil.h"
#include "rbclassutil_modulebuild.h"
#include "rbclassutil_rules.h"

namespace {

void RegisterGlobalsModule(const REALmethodDefinition *methods, size_t count) {
  char name[100];
  std::snprintf(name, sizeof name, "%s%s", LogText(gpartname), "GlobalsZKV");
  // false because the copied records still point at the caller's declarations, which therefore
  // have to live as long as the registered module.
  rbclassutil::BuiltModule module(false);
  if (!module.AllocateDefinition() || !module.AllocateMethods(count)) return;
  for (size_t i = 0; i < count; ++i) {
    module.methods()[i] = methods[i];
    // The bit goes into the copy, so the caller's array keeps its own scope.
    module.methods()[i].mFlags |= rbclassutil::kBuiltMethodScope;
  }
  module.Register(name);
}

}  // namespace

void MyREALRegisterMethodArray(REALmethodDefinition *methods, uint64_t count) {
  if (count == 0) {
    LogMessageX("Warning: A method array registered with count = 0.");
    return;
  }
  if (!methods) {
    LogMessage("Error: method array is nil while count is not zero!");
    return;
  }
  // Has to run before the paths split: MyREALRegisterMethod rewrites no flags, and the module path
  // copies these records as they are now.
  FixFlags(methods, static_cast<int64_t>(count), "global");
  if (rbclassutil::RegistersDirectly(REALHostVersion())) {
    for (uint64_t i = 0; i < count; ++i) MyREALRegisterMethod(&methods[i]);
    return;
  }
  RegisterGlobalsModule(methods, count);
}
