// FolderChangedNotificationZKV: folder change events of macOS. Linux has no
// back end here: every method marks the failure in Lasterror (-1) and the
// DirectoryChanged event is never raised.
#include <cstdint>

#include "MacOSXDefinitions.h"

namespace {

// The host reads and writes both fields directly at their offsets, so the layout is part of the
// property definitions below.
struct NotificationData {
  int64_t Handle;     // never written by the library
  int64_t Lasterror;
};
static_assert(sizeof(NotificationData) == 16);

// InstanceData finds an object's fields by adding this record's forSystemUse to the instance
// address, so the record must be the one the class was registered with.
REALclassDefinition gDefinition;

// A nil instance yields no data and is passed over. Lasterror is writable, so code that resets it
// to 0 finds -1 again after the next call.
void Fail(REALobject instance) {
  if (auto *data = InstanceData<NotificationData>(instance, gDefinition)) data->Lasterror = -1;
}

// Nothing is set here: until a method first fails, Lasterror keeps what the instance data already
// held.
void FileNotificationConstructor(REALobject) {}
void FileNotificationDestructor(REALobject) {}

void FileNotificationUnsubscribe(REALobject instance) { Fail(instance); }
// Even this query counts as a failure and overwrites Lasterror, besides answering nil.
REALfolderItem FileNotificationGetDirectory(REALobject instance) {
  Fail(instance);
  return nullptr;
}
// The forms ending in 2 and 3 differ only by the flags argument. They need separate C++ names,
// since Handler could not choose between overloads.
void FileNotificationSubscribeByPath2(REALobject instance, REALstring) { Fail(instance); }
void FileNotificationSubscribe2(REALobject instance, REALfolderItem) { Fail(instance); }
void FileNotificationSubscribeByPath3(REALobject instance, REALstring, int64_t) { Fail(instance); }
void FileNotificationSubscribe3(REALobject instance, REALfolderItem, int64_t) { Fail(instance); }
void FileNotificationNotify(REALobject instance, REALfolderItem) { Fail(instance); }
void FileNotificationNotifyByPath(REALobject instance, REALstring) { Fail(instance); }
void FileNotificationNotifyAll(REALobject instance) { Fail(instance); }

constexpr uint32_t kDesktop = REALTargetDesktop;
constexpr uint32_t kDesktopPropertyFlags = REALpropRuntimeOnly | REALTargetDesktop;

// Unlike the shared kPropertyFlags, these flags limit the property to desktop targets, in line
// with the methods and the class itself.
REALproperty ReadWrite(const char *name, intptr_t offset) {
  return InstanceProperty(name, "Integer", kDesktopPropertyFlags, offset, Access::ReadWrite);
}

// List order is free of the structure's order, because each entry carries its own offset:
// Lasterror is at 8, Handle at 0.
const REALproperty kProperties[] = {
    ReadWrite("Lasterror", offsetof(NotificationData, Lasterror)),
    ReadWrite("Handle", offsetof(NotificationData, Handle)),
};

// Subscribe and SubscribeByPath are each declared twice; the host tells the two apart by their
// parameter lists.
const REALmethodDefinition kMethods[] = {
    {Handler(FileNotificationUnsubscribe), nullptr, "Unsubscribe", kDesktop},
    {Handler(FileNotificationGetDirectory), nullptr, "Directory as folderitem", kDesktop},
    {Handler(FileNotificationSubscribeByPath2), nullptr, "SubscribeByPath(path as string)", kDesktop},
    {Handler(FileNotificationSubscribe2), nullptr, "Subscribe(dir as folderitem)", kDesktop},
    {Handler(FileNotificationSubscribeByPath3), nullptr, "SubscribeByPath(path as string, flags as integer)", kDesktop},
    {Handler(FileNotificationSubscribe3), nullptr, "Subscribe(dir as folderitem, flags as integer)", kDesktop},
    {Handler(FileNotificationNotify), nullptr, "Notify(dir as folderitem)", kDesktop},
    {Handler(FileNotificationNotifyByPath), nullptr, "NotifyByPath(path as string)", kDesktop},
    {Handler(FileNotificationNotifyAll), nullptr, "NotifyAll", kDesktop},
};

REALevent gEvents[] = {
    {"DirectoryChanged(message as integer, flags as integer)"},
};

// The quotes belong to the value.
REALattribute gAttributes[] = {
    {"Deprecated", "\"FSEventsZKV\""},
};

REALproperty gProperties[std::size(kProperties)];
REALmethodDefinition gMethods[std::size(kMethods)];

}  // namespace

REALclassDefinition *FolderChangedNotificationZKVDefinition() {
  // Assigning the whole record also resets the data offset in forSystemUse. Call this only ahead
  // of a registration, since live instances could not be located with the reset value.
  gDefinition = {
      .version = kCurrentREALControlVersion,
      .name = "FolderChangedNotificationZKV",
      .dataSize = sizeof(NotificationData),
      .constructor = Handler(FileNotificationConstructor),
      .destructor = Handler(FileNotificationDestructor),
      .properties = Fresh(gProperties, kProperties),
      .propertyCount = std::size(gProperties),
      .methods = Fresh(gMethods, kMethods),
      .methodCount = std::size(gMethods),
      .events = gEvents,
      .eventCount = std::size(gEvents),
      .attributes = gAttributes,
      .attributeCount = std::size(gAttributes),
      .mFlags = REALTargetDesktop,
  };
  return &gDefinition;
}
