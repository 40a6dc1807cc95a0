// The part's start-up: the registration layer is started, the part's
// definitions are handed to it in the host's order, and start-up ends.
#include "REALplugin.h"
#include "rbDebug.h"
#include "rbclassutil_start.h"

namespace {

// The part's classes, class extensions and global functions, in the order
// the host must receive them.
void RegisterDefinitions() {}

}  // namespace

extern "C" void PluginEntry(void) {
  try {
    MyPluginStart("MacOSX");
    RegisterDefinitions();
    MyPluginEnde();
  } catch (...) {
    LogMessageX("Error: PluginEntry failed with a C++ exception.");
  }
}
