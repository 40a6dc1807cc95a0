// The part's start-up: the registration layer is started, the part's
// definitions are handed to it in the host's order, and start-up ends.
#include <span>

#include "MacOSXDefinitions.h"
#include "REALexports.h"
#include "REALhostVersions.h"
#include "rbDebug.h"
#include "rb_plugin.h"
#include "rbclassutil.h"

namespace {

// The registration layer's wrapper a definition goes through.
enum class RegisterAs { Class, ClassExtension, GlobalMethods };

struct PartDefinition {
  RegisterAs as;
  // Classes and class extensions.
  REALclassDefinition *(*record)();
  // Global methods.
  std::span<REALmethodDefinition> (*methods)();
  // Registered on hosts from this version on; 0 for every host.
  double fromHostVersion = 0.0;

  bool RegisteredOn(double hostVersion) const { return fromHostVersion <= 0.0 || hostVersion >= fromHostVersion; }
};

// The part's classes, class extensions and global functions, in the order
// the host must receive them.
const PartDefinition kPartDefinitions[] = {
    {RegisterAs::Class, CopyFileZKVDefinition},
    {RegisterAs::Class, CGSessionZKVDefinition},
    {RegisterAs::Class, PermissionsZKVDefinition},
    {RegisterAs::Class, FolderChangedNotificationZKVDefinition},
    {RegisterAs::Class, MemoryStatisticsZKVDefinition},
    {RegisterAs::ClassExtension, WindowExtensionDefinition},
    {RegisterAs::ClassExtension, FolderItemExtensionDefinition},
    {RegisterAs::GlobalMethods, nullptr, GlobalMethodDefinitions},
    {RegisterAs::ClassExtension, DesktopWindowExtensionDefinition, nullptr, kHostDesktopWindow},
};

void Register(const PartDefinition &definition) {
  switch (definition.as) {
    case RegisterAs::Class: MyREALRegisterClass(definition.record()); break;
    case RegisterAs::ClassExtension: MyREALRegisterClassExtension(definition.record()); break;
    case RegisterAs::GlobalMethods: {
      std::span<REALmethodDefinition> methods = definition.methods();
      MyREALRegisterMethodArray(methods.data(), methods.size());
      break;
    }
  }
}

void RegisterDefinitions() {
  const double hostVersion = REALHostVersion();
  for (const PartDefinition &definition : kPartDefinitions)
    if (definition.RegisteredOn(hostVersion)) Register(definition);
}

}  // namespace

extern "C" ZKV_EXPORT void PluginEntry(void) {
  try {
    MyPluginStart("MacOSX");
    RegisterDefinitions();
    MyPluginEnde();
  } catch (...) {
    LogMessageX("Error: PluginEntry failed with a C++ exception.");
  }
}
