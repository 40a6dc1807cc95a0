// The framework classes the host provides, their native properties and the
// payloads their objects carry.
#include <cstdlib>

#include "HostEntries.h"
#include "HostState.h"

namespace standin {

// Native methods of MemoryBlock and FolderItem (MemoryBlock.cpp, FolderItem.cpp).
std::vector<NativeMethod> memoryBlockMethods();
std::vector<NativeMethod> folderItemMethods();
// Answers false, leaving the block as it was, when the block owns no bytes, the size is out of
// range or memory runs out. nativeSetInteger passes that answer on as its own.
bool memoryBlockSetSize(ObjectRec &rec, int64_t size);

namespace {

// Only the name, super class name, kind and native methods are set. The plug-in tables keep their
// null defaults, so method lookup reaches these classes through nativeMethods.
void addFramework(State &s, const char *name, const char *superName, Builtin builtin, std::vector<NativeMethod> methods = {}) {
  auto c = std::make_unique<ClassInfo>();
  c->name = name;
  c->superName = superName;
  c->builtin = builtin;
  c->nativeMethods = std::move(methods);
  s.classes.push_back(std::move(c));
}

// True when the object has the framework property Class.Property.
bool has(const ObjectRec &rec, const char *className, const char *property, const char *name) {
  // className is the class that declares the property, not the object's own class: Message on an
  // OutOfBoundsException is checked for removal as "RuntimeException.Message".
  return sameName(name, property) && isA(rec, className) && !removed(std::string(className) + "." + property);
}

}  // namespace

// state() calls this while its static pointer is still being initialized, so everything here must
// work on s. A call to state(), even through removed() or violation(), would re-enter that
// initialization.
void addFrameworkClasses(State &s) {
  addFramework(s, "RuntimeException", "", Builtin::Exception);
  addFramework(s, "OutOfBoundsException", "RuntimeException", Builtin::Exception);
  addFramework(s, "OutOfMemoryException", "RuntimeException", Builtin::Exception);
  addFramework(s, "UnsupportedOperationException", "RuntimeException", Builtin::Exception);
  addFramework(s, "FolderItem", "", Builtin::FolderItem, folderItemMethods());
  addFramework(s, "MemoryBlock", "", Builtin::MemoryBlock, memoryBlockMethods());
  addFramework(s, "Text", "", Builtin::Text);
  addFramework(s, "Dictionary", "", Builtin::Plain);
  addFramework(s, "Date", "", Builtin::Plain);
  addFramework(s, "DateTime", "", Builtin::Plain);
  addFramework(s, "Window", "", Builtin::Plain);
  addFramework(s, "DesktopWindow", "", Builtin::Plain);
  addFramework(s, "Array", "", Builtin::Array);
}

void destroyPayload(ObjectRec &rec) {
  // The field is cleared before the release, so the record never holds a handle it has already
  // given up.
  REALstring message = rec.message;
  rec.message = nullptr;
  releaseString(message, "The exception destructor");
  // A wrapped address belongs to someone else, so only owned bytes are freed.
  if (rec.blockOwned) std::free(rec.block);
  rec.block = nullptr;
  rec.blockSize = 0;
  rec.blockOwned = false;
  if (rec.array) destroyArray(rec);
}

// found tells whether the property exists, the result whether the access worked. found is written
// only on a match, so the caller must set it to false beforehand.
bool nativeGetString(ObjectRec &rec, const ClassInfo *, const char *name, REALstring *out, bool *found) {
  if (has(rec, "RuntimeException", "Message", name)) {
    *found = true;
    // The caller gets a reference of its own, apart from the one the exception keeps.
    retainString(rec.message, "REALGetPropValueString");
    *out = rec.message;
    return true;
  }
  if (has(rec, "FolderItem", "NativePath", name)) {
    *found = true;
    *out = newString(rec.path, kREALTextEncodingUTF8);
    return true;
  }
  return false;
}

bool nativeGetInteger(ObjectRec &rec, const ClassInfo *, const char *name, int64_t *out, bool *found) {
  if (has(rec, "RuntimeException", "ErrorNumber", name)) {
    *found = true;
    *out = rec.errorNumber;
    return true;
  }
  // A block that wraps an address reports -1 here, not a byte count.
  if (has(rec, "MemoryBlock", "Size", name)) {
    *found = true;
    *out = rec.blockSize;
    return true;
  }
  return false;
}

bool nativeSetString(ObjectRec &rec, const ClassInfo *, const char *name, REALstring value, bool *found) {
  if (has(rec, "RuntimeException", "Message", name)) {
    *found = true;
    // Retained before the old message is released: setting the same string again with one
    // reference goes 1, 2, 1 instead of dropping to zero in between.
    retainString(value, "REALSetPropValueString");
    REALstring old = rec.message;
    rec.message = value;
    releaseString(old, "REALSetPropValueString");
    return true;
  }
  // Found but false tells the caller that the property exists and refuses the write, unlike an
  // unknown name.
  if (has(rec, "FolderItem", "NativePath", name)) {
    *found = true;
    return false;  // read-only
  }
  return false;
}

bool nativeSetInteger(ObjectRec &rec, const ClassInfo *, const char *name, int64_t value, bool *found) {
  if (has(rec, "RuntimeException", "ErrorNumber", name)) {
    *found = true;
    rec.errorNumber = value;
    return true;
  }
  if (has(rec, "MemoryBlock", "Size", name)) {
    *found = true;
    return memoryBlockSetSize(rec, value);
  }
  return false;
}

}  // namespace standin
