// rbPath: one file-system location handed in by the developer's code, as a
// folder item or as a path string, offered to native code as zero-terminated
// UTF-8, UTF-16 and UTF-32 paths. Each form is computed on first request and
// kept until the object dies; the caller never frees what a getter returns.
#pragma once

#include <cstdint>

#include "rb_plugin.h"

class rbPath {
 public:
  // Holds the item (locked) when it is not nil.
  explicit rbPath(REALfolderItem item);
  // Holds the string (locked) when it is not nil.
  explicit rbPath(REALstring pathString);
  ~rbPath();
  rbPath(const rbPath &) = delete;
  rbPath &operator=(const rbPath &) = delete;

  // Each path form, or null (nil source, unusable path, no memory). A null
  // result is not kept, so a later call tries again.
  const char *GetUnixPath();
  const uint16_t *GetUTF16();
  const wchar_t *GetUTF32();
  // Platform forms: native paths are UTF-8, wchar_t is UTF-32.
  const char *GetNative() { return GetUnixPath(); }
  const wchar_t *GetWChar() { return GetUTF32(); }
  // Units of GetUTF32() before its terminator; 0 when it is null.
  int64_t LengthWChar();

  // --- Fields ---
  REALfolderItem folderItem;
  REALstring path;
  wchar_t *utf32Path;
  uint16_t *utf16Path;
  char *unixPath;
  rbPath *next;
};

// Free accessors: the member of the same name.
const uint16_t *GetUTF16(rbPath &p);
const char *GetUnixPath(rbPath &p);
const wchar_t *GetWChar(rbPath &p);

// A heap path object; null (and a trace) when it cannot be made.
rbPath *NewPath(REALfolderItem item);
rbPath *NewPath(REALstring pathString);
// Puts p at the front of the chain (a null head: p becomes it, next untouched).
void AddPathChain(rbPath *&head, rbPath *p);
// Destroys and frees every object of the chain.
void FreePathChain(rbPath *head);
