// Folder items for paths: the host's global lookups, each looked up once,
// and the FolderItem constructors where the host lacks them.
#include "rbGetFolderItem.h"

#include <atomic>

#include "rbDebug.h"
#include "rbDebugText.h"
#include "rbFreeLater.h"
#include "rbUtil.h"

namespace {

constexpr const char *kFolderItemClass = "FolderItem";
constexpr const char *kConstructorWithAlias =
    "Constructor(path As String, pathMode As FolderItem.PathModes, followAlias As Boolean)";
constexpr const char *kConstructorPlain = "Constructor(path As String, pathMode As Integer = 0)";

// The native path mode, and the first host that knows it.
constexpr int64_t kPathModeNative = 3;
constexpr int64_t kPathModeDefault = 0;
constexpr double kNativePathModeVersion = 2013.0;

using ConstructorWithAlias = void (*)(REALobject, REALstring, int64_t, bool);
using ConstructorPlain = void (*)(REALobject, REALstring, int64_t);
using GlobalLookup = REALobject (*)(REALstring, int64_t);

// One host global method, looked up on first use. Handlers run on any
// thread: two first calls at once may both look it up and store the same
// answer, which is all the caching promises.
struct HostLookup {
  const char *declaration;
  const char *label;         // trace of each call
  const char *missingTrace;  // written once, when the lookup finds nothing
  bool followAlias;          // of the constructor fallback
  std::atomic<void *> address{nullptr};
  std::atomic<bool> made{false};
};

HostLookup gGetFolderItem{"GetFolderItem(path as string, pathMode as integer) as folderitem", "rbGetFolderItem",
                          "GetFolderItem missing", true};
HostLookup gGetTrueFolderItem{"GetTrueFolderItem(path As String, pathMode As Integer) As FolderItem",
                              "rbGetTrueFolderItem", "GetTrueFolderItem missing", false};

// The cached address, or the host's answer on the first call.
GlobalLookup Resolve(HostLookup &lookup) {
  void *address = lookup.address.load(std::memory_order_relaxed);
  if (!address && !lookup.made.load(std::memory_order_relaxed)) {
    address = REALLoadFrameworkMethod(lookup.declaration);
    lookup.address.store(address, std::memory_order_relaxed);
    lookup.made.store(true, std::memory_order_relaxed);
    if (!address && getDebugging()) LogMessage(lookup.missingTrace);
  }
  return reinterpret_cast<GlobalLookup>(address);
}

REALfolderItem FolderItemFor(HostLookup &lookup, REALstring path, int64_t pathMode) {
  if (getDebugging()) LogMessage(lookup.label, path);
  if (!path) return nullptr;
  if (pathMode == kPathModeNative && REALHostVersion() < kNativePathModeVersion) pathMode = kPathModeDefault;
  if (getDebugging()) LogMessage("pathmode", pathMode);
  if (GlobalLookup global = Resolve(lookup)) return static_cast<REALfolderItem>(global(path, pathMode));
  return NewFolderItem(path, pathMode, lookup.followAlias);
}

// The text forms: a host string for the text, released when done.
template <typename Unit> REALfolderItem FolderItemFor(HostLookup &lookup, const Unit *text, int64_t pathMode) {
  REALstring path = UnicodeCString2RB(text);
  if (!path) return nullptr;
  rbFreeLater release(nullptr, &path);
  return FolderItemFor(lookup, path, pathMode);
}

}  // namespace

void NewFolderItemFunc(void *data) {
  auto *request = static_cast<NewFolderItemRequest *>(data);
  try {
    if (getDebugging()) LogMessage("NewFolderItemFunc", request->path);
    HostObjectRef object(REALnewInstance(kFolderItemClass));
    if (!object) {
      if (getDebugging()) LogMessage("failed to create FolderItem.");
      return;
    }
    if (auto construct = reinterpret_cast<ConstructorWithAlias>(REALLoadObjectMethod(object.get(), kConstructorWithAlias))) {
      construct(object.get(), request->path, request->pathMode, request->followAlias);
      request->result = static_cast<REALfolderItem>(object.release());
      return;
    }
    if (!request->followAlias) {
      if (auto construct = reinterpret_cast<ConstructorPlain>(REALLoadObjectMethod(object.get(), kConstructorPlain))) {
        construct(object.get(), request->path, request->pathMode);
        request->result = static_cast<REALfolderItem>(object.release());
        return;
      }
    }
    if (getDebugging()) LogMessage("FolderItem constructor not found!?");
  } catch (...) {
    // Runs inside the host's handler: nothing may escape into the host.
  }
}

REALfolderItem NewFolderItem(REALstring path, int64_t pathMode, bool followAlias) {
  if (getDebugging()) LogMessage("NewFolderItem", path);
  if (!path) return nullptr;
  if (pathMode == kPathModeDefault) pathMode = kPathModeNative;
  NewFolderItemRequest request{path, pathMode, followAlias, nullptr};
  // The host's raise never unwinds the constructor: an exception it raised
  // comes back here, and the object it ran on is still the result.
  HostObjectRef exception(REALCallFunctionWithExceptionHandler(&NewFolderItemFunc, &request));
  if (getDebugging()) LogMessage("exception", static_cast<void *>(exception.get()));
  return request.result;
}

REALfolderItem rbGetFolderItem(REALstring path, int64_t pathMode) { return FolderItemFor(gGetFolderItem, path, pathMode); }
REALfolderItem rbGetFolderItem(const uint16_t *path, int64_t pathMode) {
  return FolderItemFor(gGetFolderItem, path, pathMode);
}
REALfolderItem rbGetFolderItem(const wchar_t *path, int64_t pathMode) {
  return FolderItemFor(gGetFolderItem, path, pathMode);
}

REALfolderItem rbGetTrueFolderItem(REALstring path, int64_t pathMode) {
  return FolderItemFor(gGetTrueFolderItem, path, pathMode);
}
REALfolderItem rbGetTrueFolderItem(const uint16_t *path, int64_t pathMode) {
  return FolderItemFor(gGetTrueFolderItem, path, pathMode);
}
REALfolderItem rbGetTrueFolderItem(const wchar_t *path, int64_t pathMode) {
  return FolderItemFor(gGetTrueFolderItem, path, pathMode);
}

void ForgetFolderItemLookups() {
  for (HostLookup *lookup : {&gGetFolderItem, &gGetTrueFolderItem}) {
    lookup->address.store(nullptr, std::memory_order_relaxed);
    lookup->made.store(false, std::memory_order_relaxed);
  }
}
