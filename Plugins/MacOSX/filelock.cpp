// PermissionsZKV: owner, group, access and mode of a file as macOS reports
// them. Linux has no back end here: the properties hold what the developer
// writes, setting them on a file answers -1, and no folder item gives one.
#include <cstdint>

#include "MacOSXDefinitions.h"

namespace {

struct PermissionsData {
  REALobject source;  // never set on Linux; released by the destructor
  int64_t UserID;
  int64_t GroupID;
  int64_t Access;
  int64_t Mode;
};
static_assert(sizeof(PermissionsData) == 40 && offsetof(PermissionsData, UserID) == 8);

REALclassDefinition gDefinition;

void PermissionsDestructor(REALobject instance) {
  auto *data = InstanceData<PermissionsData>(instance, gDefinition);
  if (!data || !data->source) return;
  REALUnlockObject(data->source);
  data->source = nullptr;
}

int64_t RBSetPermissions(REALobject, bool) { return -1; }

REALproperty ReadWrite(const char *name, intptr_t offset) {
  return InstanceProperty(name, "Integer", kPropertyFlags, offset, Access::ReadWrite);
}

const REALproperty kProperties[] = {
    ReadWrite("UserID", offsetof(PermissionsData, UserID)),
    ReadWrite("GroupID", offsetof(PermissionsData, GroupID)),
    ReadWrite("Access", offsetof(PermissionsData, Access)),
    ReadWrite("Mode", offsetof(PermissionsData, Mode)),
};

const REALmethodDefinition kMethods[] = {
    {Handler(RBSetPermissions), nullptr, "SetPermissions(OldWay as boolean) as integer", REALconsoleSafe},
};

REALproperty gProperties[std::size(kProperties)];
REALmethodDefinition gMethods[std::size(kMethods)];

}  // namespace

REALobject RBGetPermissions(REALfolderItem, bool) { return nullptr; }

REALclassDefinition *PermissionsZKVDefinition() {
  gDefinition = {
      .version = kCurrentREALControlVersion,
      .name = "PermissionsZKV",
      .dataSize = sizeof(PermissionsData),
      .destructor = Handler(PermissionsDestructor),
      .properties = Fresh(gProperties, kProperties),
      .propertyCount = std::size(gProperties),
      .methods = Fresh(gMethods, kMethods),
      .methodCount = std::size(gMethods),
      .mFlags = REALconsoleSafe,
  };
  return &gDefinition;
}
