// Methods the part adds to the host's FolderItem class: the path getters
// (also behind "NativePath as string" and "AbsolutePath as string" where the
// host version gets them) and the huge-file query. The host passes the
// folder item the method is called on.
#pragma once

#include <cstdint>

#include "rb_plugin.h"

// The item's native path, a new string for the host; nil for a nil item.
REALstring UnixpathZKV(REALobject self);
// The same text as UnixpathZKV, traced under its own label.
REALstring AbsolutePathZKV(REALobject self);
// Not known on Linux: always -1.
int64_t VolumeSupportsHugeFilesZKV(REALobject self);
