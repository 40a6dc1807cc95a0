// Folder items for paths: the host's global lookups, each looked up once by
// the glue, and the FolderItem constructors where the host lacks them.
#include "rbGetFolderItem.h"

#include "REALframeworkMethods.h"
#include "REALhostVersions.h"
#include "rbDebug.h"
#include "rbDebugText.h"
#include "rbGuards.h"
#include "rbUtil.h"

namespace {

constexpr const char *kFolderItemClass = "FolderItem";

// The native path mode, and the first host that knows it.
constexpr int64_t kPathModeNative = 3;
constexpr int64_t kPathModeDefault = 0;

// One host global method: the glue looks it up once and keeps the answer,
// found or not.
struct HostLookup {
  REALframework::GetFolderItemFunction (*find)(bool *firstLookup);
  const char *label;         // trace of each call
  const char *missingTrace;  // written once, when the lookup finds nothing
  bool followAlias;          // of the constructor fallback
};

const HostLookup gGetFolderItem{&REALframework::GetFolderItem, "rbGetFolderItem", "GetFolderItem missing", true};
const HostLookup gGetTrueFolderItem{&REALframework::GetTrueFolderItem, "rbGetTrueFolderItem",
                                    "GetTrueFolderItem missing", false};

// The host's method, tracing its absence on the lookup that found nothing.
REALframework::GetFolderItemFunction Resolve(const HostLookup &lookup) {
  bool firstLookup = false;
  auto global = lookup.find(&firstLookup);
  if (!global && firstLookup && getDebugging()) LogMessage(lookup.missingTrace);
  return global;
}

REALfolderItem FolderItemFor(const HostLookup &lookup, REALstring path, int64_t pathMode) {
  if (getDebugging()) LogMessage(lookup.label, path);
  if (!path) return nullptr;
  if (pathMode == kPathModeNative && REALHostVersion() < kHostNativePath) pathMode = kPathModeDefault;
  if (getDebugging()) LogMessage("pathmode", pathMode);
  if (auto global = Resolve(lookup)) return global(path, pathMode);
  return NewFolderItem(path, pathMode, lookup.followAlias);
}

// The text forms: a host string for the text, released when done.
template <typename Unit> REALfolderItem FolderItemFor(const HostLookup &lookup, const Unit *text, int64_t pathMode) {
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
    if (auto construct = REALframework::FolderItemConstructorWithAlias(object.get())) {
      construct(object.get(), request->path, request->pathMode, request->followAlias ? 1 : 0);
      request->result = static_cast<REALfolderItem>(object.release());
      return;
    }
    if (!request->followAlias) {
      if (auto construct = REALframework::FolderItemConstructor(object.get())) {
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

void ForgetFolderItemLookups() { REALframework::ForgetLookups(); }
