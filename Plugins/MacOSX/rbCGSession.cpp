// CGSessionZKV: the login session of the macOS window server. Linux has
// none: the properties keep what the host's fresh instance data holds, and
// the global function that would answer the current session answers nil.
#include <cstdint>

#include "MacOSXDefinitions.h"

namespace {

// Instance data, as the host reads it with its standard getters.
struct CGSessionData {
  int64_t UserID;     // 0
  bool OnConsole;     // 8
  REALstring UserName;  // 16
  bool LoginDone;     // 24
  int64_t ConsoleSet;  // 32
};
static_assert(offsetof(CGSessionData, UserID) == 0 && offsetof(CGSessionData, OnConsole) == 8 &&
              offsetof(CGSessionData, UserName) == 16 && offsetof(CGSessionData, LoginDone) == 24 &&
              offsetof(CGSessionData, ConsoleSet) == 32 && sizeof(CGSessionData) == 40);

REALclassDefinition gDefinition;

void CGSessionClose(REALobject instance) {
  auto *data = InstanceData<CGSessionData>(instance, gDefinition);
  if (!data || !data->UserName) return;
  REALUnlockString(data->UserName);
  data->UserName = nullptr;
}

REALproperty ReadOnly(const char *name, const char *type, intptr_t offset) {
  return InstanceProperty(name, type, kPropertyFlags, offset, Access::ReadOnly);
}

const REALproperty kProperties[] = {
    ReadOnly("UserID", "Integer", offsetof(CGSessionData, UserID)),
    ReadOnly("UserName", "String", offsetof(CGSessionData, UserName)),
    ReadOnly("ConsoleSet", "Integer", offsetof(CGSessionData, ConsoleSet)),
    ReadOnly("OnConsole", "Boolean", offsetof(CGSessionData, OnConsole)),
    ReadOnly("LoginDone", "Boolean", offsetof(CGSessionData, LoginDone)),
};

REALproperty gProperties[std::size(kProperties)];

}  // namespace

REALobject GetCGSession() { return nullptr; }

REALclassDefinition *CGSessionZKVDefinition() {
  gDefinition = {
      .version = kCurrentREALControlVersion,
      .name = "CGSessionZKV",
      .dataSize = sizeof(CGSessionData),
      .destructor = Handler(CGSessionClose),
      .properties = Fresh(gProperties, kProperties),
      .propertyCount = std::size(gProperties),
      .mFlags = REALconsoleSafe,
  };
  return &gDefinition;
}
