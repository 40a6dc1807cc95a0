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

// Arrays.
REALarray REALCreateArray(int32_t elementType, int64_t upperBound);
int64_t REALGetArrayUBound(REALarray a);
REALstring REALGetArrayString(REALarray a, int64_t index);
REALobject REALGetArrayObject(REALarray a, int64_t index);

void REALGetArrayValueInteger(REALarrayInteger a, int64_t index, int64_t *out);
void REALSetArrayValueInteger(REALarrayInteger a, int64_t index, int64_t value);
void REALInsertArrayValueInteger(REALarrayInteger a, int64_t index, int64_t value);
void REALSetArrayValueInt8(REALarrayInt8 a, int64_t index, int8_t value);
void REALInsertArrayValueInt8(REALarrayInt8 a, int64_t index, int8_t value);
void REALSetArrayValueUInt8(REALarrayUInt8 a, int64_t index, uint8_t value);
void REALInsertArrayValueUInt8(REALarrayUInt8 a, int64_t index, uint8_t value);
void REALGetArrayValueInt16(REALarrayInt16 a, int64_t index, int16_t *out);
void REALSetArrayValueInt16(REALarrayInt16 a, int64_t index, int16_t value);
void REALInsertArrayValueInt16(REALarrayInt16 a, int64_t index, int16_t value);
void REALGetArrayValueUInt16(REALarrayUInt16 a, int64_t index, uint16_t *out);
void REALSetArrayValueUInt16(REALarrayUInt16 a, int64_t index, uint16_t value);
void REALInsertArrayValueUInt16(REALarrayUInt16 a, int64_t index, uint16_t value);
void REALGetArrayValueInt32(REALarrayInt32 a, int64_t index, int32_t *out);
void REALSetArrayValueInt32(REALarrayInt32 a, int64_t index, int32_t value);
void REALInsertArrayValueInt32(REALarrayInt32 a, int64_t index, int32_t value);
void REALGetArrayValueUInt32(REALarrayUInt32 a, int64_t index, uint32_t *out);
void REALSetArrayValueUInt32(REALarrayUInt32 a, int64_t index, uint32_t value);
void REALInsertArrayValueUInt32(REALarrayUInt32 a, int64_t index, uint32_t value);
void REALGetArrayValueInt64(REALarrayInt64 a, int64_t index, int64_t *out);
void REALSetArrayValueInt64(REALarrayInt64 a, int64_t index, int64_t value);
void REALInsertArrayValueInt64(REALarrayInt64 a, int64_t index, int64_t value);
void REALGetArrayValueUInt64(REALarrayUInt64 a, int64_t index, uint64_t *out);
void REALSetArrayValueUInt64(REALarrayUInt64 a, int64_t index, uint64_t value);
void REALInsertArrayValueUInt64(REALarrayUInt64 a, int64_t index, uint64_t value);
void REALGetArrayValueBoolean(REALarrayBoolean a, int64_t index, bool *out);
void REALInsertArrayValueBoolean(REALarrayBoolean a, int64_t index, bool value);
void REALGetArrayValueSingle(REALarraySingle a, int64_t index, float *out);
void REALSetArrayValueSingle(REALarraySingle a, int64_t index, float value);
void REALInsertArrayValueSingle(REALarraySingle a, int64_t index, float value);
void REALGetArrayValueDouble(REALarrayDouble a, int64_t index, double *out);
void REALSetArrayValueDouble(REALarrayDouble a, int64_t index, double value);
void REALInsertArrayValueDouble(REALarrayDouble a, int64_t index, double value);
void REALGetArrayValueCurrency(REALarrayCurrency a, int64_t index, int64_t *out);
void REALGetArrayValueColor(REALarrayColor a, int64_t index, uint32_t *out);
void REALGetArrayValueString(REALarrayString a, int64_t index, REALstring *out);
void REALSetArrayValueString(REALarrayString a, int64_t index, REALstring value);
void REALInsertArrayValueString(REALarrayString a, int64_t index, REALstring value);
void REALGetArrayValueObject(REALarrayObject a, int64_t index, REALobject *out);
void REALSetArrayValueObject(REALarrayObject a, int64_t index, REALobject value);
void REALInsertArrayValueObject(REALarrayObject a, int64_t index, REALobject value);

}  // namespace standin
