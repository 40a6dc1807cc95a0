// A plug-in with faults a plug-in author's check must catch: a list count
// out of range, a console-safe member in a console-unsafe class, and a
// class registered twice.
#include "REALplugin.h"
#include "rbclassutil.h"

namespace {

int64_t Zero(REALobject) { return 0; }

REALmethodDefinition gMethods[] = {
    {reinterpret_cast<REALproc>(&Zero), nullptr, "Zero() as Integer", REALconsoleSafe},
};

REALclassDefinition gFaulty = {};
REALclassDefinition gCounted = {};

}  // namespace

extern "C" void PluginEntry(void) {
  MyPluginStart("Faulty");
  // Console-unsafe (desktop only) with a console-safe method.
  gFaulty.version = kCurrentREALControlVersion;
  gFaulty.name = "FaultyZKV";
  gFaulty.methods = gMethods;
  gFaulty.methodCount = 1;
  gFaulty.mFlags = REALTargetDesktop;
  MyREALRegisterClass(&gFaulty);
  // A constant count beyond the limit of 4000 (and no list: neither the
  // layer nor the host may read 5000 constants that are not there).
  gCounted.version = kCurrentREALControlVersion;
  gCounted.name = "CountedZKV";
  gCounted.constantCount = 5000;
  MyREALRegisterClass(&gCounted);
  // The same class again.
  MyREALRegisterClass(&gFaulty);
  MyPluginEnde();
}
