// The SDK functions through which every host service is reached, on the
// records and handles of REALplugin.h, with the names and signatures the
// host's SDK gives them. Each finds its host entry on first use and calls
// it; without the entry it does nothing and answers 0, false or nil. Only
// SDK/ knows how the entries are found (the glue's lists in SDK/Project).
#pragma once

#include "REALplugin.h"

// The plug-in's start-up, defined by the plug-in and called once by the
// glue after the host has handed over its resolver.
extern "C" void PluginEntry(void);

// --- Start-up and environment ---

// The host version, e.g. 2019.02; 0.0 when the host does not tell it.
double REALGetRBVersion(void);
bool REALinRuntime(void);

// --- Registration ---

void REALRegisterClass(REALclassDefinition *definition);
void REALRegisterClassExtension(REALclassDefinition *definition);
void REALRegisterModule(REALmoduleDefinition *definition);
void REALRegisterMethod(REALmethodDefinition *definition);
void REALRegisterInterface(REALinterfaceDefinition *definition);
void REALRegisterControl(REALcontrol *definition);
void REALRegisterDBEngine(REALdbEngineDefinition *definition);
void REALRegisterDBCursor(REALdbCursorDefinition *definition);

// --- Strings ---

REALstring REALBuildString(const char *data, int byteLength);
REALstring REALBuildStringWithEncoding(const char *data, int byteLength, uint32_t encoding);
REALstring REALConvertString(REALstring s, uint32_t encoding);
uint32_t REALGetStringEncoding(REALstring s);
void REALSetStringEncoding(REALstring s, uint32_t encoding);
REALstring REALAddStrings(REALstring a, REALstring b);
bool REALGetStringData(REALstring s, uint32_t encoding, REALstringData *out);
void REALDisposeStringData(REALstringData *data);
void REALLockString(REALstring s);
void REALUnlockString(REALstring s);
// The string's zero-terminated bytes (null for nil) and, if asked, their
// count: "StringGetCString" for the bytes, the framework's LenB for the count.
void *REALGetStringContents(REALstring s, size_t *byteCount);
REALtextData *REALGetTextData(REALtext t, const char *encodingName, RBBoolean allowLossyConversion);
void REALDisposeTextData(REALtextData *data);

// --- Objects and classes ---

REALobject REALnewInstance(const char *className);
REALclassRef REALGetClassRef(const char *className);
bool REALObjectIsA(REALobject o, REALclassRef c);
void REALLockObject(REALobject o);
void REALUnlockObject(REALobject o);
void *REALLoadObjectMethod(REALobject o, const char *declaration);
// A global framework method by exact declaration, or null.
void *REALLoadFrameworkMethod(const char *declaration);
// Runs f(data); answers the exception raised inside (a reference for the
// caller) or nil.
REALobject REALCallFunctionWithExceptionHandler(void (*f)(void *), void *data);
void REALRaiseException(REALobject exception);
void REALYieldToRB(void);

// --- Properties by name ---

bool REALGetPropValueString(REALobject o, const char *name, REALstring *out);
bool REALGetPropValueInteger(REALobject o, const char *name, RBInteger *out);
bool REALSetPropValueString(REALobject o, const char *name, REALstring value);
bool REALSetPropValueInteger(REALobject o, const char *name, RBInteger value);

// --- Memory blocks and folder items ---

void *REALMemoryBlockGetPtr(REALmemoryBlock m);
RBInteger REALMemoryBlockGetSize(REALmemoryBlock m);
REALmemoryBlock REALPtrToMemoryBlock(void *address);
REALstring REALpathFromFolderItem(REALfolderItem f);

// --- Arrays, untyped ---

REALarray REALCreateArray(REALArrayType type, RBInteger bounds);
RBInteger REALGetArrayUBound(void *array);
REALstring REALGetArrayString(REALobject array, RBInteger index);
REALobject REALGetArrayObject(REALobject array, RBInteger index);

// --- Arrays, typed: get into *out, set and insert a value at index ---

void REALGetArrayValueInteger(REALarray a, RBInteger index, RBInteger *out);
void REALSetArrayValueInteger(REALarray a, RBInteger index, RBInteger value);
void REALInsertArrayValueInteger(REALarray a, RBInteger index, RBInteger value);
// Int8 values are plain char as the host types them.
void REALSetArrayValueInt8(REALarray a, RBInteger index, char value);
void REALInsertArrayValueInt8(REALarray a, RBInteger index, char value);
void REALSetArrayValueUInt8(REALarray a, RBInteger index, unsigned char value);
void REALInsertArrayValueUInt8(REALarray a, RBInteger index, unsigned char value);
void REALGetArrayValueInt16(REALarray a, RBInteger index, int16_t *out);
void REALSetArrayValueInt16(REALarray a, RBInteger index, int16_t value);
void REALInsertArrayValueInt16(REALarray a, RBInteger index, int16_t value);
void REALGetArrayValueUInt16(REALarray a, RBInteger index, uint16_t *out);
void REALSetArrayValueUInt16(REALarray a, RBInteger index, uint16_t value);
void REALInsertArrayValueUInt16(REALarray a, RBInteger index, uint16_t value);
void REALGetArrayValueInt32(REALarray a, RBInteger index, int32_t *out);
void REALSetArrayValueInt32(REALarray a, RBInteger index, int32_t value);
void REALInsertArrayValueInt32(REALarray a, RBInteger index, int32_t value);
void REALGetArrayValueUInt32(REALarray a, RBInteger index, uint32_t *out);
void REALSetArrayValueUInt32(REALarray a, RBInteger index, uint32_t value);
void REALInsertArrayValueUInt32(REALarray a, RBInteger index, uint32_t value);
void REALGetArrayValueInt64(REALarray a, RBInteger index, RBInt64 *out);
void REALSetArrayValueInt64(REALarray a, RBInteger index, RBInt64 value);
void REALInsertArrayValueInt64(REALarray a, RBInteger index, RBInt64 value);
void REALGetArrayValueUInt64(REALarray a, RBInteger index, RBUInt64 *out);
void REALSetArrayValueUInt64(REALarray a, RBInteger index, RBUInt64 value);
void REALInsertArrayValueUInt64(REALarray a, RBInteger index, RBUInt64 value);
void REALGetArrayValueBoolean(REALarray a, RBInteger index, bool *out);
void REALInsertArrayValueBoolean(REALarray a, RBInteger index, bool value);
void REALGetArrayValueSingle(REALarray a, RBInteger index, float *out);
void REALSetArrayValueSingle(REALarray a, RBInteger index, float value);
void REALInsertArrayValueSingle(REALarray a, RBInteger index, float value);
void REALGetArrayValueDouble(REALarray a, RBInteger index, double *out);
void REALSetArrayValueDouble(REALarray a, RBInteger index, double value);
void REALInsertArrayValueDouble(REALarray a, RBInteger index, double value);
void REALGetArrayValueCurrency(REALarray a, RBInteger index, REALcurrency *out);
void REALGetArrayValueColor(REALarray a, RBInteger index, RBColor *out);
void REALGetArrayValueString(REALarray a, RBInteger index, REALstring *out);
void REALSetArrayValueString(REALarray a, RBInteger index, REALstring value);
void REALInsertArrayValueString(REALarray a, RBInteger index, REALstring value);
void REALGetArrayValueObject(REALarray a, RBInteger index, REALobject *out);
void REALSetArrayValueObject(REALarray a, RBInteger index, REALobject value);
void REALInsertArrayValueObject(REALarray a, RBInteger index, REALobject value);
