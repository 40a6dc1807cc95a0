// The host entries: plain functions with the C signatures of the host
// contract, found by name through Host::resolve. In namespace standin because
// the library defines the SDK names in the global namespace.
#pragma once

#include <cstdint>

#include "REALplugin.h"

namespace standin {

// Registration.
void PluginRegisterClass(REALclassDefinition *definition);
void PluginRegisterClassExtension(REALclassDefinition *definition);
void PluginRegisterModule(REALmoduleDefinition *definition);
void PluginRegisterMethod(REALmethodDefinition *definition);
void PluginRegisterInterface(REALinterfaceDefinition *definition);
void PluginRegisterControl(REALcontrol *definition);
void PluginRegisterDBCursor(REALdbCursorDefinition *definition);
void PluginRegisterDBEngine(REALdbEngineDefinition *definition);
double REALGetRBVersion(void);
void RegisterPluginVersion(int32_t recordVersion);
bool REALinRuntime(void);

// Strings.
REALstring REALBuildString(const char *data, int32_t byteLength);
REALstring REALBuildStringWithEncoding(const char *data, int32_t byteLength, uint32_t encoding);
REALstring REALConvertString(REALstring s, uint32_t encoding);
uint32_t REALGetStringEncoding(REALstring s);
void REALSetStringEncoding(REALstring s, uint32_t encoding);
REALstring RuntimeAddString(REALstring a, REALstring b);
bool REALGetStringData(REALstring s, uint32_t encoding, REALstringData *out);
void REALDisposeStringData(REALstringData *data);
const char *StringGetCString(REALstring s);
void REALLockString(REALstring s);
void REALUnlockString(REALstring s);
REALtextData *REALGetTextData(RuntimeText t, const char *encodingName, bool zeroTerminate);
void REALDisposeTextData(REALtextData *data);

// Objects and properties.
REALobject PluginNewInstance(const char *className);
REALclassRef REALGetClassRef(const char *className);
bool REALObjectIsA(REALobject o, REALclassRef c);
void REALLockObject(REALobject o);
void REALUnlockObject(REALobject o);
void *REALLoadObjectMethod(REALobject o, const char *declaration);
void *REALLoadFrameworkMethod(const char *declaration);
REALobject REALCallFunctionWithExceptionHandler(void (*f)(void *), void *data);
bool REALGetPropValueString(REALobject o, const char *name, REALstring *out);
bool REALGetPropValueInteger(REALobject o, const char *name, int64_t *out);
bool REALSetPropValueString(REALobject o, const char *name, REALstring value);
bool REALSetPropValueInteger(REALobject o, const char *name, int64_t value);
void RuntimeRaiseException(REALobject exception);
void REALYieldToRB(void);

// Memory blocks and folder items.
void *REALMemoryBlockGetPtr(REALmemoryBlock m);
int64_t REALMemoryBlockGetSize(REALmemoryBlock m);
REALmemoryBlock REALPtrToMemoryBlock(void *address);
REALstring REALpathFromFolderItem(REALfolderItem f);

// Global framework methods reached by declaration.
REALobject GetFolderItemGlobal(REALstring path, int64_t pathMode);
REALobject GetTrueFolderItemGlobal(REALstring path, int64_t pathMode);
int64_t LenBGlobal(REALstring s);

// Arrays: every entry of REALarrayEntries.h (Arrays.cpp).
ZKV_ARRAY_ENTRIES(ZKV_ARRAY_DECLARE_ENTRY, _)
ZKV_ARRAY_VALUE_ENTRIES(ZKV_ARRAY_DECLARE_VALUE_ENTRY, _)

}  // namespace standin
