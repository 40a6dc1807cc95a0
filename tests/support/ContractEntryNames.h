// The host entry names of the host's published plug-in SDK that this
// library uses, copied by hand from the host interface document (not
// expanded from the library's own list), so that a misspelt or invented
// name in the library or the stand-in host fails a test.
#pragma once

#include <set>
#include <string>

namespace zkv_test {

inline const std::set<std::string> &ContractEntryNames() {
  static const std::set<std::string> names = {
      // Start-up and environment
      "RegisterPluginVersion", "REALGetRBVersion", "REALinRuntime",
      // Registration
      "PluginRegisterClass", "PluginRegisterClassExtension", "PluginRegisterModule", "PluginRegisterMethod",
      "PluginRegisterInterface", "PluginRegisterControl", "PluginRegisterDBEngine", "PluginRegisterDBCursor",
      // Strings
      "REALBuildString", "REALBuildStringWithEncoding", "REALConvertString", "REALGetStringEncoding",
      "REALSetStringEncoding", "RuntimeAddString", "PluginGetStringData", "PluginDisposeStringData",
      "StringGetCString", "REALLockString", "REALUnlockString", "PluginGetTextData", "PluginDisposeTextData",
      // Objects and classes
      "PluginNewInstance", "pluginObjectType", "RuntimeObjectIsa", "REALLockObject", "REALUnlockObject",
      "REALLoadObjectMethod", "REALLoadGlobalMethod", "PluginCallFunctionWithExceptionHandler",
      "RuntimeRaiseException", "REALYieldToRB",
      // Properties by name
      "REALGetPropValueString", "REALGetPropValueInteger", "REALSetPropValueString", "REALSetPropValueInteger",
      // Memory blocks and folder items
      "memoryBlockGetPtr", "memoryBlockGetSize", "PtrToMemoryBlock", "REALpathFromFolderItem",
      // Arrays, untyped
      "RuntimeArrayCreateSingleDimBoundedArray", "RuntimeUBound", "RuntimeDirectReadStringArray",
      "RuntimeDirectReadObjectArray",
      // Arrays, typed
      "PluginIntegerArrayGetProc", "PluginIntegerArraySetProc", "PluginIntegerArrayInsertProc",
      "PluginInt8ArraySetProc", "PluginInt8ArrayInsertProc", "PluginUInt8ArraySetProc", "PluginUInt8ArrayInsertProc",
      "PluginInt16ArrayGetProc", "PluginInt16ArraySetProc", "PluginInt16ArrayInsertProc", "PluginUInt16ArrayGetProc",
      "PluginUInt16ArraySetProc", "PluginUInt16ArrayInsertProc", "PluginInt32ArrayGetProc", "PluginInt32ArraySetProc",
      "PluginInt32ArrayInsertProc", "PluginUInt32ArrayGetProc", "PluginUInt32ArraySetProc",
      "PluginUInt32ArrayInsertProc", "PluginInt64ArrayGetProc", "PluginInt64ArraySetProc", "PluginInt64ArrayInsertProc",
      "PluginUInt64ArrayGetProc", "PluginUInt64ArraySetProc", "PluginUInt64ArrayInsertProc",
      "PluginBooleanArrayGetProc", "PluginBooleanArrayInsertProc", "PluginSingleArrayGetProc",
      "PluginSingleArraySetProc", "PluginSingleArrayInsertProc", "PluginDoubleArrayGetProc",
      "PluginDoubleArraySetProc", "PluginDoubleArrayInsertProc", "PluginCurrencyArrayGetProc",
      "PluginColorArrayGetProc", "PluginStringArrayGetProc", "PluginStringArraySetProc",
      "PluginStringArrayInsertProc", "PluginObjectArrayGetProc", "PluginObjectArraySetProc",
      "PluginObjectArrayInsertProc",
  };
  return names;
}

}  // namespace zkv_test
