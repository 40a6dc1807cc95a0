// The FolderItem extension: its handlers, and its record fitted to the
// host version.
#include "FolderItemExtension.h"

#include "MacOSXDefinitions.h"
#include "REALhostVersions.h"
#include "rbDebug.h"
#include "rbcfileutil.h"

namespace {

// Both path getters: the host's own native path of the item; no property of
// the item is read, so both give the same text.
REALstring NativePathOf(const char *label, REALobject self) {
  if (getDebugging()) LogMessage(label, static_cast<void *>(self));
  if (!self) return nullptr;
  return MyREALpathFromFolderItem(static_cast<REALfolderItem>(self));
}

}  // namespace

REALstring UnixpathZKV(REALobject self) { return NativePathOf("UnixpathZKV", self); }

REALstring AbsolutePathZKV(REALobject self) { return NativePathOf("AbsolutePathZKV", self); }

int64_t VolumeSupportsHugeFilesZKV(REALobject) { return -1; }

namespace {

// The six entries as written; the host version decides how many are
// registered (FitToHost).
const REALmethodDefinition kMethods[] = {
    {Handler(VolumeSupportsHugeFilesZKV), nullptr, "VolumeSupportsHugeFilesZKV as Integer", REALconsoleSafe},
    {Handler(UnixpathZKV), nullptr, "UnixpathZKV as string", REALconsoleSafe},
    {Handler(RBGetPermissions), nullptr, "PermissionsZKV(OldWay as boolean) as PermissionsZKV", REALconsoleSafe},
    {Handler(AbsolutePathZKV), nullptr, "AbsolutePathZKV as string", REALconsoleSafe},
    {Handler(UnixpathZKV), nullptr, "NativePath as string", REALconsoleSafe},
    {Handler(AbsolutePathZKV), nullptr, "AbsolutePath as string", REALconsoleSafe},
};

constexpr size_t kNativePathSlot = 4;
constexpr size_t kAbsolutePathSlot = 5;

REALmethodDefinition gMethods[std::size(kMethods)];
REALclassDefinition gDefinition;

// Hosts from 2013.0 have NativePath themselves, and hosts from 2019.02 up to
// 3000.0 lack AbsolutePath, which takes the fifth slot; 3000.0 gets all six.
void FitToHost(REALclassDefinition &definition, double hostVersion) {
  if (hostVersion >= kHostDirectRegistration) {
    definition.methodCount = 6;
  } else if (hostVersion >= kHostAbsolutePathGone) {
    definition.methodCount = 5;
    definition.methods[kNativePathSlot].declaration = definition.methods[kAbsolutePathSlot].declaration;
    definition.methods[kNativePathSlot].function = definition.methods[kAbsolutePathSlot].function;
  } else if (hostVersion >= kHostNativePath) {
    definition.methodCount = 4;
  } else {
    definition.methodCount = 5;
  }
}

}  // namespace

REALclassDefinition *FolderItemExtensionDefinition() {
  gDefinition = {
      .version = kCurrentREALControlVersion,
      .name = "FolderItem",
      .methods = Fresh(gMethods, kMethods),
      .methodCount = std::size(gMethods),
  };
  FitToHost(gDefinition, REALHostVersion());
  return &gDefinition;
}
