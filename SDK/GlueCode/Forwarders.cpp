// The SDK functions: each forwards to its host entry unchanged, or answers
// 0, false or nil (doing nothing) when the host lacks the entry.
#include <cstring>

#include "GlueEntries.h"
#include "REALplugin.h"

using zkv_glue::Call;
using zkv_glue::CallVoid;
using zkv_glue::Entry;

// --- Registration ---

void REALRegisterClass(REALclassDefinition *d) { CallVoid(Entry::RegisterClass, d); }
void REALRegisterClassExtension(REALclassDefinition *d) { CallVoid(Entry::RegisterClassExtension, d); }
void REALRegisterModule(REALmoduleDefinition *d) { CallVoid(Entry::RegisterModule, d); }
void REALRegisterMethod(REALmethodDefinition *d) { CallVoid(Entry::RegisterMethod, d); }
void REALRegisterInterface(REALinterfaceDefinition *d) { CallVoid(Entry::RegisterInterface, d); }
void REALRegisterControl(REALcontrol *d) { CallVoid(Entry::RegisterControl, d); }
void REALRegisterDBCursor(REALdbCursorDefinition *d) { CallVoid(Entry::RegisterDBCursor, d); }
void REALRegisterDBEngine(REALdbEngineDefinition *d) { CallVoid(Entry::RegisterDBEngine, d); }
bool REALinRuntime() { return Call(Entry::InRuntime, false); }

// --- Strings ---

REALstring REALBuildString(const char *data, int32_t byteLength) {
  return Call(Entry::BuildString, REALstring(nullptr), data, byteLength);
}
REALstring REALBuildStringWithEncoding(const char *data, int32_t byteLength, uint32_t encoding) {
  return Call(Entry::BuildStringWithEncoding, REALstring(nullptr), data, byteLength, encoding);
}
REALstring REALConvertString(REALstring s, uint32_t encoding) {
  return Call(Entry::ConvertString, REALstring(nullptr), s, encoding);
}
uint32_t REALGetStringEncoding(REALstring s) { return Call(Entry::GetStringEncoding, uint32_t(0), s); }
void REALSetStringEncoding(REALstring s, uint32_t encoding) { CallVoid(Entry::SetStringEncoding, s, encoding); }
REALstring REALAddStrings(REALstring a, REALstring b) { return Call(Entry::AddStrings, REALstring(nullptr), a, b); }
bool REALGetStringData(REALstring s, uint32_t encoding, REALstringData *out) {
  return Call(Entry::GetStringData, false, s, encoding, out);
}
void REALDisposeStringData(REALstringData *data) { CallVoid(Entry::DisposeStringData, data); }
void REALLockString(REALstring s) { CallVoid(Entry::LockString, s); }
void REALUnlockString(REALstring s) { CallVoid(Entry::UnlockString, s); }
REALtextData *REALGetTextData(RuntimeText t, const char *encodingName, bool zeroTerminate) {
  return Call(Entry::GetTextData, static_cast<REALtextData *>(nullptr), t, encodingName, zeroTerminate);
}
void REALDisposeTextData(REALtextData *data) { CallVoid(Entry::DisposeTextData, data); }

const char *REALGetStringContents(REALstring s, size_t *byteCount) {
  if (byteCount) *byteCount = 0;
  if (!s) return nullptr;
  const char *bytes = Call(Entry::StringGetCString, static_cast<const char *>(nullptr), s);
  if (!bytes || !byteCount) return bytes;  // no count without bytes to count
  using LenB = int64_t (*)(REALstring);
  if (auto lenB = reinterpret_cast<LenB>(zkv_glue::ResolveFrameworkMethod(zkv_glue::FrameworkMethod::LenB))) {
    const int64_t count = lenB(s);
    *byteCount = count > 0 ? static_cast<size_t>(count) : 0;
  }
  // Without an answer from LenB the bytes still end at their zero byte. A
  // count of 0 beside text made the text read as empty: judged ASCII, its
  // views disagreeing with their data.
  if (*byteCount == 0) *byteCount = std::strlen(bytes);
  return bytes;
}

// --- Objects and properties ---

REALobject REALnewInstance(const char *className) { return Call(Entry::NewInstance, REALobject(nullptr), className); }
REALclassRef REALGetClassRef(const char *className) {
  return Call(Entry::GetClassRef, REALclassRef(nullptr), className);
}
bool REALObjectIsA(REALobject o, REALclassRef c) { return Call(Entry::ObjectIsA, false, o, c); }
void REALLockObject(REALobject o) { CallVoid(Entry::LockObject, o); }
void REALUnlockObject(REALobject o) { CallVoid(Entry::UnlockObject, o); }
void *REALLoadObjectMethod(REALobject o, const char *declaration) {
  return Call(Entry::LoadObjectMethod, static_cast<void *>(nullptr), o, declaration);
}
void *REALLoadFrameworkMethod(const char *declaration) {
  return Call(Entry::LoadFrameworkMethod, static_cast<void *>(nullptr), declaration);
}
REALobject REALCallFunctionWithExceptionHandler(void (*f)(void *), void *data) {
  using Handler = REALobject (*)(void (*)(void *), void *);
  if (auto call = zkv_glue::Find<Handler>(Entry::CallFunctionWithExceptionHandler)) return call(f, data);
  f(data);
  return nullptr;
}
bool REALGetPropValueString(REALobject o, const char *name, REALstring *out) {
  return Call(Entry::GetPropValueString, false, o, name, out);
}
bool REALGetPropValueInteger(REALobject o, const char *name, int64_t *out) {
  return Call(Entry::GetPropValueInteger, false, o, name, out);
}
bool REALSetPropValueString(REALobject o, const char *name, REALstring value) {
  return Call(Entry::SetPropValueString, false, o, name, value);
}
bool REALSetPropValueInteger(REALobject o, const char *name, int64_t value) {
  return Call(Entry::SetPropValueInteger, false, o, name, value);
}
void REALRaiseException(REALobject exception) { CallVoid(Entry::RaiseException, exception); }
void REALYieldToRB() { CallVoid(Entry::YieldToRB); }

// --- Memory blocks and folder items ---

void *REALMemoryBlockGetPtr(REALmemoryBlock m) { return Call(Entry::MemoryBlockGetPtr, static_cast<void *>(nullptr), m); }
int64_t REALMemoryBlockGetSize(REALmemoryBlock m) { return Call(Entry::MemoryBlockGetSize, int64_t(0), m); }
REALmemoryBlock REALPtrToMemoryBlock(void *address) {
  return Call(Entry::PtrToMemoryBlock, REALmemoryBlock(nullptr), address);
}
REALstring REALpathFromFolderItem(REALfolderItem f) { return Call(Entry::PathFromFolderItem, REALstring(nullptr), f); }

// --- Arrays ---

// Every array entry of REALarrayEntries.h; nil, 0 or nothing without the entry.
#define ZKV_FORWARD_ARRAY(A, name, R, parameters, arguments) \
  R REAL##name parameters { return Call(Entry::name, R(), ZKV_FORWARD_UNPACK arguments); }
#define ZKV_FORWARD_UNPACK(...) __VA_ARGS__
#define ZKV_FORWARD_ARRAY_VALUE(A, op, T, H, V)                                             \
  void REAL##op##ArrayValue##T(H a, int64_t index, ZKV_ARRAY_VALUE_PARAMETER(op, V) value) { \
    CallVoid(Entry::op##ArrayValue##T, a, index, value);                                     \
  }
ZKV_ARRAY_ENTRIES(ZKV_FORWARD_ARRAY, _)
ZKV_ARRAY_VALUE_ENTRIES(ZKV_FORWARD_ARRAY_VALUE, _)
#undef ZKV_FORWARD_ARRAY
#undef ZKV_FORWARD_UNPACK
#undef ZKV_FORWARD_ARRAY_VALUE
