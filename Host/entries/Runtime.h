// Host entries of the family "Runtime and environment": every name the SDK's Linux glue asks for
// in it, with the C type the glue calls it as.
//
//   X(Name, Status, CType, AltCType)
//
// Status: Answered (the host has the entry, with exactly CType), Headless
// (deliberately unanswered: a headless host has no drawing, pictures,
// sockets, windows or IDE dialogs), Later (not answered yet). AltCType is
// the second type the glue casts the same answer to, or none.
#pragma once

#define ZKV_RUNTIME_ENTRIES(X) \
  X(CreateInstance, Later, REALobject (*)(REALclassRef), none) \
  X(DesignAddDataSource, Headless, void (*)(const char *, const char *, void *, int), none) \
  X(FolderItemFromPath, Later, REALfolderItem(*)(const char *), none) \
  X(GetEventInstance, Later, void *(*)(REALcontrolInstance,RBInteger), none) \
  X(GetInterfaceRoutine, Later, REALproc (*)(REALobject, const char *, const char *), none) \
  X(GetRBScriptResolver, Headless, void *(*)(const char *), none) \
  X(GetTabPanelVisible, Later, RBBoolean(*)(REALcontrolInstance), none) \
  X(IsDarkMode, Later, RBBoolean(*)(void), none) \
  X(IsXojoMainThread, Later, RBBoolean(*)(void), none) \
  X(IsXojoThread, Later, RBBoolean(*)(void), none) \
  X(PluginAddEventHandler, Later, RBBoolean(*)(REALobject, REALstring, void*), none) \
  X(PluginCallFunctionWithExceptionHandler, Answered, REALobject (*)(void (*)(void*), void*), none) \
  X(PluginGetDelegateInvoker, Later, void * (*)(REALobject), none) \
  X(PluginGetPluginData, Later, void * (*)(REALobject, REALclassRef), none) \
  X(PluginIsEventHandled, Later, RBBoolean(*)(REALobject, REALstring), none) \
  X(PluginLoadSharedMethod, Later, void *(*)(REALclassRef, const char *), none) \
  X(PluginNewInstance, Answered, REALobject(*)(const char *), none) \
  X(PluginNewInstanceOfClass, Later, REALobject(*)(REALclassDefinition *), none) \
  X(PluginRemoveEventHandler, Later, RBBoolean(*)(REALobject, REALstring, void*), none) \
  X(PluginUnregisterBackgroundTask, Answered, void(*)(int32_t), none) \
  X(REALGetFontEncoding, Later, uint32_t(*)(const char *), none) \
  X(REALGetProjectFolder, Headless, REALobject (*)(void), none) \
  X(REALGetRBVersion, Answered, double (*)(void), none) \
  X(REALInDebugMode, Later, RBBoolean (*)(void), none) \
  X(REALLoadGlobalMethod, Answered, void*(*)(const char *, const char *), none) \
  X(REALLoadObjectMethod, Answered, void*(*)(REALobject, const char *), none) \
  X(REALLockObject, Answered, void (*)(REALobject), none) \
  X(REALSetAccelerator, Later, void(*)(REALcontrolInstance, REALstring), none) \
  X(REALStripAmpersands, Later, void (*)(REALstring* ), none) \
  X(REALUnlockObject, Answered, void (*)(REALobject), none) \
  X(REALYieldToRB, Answered, void (*)(void), none) \
  X(REALinRuntime, Answered, RBBoolean (*)(void), none) \
  X(REALpathFromFolderItem, Answered, REALstring(*)(REALfolderItem), none) \
  X(RuntimeMsgBox, Later, void (*)(REALstring), none) \
  X(RuntimeObjectIsa, Answered, RBBoolean (*)(REALobject, REALclassRef), none) \
  X(RuntimeRaiseException, Answered, void (*)(REALobject), none) \
  X(RuntimeUBound, Answered, RBInteger (*)(void*), none) \
  X(pluginObjectType, Answered, REALclassRef (*)(const char *), none)
