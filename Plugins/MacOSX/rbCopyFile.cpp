// CopyFileZKV: file copies with the options of macOS's copyfile. Linux has
// no back end here: every copy answers -1 without touching a file and the
// Progress event is never raised. ErrorMessage gives the system's error texts.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>

#include "MacOSXDefinitions.h"
#include "rbException.h"
#include "rbPath.h"
#include "rbUtil.h"
#include "rbthread.h"

namespace {

// The host reads YieldTicks straight from this structure, so moving a field moves the property.
struct CopyFileData {
  int64_t state;     // the copy state; 0 after every copy call
  YieldData yield;   // interval is YieldTicks
};
// Pins the layout: state takes bytes 0 to 7, the interval starts at 8 and the last value at 16, 24
// bytes in all.
static_assert(sizeof(CopyFileData) == 24 && offsetof(CopyFileData, yield) == 8 &&
              offsetof(CopyFileData, yield.interval) == 8 && offsetof(CopyFileData, yield.last) == 16);

// Only a starting value: YieldTicks is writable, and the developer's number replaces it.
constexpr int64_t kDefaultYieldTicks = 30;

REALclassDefinition gDefinition;

// Without this step YieldTicks would start with whatever the fresh instance data holds.
void CopyFileConstructor(REALobject instance) {
  if (auto *data = InstanceData<CopyFileData>(instance, gDefinition)) data->yield.Set(kDefaultYieldTicks);
}

// No copy leaves a state behind, so there is none to close.
void CopyFileDestructor(REALobject) {}

// The paths and flags are accepted but not looked at. The state is cleared on each call, and a nil
// instance still gets -1.
int64_t rbcopyfileStateP(REALobject instance, rbPath &, rbPath &, int64_t) {
  if (auto *data = InstanceData<CopyFileData>(instance, gDefinition)) data->state = 0;
  return -1;
}

// Both overloads: the paths live exactly as long as the call.
template <typename Source>
int64_t CopyWithPaths(REALobject instance, Source from, Source dest, int64_t flags) {
  // Building either path may throw, and a C++ exception must not run on into the host that called
  // the handler. It is turned into a host exception instead; the -1 only satisfies the return
  // type. If the second path throws, the first is destroyed on the way out.
  try {
    rbPath fromPath(from);
    rbPath destPath(dest);
    return rbcopyfileStateP(instance, fromPath, destPath, flags);
  } catch (const std::exception &e) {
    RaiseRuntimeException(e);
    return -1;
  }
}

// The two entry points have different names because Handler must deduce one function type from the
// name. The argument type then selects the template instance.
int64_t rbcopyfileStateS(REALobject instance, REALstring from, REALstring dest, int64_t flags) {
  return CopyWithPaths(instance, from, dest, flags);
}

int64_t rbcopyfileStateF(REALobject instance, REALfolderItem from, REALfolderItem dest, int64_t flags) {
  return CopyWithPaths(instance, from, dest, flags);
}

// The GNU form answers the text (in the buffer or static); the XSI form
// fills the buffer and answers 0, or an error for a number it does not know.
[[maybe_unused]] const char *ErrorTextOf(const char *text, char *, size_t, int) { return text; }
// The return type of strerror_r picks the overload at compile time: a char pointer takes the one
// above, an int takes this one. The other stays unused, hence maybe_unused.
[[maybe_unused]] const char *ErrorTextOf(int result, char *buffer, size_t size, int error) {
  if (result != 0) std::snprintf(buffer, size, "Unknown error %d", error);
  return buffer;
}

// strerror_r: handlers run on any thread, and strerror's buffer is shared.
REALstring ErrorMessage(int64_t error) {
  // Only the low 32 bits count: 4294967298 is looked up as error 2.
  const int number = static_cast<int>(error);
  // Zero-filled, so it is a valid empty string even if nothing gets written to it.
  char buffer[256] = {};
  // The strerror_r call is itself an argument, so it has finished with the buffer before
  // ErrorTextOf reads or rewrites it.
  const char *text = ErrorTextOf(strerror_r(number, buffer, sizeof buffer), buffer, sizeof buffer, number);
  return CString2RB(text, kREALTextEncodingUTF8);
}

// These getters ignore the instance, so their answers are the same before and after a copy.
int64_t getBytesCopied(REALobject, intptr_t) { return -1; }
bool getWasCloned(REALobject, intptr_t) { return false; }
REALstring getXAttrName(REALobject, intptr_t) { return nullptr; }

// The first three properties are computed by getters and have no setter, so they are read-only and
// their offset is not used. YieldTicks alone lives in the instance data.
const REALproperty kProperties[] = {
    {nullptr, "BytesCopied", "Int64", kPropertyFlags, Handler(getBytesCopied), nullptr, 0},
    {nullptr, "WasCloned", "Boolean", kPropertyFlags, Handler(getWasCloned), nullptr, 0},
    {nullptr, "XAttrName", "String", kPropertyFlags, Handler(getXAttrName), nullptr, 0},
    InstanceProperty("YieldTicks", "Integer", kPropertyFlags, offsetof(CopyFileData, yield.interval), Access::ReadWrite),
};

const REALmethodDefinition kMethods[] = {
    {Handler(rbcopyfileStateS), nullptr, "CopyFile(From as String, Dest as String, flags as Integer) as Integer",
     REALconsoleSafe},
    {Handler(rbcopyfileStateF), nullptr,
     "CopyFile(From as FolderItem, Dest as FolderItem, flags as Integer) as Integer", REALconsoleSafe},
};

// Shared methods belong to the class, so the handler receives no instance as its first argument.
const REALmethodDefinition kSharedMethods[] = {
    {Handler(ErrorMessage), nullptr, "ErrorMessage(error as Integer) as String", REALconsoleSafe},
};

REALevent gEvents[] = {
    {"Progress(What as Integer, Stage as Integer, Source as String, Dest as String) as Integer"},
};

// The kFlags values are bits to be added together, and some names stand for sums: kFlagsSecurity
// is 1 + 2, kFlagsMetaData adds 4 to make 7, kFlagsAll adds 8 to make 15, and kFlagsNoFollow is
// &h40000 + &h80000. The kWhat, kStage and kReturn values are plain numbers, not bits.
REALconstant gConstants[] = {
    {"kFlagsACL = 1"},
    {"kFlagsStat = 2"},
    {"kFlagsXAttr = 4"},
    {"kFlagsData = 8"},
    {"kFlagsSecurity = 3"},
    {"kFlagsMetaData = 7"},
    {"kFlagsAll = 15"},
    {"kFlagsRecursive = &h8000"},
    {"kFlagsCheck = &h10000"},
    {"kFlagsExcl = &h20000"},
    {"kFlagsNoFollowSource = &h40000"},
    {"kFlagsNoFollowDest = &h80000"},
    {"kFlagsMove = &h100000"},
    {"kFlagsUnlink = &h200000"},
    {"kFlagsNoFollow = &hC0000"},
    {"kFlagsPack = &h400000"},
    {"kFlagsUnpack = &h800000"},
    {"kFlagsClone = &h1000000"},
    {"kFlagsCloneForce = &h2000000"},
    {"kFlagsRunInPlace = &h4000000"},
    {"kFlagsDataSparse = &h8000000"},
    {"kFlagsVerbose = &h40000000"},
    {"kWhatRecurseError = 0"},
    {"kWhatRecurseFile = 1"},
    {"kWhatRecurseDir = 2"},
    {"kWhatRecurseDirCleanup = 3"},
    {"kWhatCopyData = 4"},
    {"kWhatCopyXAttr = 5"},
    {"kStageStart = 1"},
    {"kStageFinish = 2"},
    {"kStageError = 3"},
    {"kStageProgress = 4"},
    {"kReturnContinue = 0"},
    {"kReturnSkip = 1"},
    {"kReturnQuit = 2"},
};
// Adding or removing a constant stops the build until this number is changed as well.
static_assert(std::size(gConstants) == 35);

REALproperty gProperties[std::size(kProperties)];
REALmethodDefinition gMethods[std::size(kMethods)];
REALmethodDefinition gSharedMethods[std::size(kSharedMethods)];

}  // namespace

REALclassDefinition *CopyFileZKVDefinition() {
  // C++ requires designated members in declaration order, which is why the shared methods come
  // after mFlags.
  gDefinition = {
      .version = kCurrentREALControlVersion,
      .name = "CopyFileZKV",
      .dataSize = sizeof(CopyFileData),
      .constructor = Handler(CopyFileConstructor),
      .destructor = Handler(CopyFileDestructor),
      .properties = Fresh(gProperties, kProperties),
      .propertyCount = std::size(gProperties),
      .methods = Fresh(gMethods, kMethods),
      .methodCount = std::size(gMethods),
      .events = gEvents,
      .eventCount = std::size(gEvents),
      .constants = gConstants,
      .constantCount = std::size(gConstants),
      .mFlags = REALconsoleSafe,
      .sharedMethods = Fresh(gSharedMethods, kSharedMethods),
      .sharedMethodCount = std::size(gSharedMethods),
  };
  return &gDefinition;
}
