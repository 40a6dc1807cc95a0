// Folder items for paths: through the host's global lookups
// "GetFolderItem" and "GetTrueFolderItem" where the host has them (each
// looked up once per process), otherwise by creating a FolderItem and
// calling one of its constructors. Every result is a new reference owned by
// the caller, or nil; nothing here raises an exception of its own.
#pragma once

#include <cstdint>

#include "rb_plugin.h"

// What NewFolderItem hands to NewFolderItemFunc.
struct NewFolderItemRequest {
  REALstring path;  // not locked again
  int64_t pathMode;
  bool followAlias;  // also: whether the two-argument constructor may be used
  REALfolderItem result;
};

// Runs inside the host's exception handler; request is a NewFolderItemRequest.
void NewFolderItemFunc(void *request);
// A new FolderItem built by its constructor (a pathMode of 0 becomes 3); an
// exception the constructor raises is released, not passed on.
REALfolderItem NewFolderItem(REALstring path, int64_t pathMode, bool followAlias);

// The host's GetFolderItem, or NewFolderItem with followAlias true. A
// pathMode of 3 becomes 0 below host 2013.0. The text forms convert a
// zero-terminated UTF-16 or wide text first; a null text gives nil.
REALfolderItem rbGetFolderItem(REALstring path, int64_t pathMode);
REALfolderItem rbGetFolderItem(const uint16_t *path, int64_t pathMode);
REALfolderItem rbGetFolderItem(const wchar_t *path, int64_t pathMode);
// The same with the host's GetTrueFolderItem and followAlias false.
REALfolderItem rbGetTrueFolderItem(REALstring path, int64_t pathMode);
REALfolderItem rbGetTrueFolderItem(const uint16_t *path, int64_t pathMode);
REALfolderItem rbGetTrueFolderItem(const wchar_t *path, int64_t pathMode);

// Forgets both lookups, as if the library were loaded anew; for a process
// that starts the library in more than one host (the stand-in host's tests).
void ForgetFolderItemLookups();
