// The folder items area's configuration block. Part of HostConfig; read
// only by the folder items area (FolderItem.cpp).
#pragma once

namespace standin {

struct FolderItemConfig {
  // The FolderItem constructors raise an UnsupportedOperationException (and,
  // as every raise, return normally).
  bool folderItemConstructorRaises = false;
};

}  // namespace standin
