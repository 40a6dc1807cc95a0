// The FolderItem extension's handlers.
#include "FolderItemExtension.h"

#include "rbDebug.h"
#include "rbPath.h"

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
