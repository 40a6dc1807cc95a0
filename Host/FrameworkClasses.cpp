// The framework classes the host provides, their native properties and the
// payloads their objects carry.
#include <cstdlib>

#include "HostEntries.h"
#include "HostState.h"
#include "PropertyAccess.h"
#include "Variants.h"

namespace standin {

// Native methods of MemoryBlock and FolderItem (MemoryBlock.cpp, FolderItem.cpp).
std::vector<NativeMethod> memoryBlockMethods();
std::vector<NativeMethod> folderItemMethods();
std::vector<NativeMethod> databaseMethods();
std::vector<NativeMethod> rowSetMethods();
const NativeProperty *databaseProperty(const ObjectRec &rec, const char *name);
bool memoryBlockSetSize(ObjectRec &rec, int64_t size);

namespace {

// The superclass is kept by name, not by pointer. Each ClassInfo is allocated on its own, so its
// address stays valid while the vector of classes grows.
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
  // The removal key is built from the table's spelling, such as "FolderItem.NativePath", whatever
  // case the caller used for the name. The cheap name test comes first, so the class chain and the
  // configuration are consulted only on a match.
  return sameName(name, property) && isA(rec, className) && !removed(std::string(className) + "." + property);
}

}  // namespace

// Works on the State it is given and must not call state(): it runs inside the initializer of that
// function's static, which would be entered again before it had finished.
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
  addFramework(s, "Variant", "", Builtin::Plain);
  addFramework(s, "Delegate", "", Builtin::Plain);
  // What database plug-ins derive from and hand out.
  addFramework(s, "Database", "", Builtin::Plain, databaseMethods());
  addFramework(s, "RowSet", "", Builtin::Plain, rowSetMethods());
  addFramework(s, "DatabaseRow", "", Builtin::Plain);
  addFramework(s, "DatabaseRecord", "", Builtin::Plain);
  // Classes control plug-ins look up by name at start-up.
  addFramework(s, "REALbasic.Rect", "", Builtin::Plain);
  addFramework(s, "Xojo.Rect", "", Builtin::Plain);
  addFramework(s, "DesktopUIControl", "", Builtin::Plain);
}

void destroyPayload(ObjectRec &rec) {
  if (rec.payload) {
    // Detaches the payload before release runs, so the object no longer refers to it and a second
    // call finds nothing to do. The payload itself is freed when this scope ends, after it has
    // given back its references.
    std::unique_ptr<Payload> payload = std::move(rec.payload);
    payload->release(rec);
  }
}

namespace {

// The native properties of the framework classes.
bool exceptionMessage(ObjectRec &rec, CellValue *out) {
  ExceptionPayload *p = exceptionOf(rec);
  if (!p) return false;
  // The caller gets a reference of its own; the one the payload holds stays with the exception.
  retainString(p->message, "REALGetPropValueString");
  *out = CellValue::of(p->message);
  return true;
}
bool setExceptionMessage(ObjectRec &rec, const CellValue &value) {
  REALstring s = value.as<REALstring>();
  // The new string is retained before the old one is released. Setting the same string again, held
  // once, then counts 1, 2, 1; the other order would bring it to 0 and end it while still in use.
  retainString(s, "REALSetPropValueString");
  ExceptionPayload *p = exceptionOf(rec);
  if (!p) return false;
  REALstring old = p->message;
  p->message = s;
  releaseString(old, "REALSetPropValueString");
  return true;
}
bool errorNumber(ObjectRec &rec, CellValue *out) {
  ExceptionPayload *p = exceptionOf(rec);
  if (!p) return false;
  *out = CellValue::of(RBInteger(p->errorNumber));
  return true;
}
bool setErrorNumber(ObjectRec &rec, const CellValue &value) {
  ExceptionPayload *p = exceptionOf(rec);
  if (!p) return false;
  // A plain number replaces the old one, with no reference to balance as there is for the message.
  p->errorNumber = value.as<RBInteger>();
  return true;
}
// Makes a new string on each read, so unlike the message getter it has no stored handle to retain.
// An item that never got a path answers an empty string.
bool nativePath(ObjectRec &rec, CellValue *out) {
  *out = CellValue::of(newString(pathIn(rec), kREALTextEncodingUTF8));
  return true;
}
// A block wrapping an address of unknown size reports -1 here.
bool blockSize(ObjectRec &rec, CellValue *out) {
  *out = CellValue::of(RBInteger(blockOf(rec).size));
  return true;
}
// The answer of memoryBlockSetSize is passed on as the setter's own success or failure.
bool setBlockSize(ObjectRec &rec, const CellValue &value) { return memoryBlockSetSize(rec, value.as<RBInteger>()); }

// Each row gives class, property, type, getter and setter; a null setter, as for NativePath, marks
// a property that has no way to be written. Lookups hand out pointers to these rows, which stay
// valid because the table is static.
const NativeProperty kNative[] = {
    {"RuntimeException", "Message", "String", &exceptionMessage, &setExceptionMessage},
    {"RuntimeException", "ErrorNumber", "Integer", &errorNumber, &setErrorNumber},
    {"FolderItem", "NativePath", "String", &nativePath, nullptr},
    {"MemoryBlock", "Size", "Integer", &blockSize, &setBlockSize},
};

}  // namespace

// The first match wins: this table, then Variant, then the database classes. Asking an
// OutOfMemoryException for "message" finds the RuntimeException row, since the name test ignores
// case and the class test accepts subclasses.
const NativeProperty *nativeProperty(const ObjectRec &rec, const char *name) {
  for (const NativeProperty &p : kNative)
    if (has(rec, p.className, p.name, name)) return &p;
  // variantProperty searches by name alone, so the object's class and the configured removals
  // still have to be tested here.
  if (const NativeProperty *p = variantProperty(name); p && has(rec, "Variant", p->name, name)) return p;
  if (const NativeProperty *p = databaseProperty(rec, name)) return p;
  return nullptr;
}

}  // namespace standin
