// Framework methods the host answers by declaration, by the labels their
// faults are armed with: X(Label, Declaration).
#pragma once

#define ZKV_FRAMEWORK_METHODS(X)                                                                           \
  X(MemoryBlock.Constructor, "Constructor(bytes as Integer)")                                              \
  X(MemoryBlock.Operator_Convert, "Operator_Convert() As Ptr / Operator_Convert(value as Ptr)")            \
  X(FolderItem.Constructor, "Constructor(path As String, pathMode As Integer = 0) and its three-argument form") \
  X(FolderItem.TrueItem, "TrueItem(Index as integer) as FolderItem")                                       \
  X(GetFolderItem, "GetFolderItem(path as string, pathMode as integer) as folderitem")                     \
  X(GetTrueFolderItem, "GetTrueFolderItem(path As String, pathMode As Integer) As FolderItem")             \
  X(LenB, "LenB( s as string ) as integer")                                                                \
  X(MsgBox, "MsgBox(s As String)")                                                                          \
  X(Database.SelectSQL, "SelectSQL(sql As String) As RowSet")                                            \
  X(Database.ExecuteSQL, "ExecuteSQL(sql As String)")                                                    \
  X(RowSet.MoveToNextRow, "MoveToNextRow()")

// Calls of the host's own face (StandinHost.h) that run under its guard.
#define ZKV_HOST_FACE_LABELS(X) \
  X(getSharedBoolean)           \
  X(setSharedBoolean)           \
  X(takePendingException)       \
  X(propertyType)               \
  X(getProperty)                \
  X(setProperty)                \
  X(attachEventHandler)         \
  X(eventsOf)                   \
  X(makeDelegate)
