// Host entries of the family "Runtime and environment": every name the SDK's Linux glue asks for
// in it, with the C type the glue calls it as.
//
//   X(Name, Status, CType, AltCType)
//
// Status: Answered (the host has the entry, with exactly CType), Headless
// (deliberately unanswered: a headless host has no drawing, pictures,
// sockets, windows or IDE dialogs), Later (not answered yet). AltCType is
// the second type the glue casts the same answer to, or none.
//
// Behaviour (Runtime.cpp, Events.cpp, Objects.cpp, Methods.cpp): messages of
// RuntimeMsgBox (and the framework's "MsgBox(s As String)") are recorded
// for the report, UTF-8, and nothing is shown. REALInDebugMode answers the
// configuration (false by default, as a built application); the host's
// main thread is the thread that reset it, and the language has no other
// threads here, so IsXojoMainThread and IsXojoThread answer true there
// only; IsDarkMode answers false; REALGetFontEncoding UTF-8.
// REALStripAmpersands replaces the caller's string by one with "&&" made
// "&" and lone "&" dropped. Instances come by name (PluginNewInstance), by
// a class reference the host gave (CreateInstance) or by the registered
// record (PluginNewInstanceOfClass), constructors base first.
// REALLoadObjectMethod, REALLoadGlobalMethod and PluginLoadSharedMethod
// find methods by exact declaration, up the superclass chain; the answer of
// an object method takes the object first. GetInterfaceRoutine answers the
// method of that name when the object's class (or a superclass) lists the
// interface. PluginGetPluginData answers the instance data of an object of
// that class. Events: GetEventInstance takes the number the host wrote into
// the event record's forSystemUse and answers the handler attached to that
// event of the instance, or nil; PluginAddEventHandler and
// PluginRemoveEventHandler attach and detach a handler (1 when done);
// PluginIsEventHandled says whether one is attached. A delegate is an
// object of the framework class Delegate; PluginGetDelegateInvoker answers
// its invoker. Background tasks are never run (no event loop). The project
// folder and keyboard accelerators belong to the IDE and windows.
#pragma once

#define ZKV_RUNTIME_ENTRIES(X) \
  X(CreateInstance, Answered, REALobject (*)(REALclassRef), none) \
  X(DesignAddDataSource, Headless, void (*)(const char *, const char *, void *, int), none) \
  X(FolderItemFromPath, Answered, REALfolderItem(*)(const char *), none) \
  X(GetEventInstance, Answered, void *(*)(REALcontrolInstance,RBInteger), none) \
  X(GetInterfaceRoutine, Answered, REALproc (*)(REALobject, const char *, const char *), none) \
  X(GetRBScriptResolver, Headless, void *(*)(const char *), none) \
  X(GetTabPanelVisible, Answered, RBBoolean(*)(REALcontrolInstance), none) \
  X(IsDarkMode, Answered, RBBoolean(*)(void), none) \
  X(IsXojoMainThread, Answered, RBBoolean(*)(void), none) \
  X(IsXojoThread, Answered, RBBoolean(*)(void), none) \
  X(PluginAddEventHandler, Answered, RBBoolean(*)(REALobject, REALstring, void*), none) \
  X(PluginCallFunctionWithExceptionHandler, Answered, REALobject (*)(void (*)(void*), void*), none) \
  X(PluginGetDelegateInvoker, Answered, void * (*)(REALobject), none) \
  X(PluginGetPluginData, Answered, void * (*)(REALobject, REALclassRef), none) \
  X(PluginIsEventHandled, Answered, RBBoolean(*)(REALobject, REALstring), none) \
  X(PluginLoadSharedMethod, Answered, void *(*)(REALclassRef, const char *), none) \
  X(PluginNewInstance, Answered, REALobject(*)(const char *), none) \
  X(PluginNewInstanceOfClass, Answered, REALobject(*)(REALclassDefinition *), none) \
  X(PluginRemoveEventHandler, Answered, RBBoolean(*)(REALobject, REALstring, void*), none) \
  X(PluginUnregisterBackgroundTask, Answered, void(*)(int32_t), none) \
  X(REALGetFontEncoding, Answered, uint32_t(*)(const char *), none) \
  X(REALGetProjectFolder, Headless, REALobject (*)(void), none) \
  X(REALGetRBVersion, Answered, double (*)(void), none) \
  X(REALInDebugMode, Answered, RBBoolean (*)(void), none) \
  X(REALLoadGlobalMethod, Answered, void*(*)(const char *, const char *), none) \
  X(REALLoadObjectMethod, Answered, void*(*)(REALobject, const char *), none) \
  X(REALLockObject, Answered, void (*)(REALobject), none) \
  X(REALSetAccelerator, Headless, void(*)(REALcontrolInstance, REALstring), none) \
  X(REALStripAmpersands, Answered, void (*)(REALstring* ), none) \
  X(REALUnlockObject, Answered, void (*)(REALobject), none) \
  X(REALYieldToRB, Answered, void (*)(void), none) \
  X(REALinRuntime, Answered, RBBoolean (*)(void), none) \
  X(REALpathFromFolderItem, Answered, REALstring(*)(REALfolderItem), none) \
  X(RuntimeMsgBox, Answered, void (*)(REALstring), none) \
  X(RuntimeObjectIsa, Answered, RBBoolean (*)(REALobject, REALclassRef), none) \
  X(RuntimeRaiseException, Answered, void (*)(REALobject), none) \
  X(RuntimeUBound, Answered, RBInteger (*)(void*), none) \
  X(pluginObjectType, Answered, REALclassRef (*)(const char *), none)
