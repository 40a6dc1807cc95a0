// The framework methods the library reaches by declaration, written once.
// The glue finds them (globals through REALLoadFrameworkMethod, methods of an
// instance through REALLoadObjectMethod) and answers them typed; the
// stand-in host serves the same declarations. The library's own names, on
// the SDK functions of either rb_plugin.h.
#pragma once

#include "REALplugin.h"

// Global methods: X(A, Id, declaration, Result, (parameters), cache).
// cache UntilFound asks again after a null answer; Once keeps the first
// answer, found or not, for the life of the resolver.
#define ZKV_FRAMEWORK_GLOBAL_METHODS(X, A)                                                                       \
  X(A, LenB, "LenB( s as string ) as integer", RBInteger, (REALstring s), UntilFound)                            \
  X(A, GetFolderItem, "GetFolderItem(path as string, pathMode as integer) as folderitem", REALobject,            \
    (REALstring path, RBInteger pathMode), Once)                                                                 \
  X(A, GetTrueFolderItem, "GetTrueFolderItem(path As String, pathMode As Integer) As FolderItem", REALobject,    \
    (REALstring path, RBInteger pathMode), Once)

// Methods of an instance: X(A, Id, className, declaration, Result, (parameters), cache).
// The first parameter is the instance. cache EveryCall looks the method up
// on the instance each time; UntilFound keeps the first address found (the
// class's method is the same for every instance).
#define ZKV_FRAMEWORK_OBJECT_METHODS(X, A)                                                                     \
  X(A, MemoryBlockConstructor, "MemoryBlock", "Constructor(bytes as Integer)", void,                          \
    (REALobject self, RBInteger bytes), EveryCall)                                                             \
  X(A, MemoryBlockToPtr, "MemoryBlock", "Operator_Convert() As Ptr", void *, (REALobject self), UntilFound)    \
  X(A, MemoryBlockFromPtr, "MemoryBlock", "Operator_Convert(value as Ptr)", void,                             \
    (REALobject self, void *address), EveryCall)                                                               \
  X(A, FolderItemConstructorWithAlias, "FolderItem",                                                           \
    "Constructor(path As String, pathMode As FolderItem.PathModes, followAlias As Boolean)", void,            \
    (REALobject self, REALstring path, RBInteger pathMode, RBBoolean followAlias), EveryCall)                  \
  X(A, FolderItemConstructor, "FolderItem", "Constructor(path As String, pathMode As Integer = 0)", void,      \
    (REALobject self, REALstring path, RBInteger pathMode), EveryCall)                                         \
  X(A, FolderItemTrueItem, "FolderItem", "TrueItem(Index as integer) as FolderItem", REALobject,               \
    (REALobject self, RBInteger index), EveryCall)

namespace REALframework {

// One typed accessor per method: the method's address, or null when the
// host lacks it. A global's accessor reports through firstLookup whether this
// call asked the host (for a trace written once).
#define ZKV_FRAMEWORK_GLOBAL_ACCESSOR(Unused, Id, declaration, R, P, cache) \
  using Id##Function = R(*) P;                                           \
  Id##Function Id(bool *firstLookup = nullptr);
#define ZKV_FRAMEWORK_OBJECT_ACCESSOR(Unused, Id, className, declaration, R, P, cache) \
  using Id##Function = R(*) P;                                                      \
  Id##Function Id(REALobject instance);
ZKV_FRAMEWORK_GLOBAL_METHODS(ZKV_FRAMEWORK_GLOBAL_ACCESSOR, _)
ZKV_FRAMEWORK_OBJECT_METHODS(ZKV_FRAMEWORK_OBJECT_ACCESSOR, _)
#undef ZKV_FRAMEWORK_GLOBAL_ACCESSOR
#undef ZKV_FRAMEWORK_OBJECT_ACCESSOR

// Forgets every kept address, so that the next call asks the host again.
void ForgetLookups();

}  // namespace REALframework
