// The framework class FolderItem: an item holds a real native path.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "HostEntries.h"
#include "HostState.h"

namespace standin {
namespace {

// What the folder items area keeps until reset: every folder item lookup
// and construction, as asked.
struct FolderItemState {
  // Each lookup keeps its path as UTF-8 text instead of the string handle, so the log stays
  // readable after the plug-in has released the string.
  std::vector<FolderItemCall> calls;
};

FolderItemState &folderItems() { return areaState<FolderItemState>(); }

const FolderItemConfig &folderItemConfig() { return state().config; }

}  // namespace
namespace {

ObjectRec *folderItem(const void *f, const char *entry) { return liveObjectOfClass(f, "FolderItem", "folder item", entry); }

// The value 0 to 15 of a hex digit in either case. Other characters give -1, which lets nativePath
// tell an escape from a plain percent sign.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The native path of a path in a path mode; nothing for an empty path or a
// URL that is not a file URL.
std::optional<std::string> nativePath(const std::string &path, int64_t pathMode) {
  if (path.empty()) return std::nullopt;
  // Only mode 1 is parsed as a URL; every other mode takes the text unchanged, without checking
  // that such a file exists.
  if (pathMode != 1) return path;
  const std::string scheme = "file://";
  if (path.compare(0, scheme.size(), scheme) != 0) return std::nullopt;
  std::string out;
  for (size_t i = scheme.size(); i < path.size(); ++i) {
    if (path[i] == '%' && i + 2 < path.size() && hexValue(path[i + 1]) >= 0 && hexValue(path[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(path[i + 1]) * 16 + hexValue(path[i + 2]));
      // Steps over the two digits, and the loop's own increment over the percent sign. Decoded
      // output is not scanned again: "%2541" becomes "%41", not "A".
      i += 2;
    } else {
      out += path[i];
    }
  }
  if (out.empty()) return std::nullopt;
  return out;
}

// The constructors call this before construct checks anything, so refused attempts are logged too.
// A nil path is logged as empty text.
void record(FolderItemCall::Via via, REALstring path, int64_t pathMode, bool followAlias) {
  folderItems().calls.push_back({via, stringUtf8(path), pathMode, followAlias});
}

void construct(REALobject self, REALstring path, int64_t pathMode) {
  ObjectRec *rec = folderItem(self, "FolderItem.Constructor");
  if (!rec) return;
  // A nil path is let through on purpose of the test above: it becomes empty text, for which
  // nativePath gives nothing, and so ends in the exception below.
  if (path && !liveString(path, "FolderItem.Constructor")) return;
  // Raising only marks an exception as pending and then returns normally, so each raise here needs
  // its own return to keep the path from being stored.
  if (folderItemConfig().folderItemConstructorRaises) {
    raiseNew("UnsupportedOperationException", "The folder item could not be made.");
    return;
  }
  auto native = nativePath(stringUtf8(path), pathMode);
  if (!native) {
    raiseNew("UnsupportedOperationException", "The path is empty or not a usable path for this path mode.");
    return;
  }
  // The path is written only after every check has passed; a refused construction leaves the
  // item's earlier path as it was.
  pathIn(*rec) = *native;
}

// followAlias is logged but not passed to construct, so it has no effect on the resulting path.
void constructor3(REALobject self, REALstring path, RBInteger pathMode, RBBoolean followAlias) {
  guardedVoid("FolderItem.Constructor", [&] {
    record(FolderItemCall::Via::ConstructorWithAlias, path, pathMode, followAlias);
    construct(self, path, pathMode);
  });
}

void constructor2(REALobject self, REALstring path, int64_t pathMode) {
  guardedVoid("FolderItem.Constructor", [&] {
    record(FolderItemCall::Via::Constructor, path, pathMode, false);
    construct(self, path, pathMode);
  });
}

}  // namespace

// The payload is made on first use, so an item without a path reads as empty. A payload of another
// kind makes the cast throw std::bad_cast, so callers establish the class first.
std::string &pathIn(ObjectRec &rec) {
  if (!rec.payload) rec.payload = std::make_unique<FolderItemPayload>();
  return dynamic_cast<FolderItemPayload &>(*rec.payload).path;
}

// Sets the path directly and runs no constructor, so neither the constructor log nor the
// configured constructor failure comes into play.
REALobject newFolderItem(const std::string &path) {
  REALobject o = allocateObject(findClass("FolderItem"), 0);
  if (ObjectRec *rec = o ? objectRec(o) : nullptr) pathIn(*rec) = path;
  return o;
}

namespace {

REALobject trueItem(REALobject self, int64_t index) {
  return guarded("FolderItem.TrueItem", REALobject(nullptr), [&]() -> REALobject {
    ObjectRec *rec = folderItem(self, "FolderItem.TrueItem");
    // Index counts from 1, so zero and negative values answer null before the directory is opened.
    if (!rec || index < 1) return nullptr;
    DIR *dir = opendir(pathIn(*rec).c_str());
    if (!dir) return nullptr;
    std::vector<std::string> names;
    while (dirent *e = readdir(dir)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    // readdir promises no order; sorting by bytes gives an index the same meaning on each call
    // while the folder is unchanged. "B" sorts before "a".
    std::sort(names.begin(), names.end());
    // With three names, index 3 takes names[2] and index 4 answers null.
    if (static_cast<uint64_t>(index) > names.size()) return nullptr;
    std::string base = pathIn(*rec);
    // "/tmp" gets a slash before the name is added, while the root "/" already ends in one and
    // must not get a second.
    if (base.empty() || base.back() != '/') base += '/';
    return newFolderItem(base + names[static_cast<size_t>(index - 1)]);
  });
}

// Shared body of both global lookups. Unlike the constructors it answers null for an unusable path
// and raises nothing, and it logs the call only once the string handle has proved live.
REALobject lookUp(EntryLabel entry, FolderItemCall::Via via, REALstring path, int64_t pathMode) {
  return guarded(entry, REALobject(nullptr), [&]() -> REALobject {
    if (path && !liveString(path, entry)) return nullptr;
    record(via, path, pathMode, false);
    auto native = nativePath(stringUtf8(path), pathMode);
    return native ? newFolderItem(*native) : nullptr;
  });
}

}  // namespace

std::vector<NativeMethod> folderItemMethods() {
  return {
      {"Constructor(path As String, pathMode As FolderItem.PathModes, followAlias As Boolean)",
       reinterpret_cast<void *>(&constructor3)},
      {"Constructor(path As String, pathMode As Integer = 0)", reinterpret_cast<void *>(&constructor2)},
      {"TrueItem(Index as integer) as FolderItem", reinterpret_cast<void *>(&trueItem)},
  };
}

REALobject GetFolderItemGlobal(REALstring path, int64_t pathMode) {
  return lookUp("GetFolderItem", FolderItemCall::Via::GetFolderItem, path, pathMode);
}

// Differs from GetFolderItem only in its label and the logged Via; the path is resolved the same
// way.
REALobject GetTrueFolderItemGlobal(REALstring path, int64_t pathMode) {
  return lookUp("GetTrueFolderItem", FolderItemCall::Via::GetTrueFolderItem, path, pathMode);
}

namespace plain {
// Takes no lock itself: it runs under the entry guard, which also sets the name that currentEntry
// gives for violations.
REALstring REALpathFromFolderItem(REALfolderItem f) {
  ObjectRec *rec = folderItem(f, currentEntry());
  return rec ? newString(pathIn(*rec), kREALTextEncodingUTF8) : nullptr;
}
}  // namespace plain

REALfolderItem Host::makeFolderItem(const std::string &path) {
  HostLock lock(state().mutex);
  return static_cast<REALfolderItem>(newFolderItem(path));
}

// Returns a copy made under the lock, so later lookups do not change what the caller holds.
std::vector<FolderItemCall> Host::folderItemCalls() const {
  HostLock lock(state().mutex);
  return folderItems().calls;
}

std::string Host::folderItemPath(REALfolderItem f) const {
  HostLock lock(state().mutex);
  ObjectRec *rec = objectRec(f);
  // An unknown or dead handle gives empty text without a violation. Testing alive first also keeps
  // pathIn from giving a dead object a fresh payload.
  return rec && rec->alive ? pathIn(*rec) : std::string();
}

}  // namespace standin
