// The 22 global functions. They come from the macOS side of the suite; on
// Linux only NewFolderItemFromAbsolutePathZKV does real work. The others keep
// the developer's code compiling and running: a neutral answer, cleared
// out-parameters, or nothing at all. None raises.
#include <cstdint>

#include "MacOSXDefinitions.h"
#include "REALhostVersions.h"
#include "rbDebug.h"
#include "rbGetFolderItem.h"

namespace {

// The path mode of an absolute native path.
constexpr int64_t kNativePathMode = 3;

// The byref variable may already hold a folder item. Its reference is released before the variable
// is set to nil, since overwriting it alone would leak the object. A null disk or a nil item is
// skipped, and the answer is -1 in each case.
int64_t MountServerVolumeZKV(REALstring, REALstring, REALstring, REALstring, REALfolderItem *disk, int64_t) {
  if (disk && *disk) {
    REALUnlockObject(*disk);
    *disk = nullptr;
  }
  return -1;
}

// Clears dissenter so that the developer does not read a value left from before the call; the
// volume itself is not touched.
int64_t UnmountVolumeZKV(REALfolderItem, bool, int64_t *dissenter) {
  if (dissenter) *dissenter = 0;
  return -1;
}

// Traced only while debugging; the answer is the same 0 either way.
uint64_t MacGlobalIdleTimeZKV() {
  if (getDebugging()) LogMessage("MacGlobalIdleTimeZKV");
  return 0;
}

// No idle time is measured on Linux.
double GlobalIdleTimeZKV() {
  if (getDebugging()) LogMessage("GlobalIdleTimeZKV");
  const double result = 0.0;
  if (getDebugging()) LogMessage("result", result);
  return result;
}

// From here to myHMSetHelpTagsDisplayed the handlers touch neither arguments nor state. Objects
// and strings are answered as nil, flags as false, the tag delay as 0, and the preferences pane
// and system mode calls as -1.
void rbEnableScreenUpdates() {}
void rbDisableScreenUpdates() {}
REALfolderItem PathToFolderItem(REALstring) { return nullptr; }
REALstring FolderItemToPath(REALfolderItem) { return nullptr; }
REALstring gettheme() { return nullptr; }
void ShowCharacterPalette() {}
void rbStartDictation() {}
bool rbRunningOnCarbonX() { return false; }
int64_t OpenPreferencesPanel(REALstring) { return -1; }
int64_t GetSystemMode() { return -1; }
int64_t GetSystemModeOptions() { return -1; }
// Both values are dropped, so GetSystemMode still answers -1 afterwards.
void SetSystemMode2(int64_t, int64_t) {}
int64_t myHMGetTagDelay() { return 0; }
// Nothing is stored: after setting 500, myHMGetTagDelay still answers 0.
void myHMSetTagDelay(int64_t) {}
bool myHMGetHelpTagsDisplayed() { return false; }
void myHMSetHelpTagsDisplayed(bool) {}

// A nil path answers nil here and never reaches rbGetTrueFolderItem.
REALfolderItem NewFolderItemFromAbsolutePathZKV(REALstring absolutePath) {
  if (!absolutePath) return nullptr;
  return rbGetTrueFolderItem(absolutePath, kNativePathMode);
}

constexpr uint32_t kConsoleSafe = REALconsoleSafe;
constexpr uint32_t kDesktop = REALTargetDesktop;
// Desktop with the two bits of its group that hosts before 2020.02 do not
// know; the registration layer turns it into console-safe there.
constexpr uint32_t kDesktopGroup = REALTargetDesktopGroup;

// Shared by the four help tag entries. Fresh copies only the pointer to it, so unlike the method
// records this array is not written afresh on each call.
REALattribute gDeprecated[] = {{"Deprecated", ""}};

// Handler casts the function's type away, so the compiler cannot check a declaration against its
// function. Keep them in step by hand: Integer is int64_t, Boolean is bool, and a byref parameter
// is a pointer. The order is the registration order, and the number of entries has to match
// kGlobalFunctionCount, 22.
const REALmethodDefinition kGlobalMethods[] = {
    {Handler(MountServerVolumeZKV), nullptr,
     "MacMountServerVolumeZKV(URL as string, MountDir as String, User as String, Password as String, byref Disk as "
     "FolderItem, flags as Integer) as Integer",
     kConsoleSafe},
    {Handler(UnmountVolumeZKV), nullptr,
     "MacUnmountVolumeZKV(volume as folderItem, Force as Boolean, byref dissenter as Integer) as Integer", kConsoleSafe},
    {Handler(MacGlobalIdleTimeZKV), nullptr, "MacGlobalIdleTimeZKV as UInt64", kDesktop},
    {Handler(GlobalIdleTimeZKV), nullptr, "GlobalIdleTimeZKV as double", kDesktopGroup},
    {Handler(rbEnableScreenUpdates), nullptr, "EnableScreenUpdatesZKV", kDesktop},
    {Handler(rbDisableScreenUpdates), nullptr, "DisableScreenUpdatesZKV", kDesktop},
    {Handler(PathToFolderItem), nullptr, "PathToFolderItemZKV(path as string) as folderitem", kConsoleSafe},
    {Handler(FolderItemToPath), nullptr, "FolderItemToPathZKV(file as folderitem) as string", kConsoleSafe},
    {Handler(gettheme), nullptr, "CurrentAppearanceThemeZKV as String", kDesktop},
    {Handler(GetCGSession), nullptr, "CGSessionZKV as CGSessionZKV", kConsoleSafe},
    {Handler(ShowCharacterPalette), nullptr, "ShowCharacterPaletteZKV", kDesktop},
    {Handler(rbStartDictation), nullptr, "StartDictationZKV", kDesktop},
    {Handler(rbRunningOnCarbonX), nullptr, "RunningOnCarbonXZKV as boolean", kDesktop},
    {Handler(OpenPreferencesPanel), nullptr, "OpenMacOSXPreferencesPaneZKV(name as string) as integer", kDesktop},
    {Handler(GetSystemMode), nullptr, "GetSystemUIModeZKV as integer", kDesktop},
    {Handler(GetSystemModeOptions), nullptr, "GetSystemUIModeOptionsZKV as integer", kDesktop},
    {Handler(SetSystemMode2), nullptr, "SetSystemUIModeZKV(mode as integer, Options as integer)", kDesktop},
    {Handler(myHMGetTagDelay), nullptr, "GetHelpTagDelayZKV as integer", kDesktop, std::size(gDeprecated), gDeprecated},
    {Handler(myHMSetTagDelay), nullptr, "SetHelpTagDelayZKV(value as integer)", kDesktop, std::size(gDeprecated),
     gDeprecated},
    {Handler(myHMGetHelpTagsDisplayed), nullptr, "GetHelpTagDisplayedZKV as boolean", kDesktop,
     std::size(gDeprecated), gDeprecated},
    {Handler(myHMSetHelpTagsDisplayed), nullptr, "SetHelpTagDisplayedZKV(value as boolean)", kDesktop,
     std::size(gDeprecated), gDeprecated},
    {Handler(NewFolderItemFromAbsolutePathZKV), nullptr,
     "NewFolderItemFromAbsolutePathZKV(AbsolutePath as string) as FolderItem", kConsoleSafe},
};

// The live copy, which the registration layer may change in place, for example the flags of a
// kDesktopGroup entry on a host before 2020.02. Its size follows the written list, so a new entry
// needs no change here.
REALmethodDefinition gGlobalMethods[std::size(kGlobalMethods)];

}  // namespace

// Each call overwrites the same live array, which undoes changes made for an earlier host. A span
// from an earlier call therefore sees the rewritten entries too.
std::span<REALmethodDefinition> GlobalMethodDefinitions() {
  return {Fresh(gGlobalMethods, kGlobalMethods), std::size(gGlobalMethods)};
}
