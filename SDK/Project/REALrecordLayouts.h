// The host's record layouts, pinned field by field: a field that moves
// breaks the build, not the host. Offsets and sizes are the host's for LP64
// (x86-64 and aarch64 alike). Holds for the project's REALplugin.h and for
// the SDK's compiled with kCurrentREALControlVersion 15: included by the
// code that hands records to the host.
#pragma once

#include <cstddef>

#include "REALplugin.h"

#define ZKV_AT(Record, field, offset) static_assert(offsetof(Record, field) == offset, #Record "." #field)
#define ZKV_SIZE(Record, size, align)                         \
  static_assert(sizeof(Record) == size, #Record " size");     \
  static_assert(alignof(Record) == align, #Record " alignment")

static_assert(sizeof(void *) == 8 && sizeof(long) == 8 && sizeof(int) == 4, "the layouts are LP64's");
static_assert(sizeof(REALArrayType) == 4 && sizeof(dbFieldType) == 4, "host enums are 4 bytes");
static_assert(sizeof(RBBoolean) == 1 && sizeof(bool) == 1, "Booleans are one byte");

ZKV_SIZE(Rect, 8, 2);
ZKV_AT(Rect, top, 0); ZKV_AT(Rect, left, 2); ZKV_AT(Rect, bottom, 4); ZKV_AT(Rect, right, 6);

ZKV_SIZE(REALattribute, 16, 8);
ZKV_AT(REALattribute, mName, 0); ZKV_AT(REALattribute, mValue, 8);

ZKV_SIZE(REALconstant, 40, 8);
ZKV_AT(REALconstant, declaration, 0); ZKV_AT(REALconstant, reserved1, 8); ZKV_AT(REALconstant, mFlags, 16);
ZKV_AT(REALconstant, attributeCount, 24); ZKV_AT(REALconstant, attributes, 32);

ZKV_SIZE(REALmethodDefinition, 48, 8);
ZKV_AT(REALmethodDefinition, function, 0); ZKV_AT(REALmethodDefinition, setterFunction, 8);
ZKV_AT(REALmethodDefinition, declaration, 16); ZKV_AT(REALmethodDefinition, mFlags, 24);
ZKV_AT(REALmethodDefinition, attributeCount, 32); ZKV_AT(REALmethodDefinition, attributes, 40);

ZKV_SIZE(REALproperty, 96, 8);
ZKV_AT(REALproperty, group, 0); ZKV_AT(REALproperty, name, 8); ZKV_AT(REALproperty, type, 16);
ZKV_AT(REALproperty, flags, 24); ZKV_AT(REALproperty, getter, 32); ZKV_AT(REALproperty, setter, 40);
ZKV_AT(REALproperty, param, 48); ZKV_AT(REALproperty, editor, 56); ZKV_AT(REALproperty, enumCount, 64);
ZKV_AT(REALproperty, enumEntries, 72); ZKV_AT(REALproperty, attributeCount, 80); ZKV_AT(REALproperty, attributes, 88);
static_assert(sizeof(REALproperty::param) == 4, "REALproperty.param is 32-bit");

ZKV_SIZE(REALevent, 32, 8);
ZKV_AT(REALevent, declaration, 0); ZKV_AT(REALevent, forSystemUse, 8); ZKV_AT(REALevent, attributeCount, 16);
ZKV_AT(REALevent, attributes, 24);

ZKV_SIZE(REALeventInstance, 16, 8);
ZKV_AT(REALeventInstance, name, 0); ZKV_AT(REALeventInstance, implementation, 8);

ZKV_SIZE(REALdelegate, 32, 8);
ZKV_AT(REALdelegate, declaration, 0); ZKV_AT(REALdelegate, mFlags, 8); ZKV_AT(REALdelegate, attributeCount, 16);
ZKV_AT(REALdelegate, attributes, 24);

ZKV_SIZE(REALstructure, 48, 8);
ZKV_AT(REALstructure, name, 0); ZKV_AT(REALstructure, mFlags, 8); ZKV_AT(REALstructure, fields, 16);
ZKV_AT(REALstructure, numFields, 24); ZKV_AT(REALstructure, attributeCount, 32); ZKV_AT(REALstructure, attributes, 40);

ZKV_SIZE(REALenum, 56, 8);
ZKV_AT(REALenum, name, 0); ZKV_AT(REALenum, type, 8); ZKV_AT(REALenum, mFlags, 16); ZKV_AT(REALenum, fields, 24);
ZKV_AT(REALenum, numFields, 32); ZKV_AT(REALenum, attributeCount, 40); ZKV_AT(REALenum, attributes, 48);

ZKV_SIZE(REALinterfaceDefinition, 48, 8);
ZKV_AT(REALinterfaceDefinition, version, 0); ZKV_AT(REALinterfaceDefinition, name, 8);
ZKV_AT(REALinterfaceDefinition, methods, 16); ZKV_AT(REALinterfaceDefinition, methodCount, 24);
ZKV_AT(REALinterfaceDefinition, attributes, 32); ZKV_AT(REALinterfaceDefinition, attributeCount, 40);

ZKV_SIZE(REALclassDefinition, 232, 8);
ZKV_AT(REALclassDefinition, version, 0); ZKV_AT(REALclassDefinition, name, 8);
ZKV_AT(REALclassDefinition, superName, 16); ZKV_AT(REALclassDefinition, dataSize, 24);
ZKV_AT(REALclassDefinition, forSystemUse, 32); ZKV_AT(REALclassDefinition, constructor, 40);
ZKV_AT(REALclassDefinition, destructor, 48); ZKV_AT(REALclassDefinition, properties, 56);
ZKV_AT(REALclassDefinition, propertyCount, 64); ZKV_AT(REALclassDefinition, methods, 72);
ZKV_AT(REALclassDefinition, methodCount, 80); ZKV_AT(REALclassDefinition, events, 88);
ZKV_AT(REALclassDefinition, eventCount, 96); ZKV_AT(REALclassDefinition, eventInstances, 104);
ZKV_AT(REALclassDefinition, eventInstanceCount, 112); ZKV_AT(REALclassDefinition, interfaces, 120);
ZKV_AT(REALclassDefinition, attributes, 128); ZKV_AT(REALclassDefinition, attributeCount, 136);
ZKV_AT(REALclassDefinition, constants, 144); ZKV_AT(REALclassDefinition, constantCount, 152);
ZKV_AT(REALclassDefinition, mFlags, 160); ZKV_AT(REALclassDefinition, sharedProperties, 168);
ZKV_AT(REALclassDefinition, sharedPropertyCount, 176); ZKV_AT(REALclassDefinition, sharedMethods, 184);
ZKV_AT(REALclassDefinition, sharedMethodCount, 192); ZKV_AT(REALclassDefinition, delegates, 200);
ZKV_AT(REALclassDefinition, delegateCount, 208); ZKV_AT(REALclassDefinition, enums, 216);
ZKV_AT(REALclassDefinition, enumCount, 224);

ZKV_SIZE(REALmoduleDefinition, 216, 8);
ZKV_AT(REALmoduleDefinition, version, 0); ZKV_AT(REALmoduleDefinition, name, 8);
ZKV_AT(REALmoduleDefinition, methods, 16); ZKV_AT(REALmoduleDefinition, methodCount, 24);
ZKV_AT(REALmoduleDefinition, constants, 32); ZKV_AT(REALmoduleDefinition, constantCount, 40);
ZKV_AT(REALmoduleDefinition, properties, 48); ZKV_AT(REALmoduleDefinition, propertyCount, 56);
ZKV_AT(REALmoduleDefinition, structures, 64); ZKV_AT(REALmoduleDefinition, structureCount, 72);
ZKV_AT(REALmoduleDefinition, enums, 80); ZKV_AT(REALmoduleDefinition, enumCount, 88);
ZKV_AT(REALmoduleDefinition, attributes, 96); ZKV_AT(REALmoduleDefinition, attributeCount, 104);
ZKV_AT(REALmoduleDefinition, delegates, 112); ZKV_AT(REALmoduleDefinition, delegateCount, 120);
ZKV_AT(REALmoduleDefinition, classes, 128); ZKV_AT(REALmoduleDefinition, classesCount, 136);
ZKV_AT(REALmoduleDefinition, interfaces, 144); ZKV_AT(REALmoduleDefinition, interfaceCount, 152);
ZKV_AT(REALmoduleDefinition, modules, 160); ZKV_AT(REALmoduleDefinition, moduleCount, 168);
ZKV_AT(REALmoduleDefinition, controls, 176); ZKV_AT(REALmoduleDefinition, controlCount, 184);
ZKV_AT(REALmoduleDefinition, flags, 192); ZKV_AT(REALmoduleDefinition, mobileControls, 200);
ZKV_AT(REALmoduleDefinition, mobileControlCount, 208);

ZKV_SIZE(REALcontrolBehaviour, 256, 8);
ZKV_AT(REALcontrolBehaviour, constructorFunction, 0); ZKV_AT(REALcontrolBehaviour, destructorFunction, 8);
ZKV_AT(REALcontrolBehaviour, redrawFunction, 16); ZKV_AT(REALcontrolBehaviour, clickFunction, 24);
ZKV_AT(REALcontrolBehaviour, stateChangedFunction, 152); ZKV_AT(REALcontrolBehaviour, controlHandleGetter, 168);
ZKV_AT(REALcontrolBehaviour, redrawWithRectsFunction, 216); ZKV_AT(REALcontrolBehaviour, unfilteredKeyDownFunction, 224);
ZKV_AT(REALcontrolBehaviour, scaleFactorChangedFunction, 232); ZKV_AT(REALcontrolBehaviour, reserved3, 248);
ZKV_AT(REALcontrolBehaviour, mouseDragFunction, 32); ZKV_AT(REALcontrolBehaviour, mouseUpFunction, 40);
ZKV_AT(REALcontrolBehaviour, gainedFocusFunction, 48); ZKV_AT(REALcontrolBehaviour, lostFocusFunction, 56);
ZKV_AT(REALcontrolBehaviour, keyDownFunction, 64); ZKV_AT(REALcontrolBehaviour, openFunction, 72);
ZKV_AT(REALcontrolBehaviour, closeFunction, 80); ZKV_AT(REALcontrolBehaviour, backgroundIdleFunction, 88);
ZKV_AT(REALcontrolBehaviour, drawOffscreenFunction, 96); ZKV_AT(REALcontrolBehaviour, setSpecialBackground, 104);
ZKV_AT(REALcontrolBehaviour, constantChanging, 112); ZKV_AT(REALcontrolBehaviour, droppedNewInstance, 120);
ZKV_AT(REALcontrolBehaviour, mouseEnterFunction, 128); ZKV_AT(REALcontrolBehaviour, mouseExitFunction, 136);
ZKV_AT(REALcontrolBehaviour, mouseMoveFunction, 144); ZKV_AT(REALcontrolBehaviour, actionEventFunction, 160);
ZKV_AT(REALcontrolBehaviour, mouseWheelFunction, 176); ZKV_AT(REALcontrolBehaviour, enableMenuItemsFunction, 184);
ZKV_AT(REALcontrolBehaviour, menuItemActionFunction, 192); ZKV_AT(REALcontrolBehaviour, controlAcceptFocus, 200);
ZKV_AT(REALcontrolBehaviour, keyUpFunction, 208); ZKV_AT(REALcontrolBehaviour, reserved2, 240);

ZKV_SIZE(REALmobileControlBehaviour, 136, 8);
ZKV_AT(REALmobileControlBehaviour, constructorFunction, 0); ZKV_AT(REALmobileControlBehaviour, destructorFunction, 8);
ZKV_AT(REALmobileControlBehaviour, controlHandleGetter, 16); ZKV_AT(REALmobileControlBehaviour, redrawFunction, 24);
ZKV_AT(REALmobileControlBehaviour, pointerDownFunction, 32); ZKV_AT(REALmobileControlBehaviour, pointerDragFunction, 48);
ZKV_AT(REALmobileControlBehaviour, reserved1, 56); ZKV_AT(REALmobileControlBehaviour, reserved10, 128);
ZKV_AT(REALmobileControlBehaviour, pointerUpFunction, 40); ZKV_AT(REALmobileControlBehaviour, reserved5, 88);

#define ZKV_CONTROL_LAYOUT(Record)                                                                                 \
  ZKV_SIZE(Record, 232, 8);                                                                                        \
  ZKV_AT(Record, version, 0); ZKV_AT(Record, name, 8); ZKV_AT(Record, dataSize, 16); ZKV_AT(Record, flags, 24);    \
  ZKV_AT(Record, toolbarPICT, 28); ZKV_AT(Record, toolbarDownPICT, 32); ZKV_AT(Record, defaultWidth, 36);          \
  ZKV_AT(Record, defaultHeight, 40); ZKV_AT(Record, properties, 48); ZKV_AT(Record, propertyCount, 56);            \
  ZKV_AT(Record, methods, 64); ZKV_AT(Record, methodCount, 72); ZKV_AT(Record, events, 80);                        \
  ZKV_AT(Record, eventCount, 88); ZKV_AT(Record, behaviour, 96); ZKV_AT(Record, forSystemUse, 104);                \
  ZKV_AT(Record, eventInstances, 112); ZKV_AT(Record, eventInstanceCount, 120); ZKV_AT(Record, interfaces, 128);   \
  ZKV_AT(Record, attributes, 136); ZKV_AT(Record, attributeCount, 144); ZKV_AT(Record, constants, 152);            \
  ZKV_AT(Record, constantCount, 160); ZKV_AT(Record, sharedProperties, 168);                                       \
  ZKV_AT(Record, sharedPropertyCount, 176); ZKV_AT(Record, sharedMethods, 184);                                    \
  ZKV_AT(Record, sharedMethodCount, 192); ZKV_AT(Record, delegates, 200); ZKV_AT(Record, delegateCount, 208);      \
  ZKV_AT(Record, enums, 216); ZKV_AT(Record, enumCount, 224)
ZKV_CONTROL_LAYOUT(REALcontrol);
ZKV_CONTROL_LAYOUT(REALmobileControl);
#undef ZKV_CONTROL_LAYOUT

ZKV_SIZE(REALdbEngineDefinition, 216, 8);
ZKV_AT(REALdbEngineDefinition, version, 0); ZKV_AT(REALdbEngineDefinition, forSystemUse, 4);
ZKV_AT(REALdbEngineDefinition, flags1, 5); ZKV_AT(REALdbEngineDefinition, flags2, 6);
ZKV_AT(REALdbEngineDefinition, flags3, 7); ZKV_AT(REALdbEngineDefinition, closeDatabase, 8);
ZKV_AT(REALdbEngineDefinition, getTableSchemaCursor, 16); ZKV_AT(REALdbEngineDefinition, SelectSQL, 64);
ZKV_AT(REALdbEngineDefinition, getLastErrorCode, 96); ZKV_AT(REALdbEngineDefinition, getSupportedTypes, 136);
ZKV_AT(REALdbEngineDefinition, alterColumnConstraint, 184); ZKV_AT(REALdbEngineDefinition, PrepareStatement, 192);
ZKV_AT(REALdbEngineDefinition, ExecuteSQL, 200); ZKV_AT(REALdbEngineDefinition, unused4, 208);
ZKV_AT(REALdbEngineDefinition, getFieldSchemaCursor, 24); ZKV_AT(REALdbEngineDefinition, directSQLSelect, 32);
ZKV_AT(REALdbEngineDefinition, directSQLExecute, 40); ZKV_AT(REALdbEngineDefinition, createTable, 48);
ZKV_AT(REALdbEngineDefinition, addTableRecord, 56); ZKV_AT(REALdbEngineDefinition, updateFields, 72);
ZKV_AT(REALdbEngineDefinition, addTableColumn, 80); ZKV_AT(REALdbEngineDefinition, getDatabaseIndexes, 88);
ZKV_AT(REALdbEngineDefinition, getLastErrorString, 104); ZKV_AT(REALdbEngineDefinition, commit, 112);
ZKV_AT(REALdbEngineDefinition, rollback, 120); ZKV_AT(REALdbEngineDefinition, BeginTransaction, 128);
ZKV_AT(REALdbEngineDefinition, dropTable, 144); ZKV_AT(REALdbEngineDefinition, dropColumn, 152);
ZKV_AT(REALdbEngineDefinition, alterTableName, 160); ZKV_AT(REALdbEngineDefinition, alterColumnName, 168);
ZKV_AT(REALdbEngineDefinition, alterColumnType, 176);

ZKV_SIZE(REALdbCursorDefinition, 168, 8);
ZKV_AT(REALdbCursorDefinition, version, 0); ZKV_AT(REALdbCursorDefinition, forSystemUse, 8);
ZKV_AT(REALdbCursorDefinition, closeCursor, 16); ZKV_AT(REALdbCursorDefinition, cursorColumnCount, 24);
ZKV_AT(REALdbCursorDefinition, cursorColumnValue, 48); ZKV_AT(REALdbCursorDefinition, cursorNextRow, 64);
ZKV_AT(REALdbCursorDefinition, cursorUpdate, 96); ZKV_AT(REALdbCursorDefinition, cursorColumnType, 136);
ZKV_AT(REALdbCursorDefinition, CursorIsBOF, 144); ZKV_AT(REALdbCursorDefinition, CursorIsEOF, 152);
ZKV_AT(REALdbCursorDefinition, dummy10, 160);
ZKV_AT(REALdbCursorDefinition, cursorColumnName, 32); ZKV_AT(REALdbCursorDefinition, cursorRowCount, 40);
ZKV_AT(REALdbCursorDefinition, cursorReleaseValue, 56); ZKV_AT(REALdbCursorDefinition, cursorDelete, 72);
ZKV_AT(REALdbCursorDefinition, cursorDeleteAll, 80); ZKV_AT(REALdbCursorDefinition, cursorFieldKey, 88);
ZKV_AT(REALdbCursorDefinition, cursorEdit, 104); ZKV_AT(REALdbCursorDefinition, cursorPrevRow, 112);
ZKV_AT(REALdbCursorDefinition, cursorFirstRow, 120); ZKV_AT(REALdbCursorDefinition, cursorLastRow, 128);

ZKV_SIZE(REALnewColumn, 40, 8);
ZKV_AT(REALnewColumn, nextColumn, 0); ZKV_AT(REALnewColumn, columnName, 8); ZKV_AT(REALnewColumn, columnType, 16);
ZKV_AT(REALnewColumn, bAllowNULL, 24); ZKV_AT(REALnewColumn, columnTypeString, 32);

ZKV_SIZE(REALcolumnValue, 32, 8);
ZKV_AT(REALcolumnValue, nextColumn, 0); ZKV_AT(REALcolumnValue, columnName, 8);
ZKV_AT(REALcolumnValue, columnValue, 16); ZKV_AT(REALcolumnValue, columnType, 24);

ZKV_SIZE(REALfieldUpdate, 48, 8);
ZKV_AT(REALfieldUpdate, next, 0); ZKV_AT(REALfieldUpdate, tableField, 8); ZKV_AT(REALfieldUpdate, tableFieldLen, 16);
ZKV_AT(REALfieldUpdate, recordKey, 24); ZKV_AT(REALfieldUpdate, recordKeyLen, 32); ZKV_AT(REALfieldUpdate, value, 40);

ZKV_SIZE(REALcursorUpdate, 32, 8);
ZKV_AT(REALcursorUpdate, next, 0); ZKV_AT(REALcursorUpdate, fieldIndex, 8); ZKV_AT(REALcursorUpdate, columnValue, 16);
ZKV_AT(REALcursorUpdate, type, 24);

ZKV_SIZE(REALcolumnConstraints, 40, 8);
ZKV_AT(REALcolumnConstraints, left, 0); ZKV_AT(REALcolumnConstraints, right, 8);
ZKV_AT(REALcolumnConstraints, columnOperation, 16); ZKV_AT(REALcolumnConstraints, columnComparison, 20);
ZKV_AT(REALcolumnConstraints, column, 24); ZKV_AT(REALcolumnConstraints, value, 32);

ZKV_SIZE(REALgetColumn, 16, 8);
ZKV_AT(REALgetColumn, next, 0); ZKV_AT(REALgetColumn, column, 8);

ZKV_SIZE(REALdbTableDefinition, 32, 8);
ZKV_AT(REALdbTableDefinition, version, 0); ZKV_AT(REALdbTableDefinition, forSystemUse, 8);
ZKV_AT(REALdbTableDefinition, closeTable, 16); ZKV_AT(REALdbTableDefinition, tableCursor, 24);

ZKV_SIZE(REALDatabaseConnectionDefinition, 48, 8);
ZKV_AT(REALDatabaseConnectionDefinition, mVersion, 0); ZKV_AT(REALDatabaseConnectionDefinition, mConnectionType, 8);
ZKV_AT(REALDatabaseConnectionDefinition, mDBEngine, 16); ZKV_AT(REALDatabaseConnectionDefinition, Connect, 24);
ZKV_AT(REALDatabaseConnectionDefinition, Disconnect, 32); ZKV_AT(REALDatabaseConnectionDefinition, GetLastError, 40);

ZKV_SIZE(dbDate, 6, 2);
ZKV_AT(dbDate, year, 0); ZKV_AT(dbDate, month, 2); ZKV_AT(dbDate, day, 4);
ZKV_SIZE(dbTime, 6, 2);
ZKV_AT(dbTime, hour, 0); ZKV_AT(dbTime, minute, 2); ZKV_AT(dbTime, second, 4);
ZKV_SIZE(dbTimeStamp, 12, 2);
ZKV_AT(dbTimeStamp, year, 0); ZKV_AT(dbTimeStamp, day, 4); ZKV_AT(dbTimeStamp, hour, 6); ZKV_AT(dbTimeStamp, second, 10);
ZKV_AT(dbTimeStamp, month, 2); ZKV_AT(dbTimeStamp, minute, 8);

ZKV_SIZE(REALstringData, 40, 8);
ZKV_AT(REALstringData, data, 0); ZKV_AT(REALstringData, length, 8); ZKV_AT(REALstringData, encoding, 16);
ZKV_AT(REALstringData, private1, 24); ZKV_AT(REALstringData, private2, 32);

ZKV_SIZE(REALtextData, 24, 8);
ZKV_AT(REALtextData, data, 0); ZKV_AT(REALtextData, size, 8); ZKV_AT(REALtextData, encoding, 16);

#undef ZKV_AT
#undef ZKV_SIZE
