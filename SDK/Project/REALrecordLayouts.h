// The host's record layouts, pinned field by field: a field that moves
// breaks the build, not the host. Offsets and sizes are the host's for LP64
// (x86-64 and aarch64 alike). Holds for the project's REALplugin.h and for
// the SDK's compiled with kCurrentREALControlVersion 15: included by the
// code that hands records to the host.
#pragma once

#include <cstddef>

#include "REALplugin.h"
#include "REALrecordFields.h"

// Compares the compiled records with written offsets and sizes through static assertions, so
// including it adds no code or data to a program. The basic type sizes come first, since the
// numbers below rest on them. Plain records are then checked by rows written here, and the
// versioned ones by expanding the lists of REALrecordFields.h through small adapter macros. The
// helper macros are undefined once used, so the header leaves no names of its own behind.
#define ZKV_AT(Record, field, offset) static_assert(offsetof(Record, field) == offset, #Record "." #field)
// The size catches what offsets miss: a field added behind the last one, or changed padding at the
// end. REALcursorUpdate's last field ends at 28, yet the record must take 32. The second assertion
// has no semicolon, as the place of use writes it.
#define ZKV_SIZE(Record, size, align)                         \
  static_assert(sizeof(Record) == size, #Record " size");     \
  static_assert(alignof(Record) == align, #Record " alignment")

// The test of long tells LP64 from 64-bit Windows, where pointers are 8 bytes but long is 4.
static_assert(sizeof(void *) == 8 && sizeof(long) == 8 && sizeof(int) == 4, "the layouts are LP64's");
// A C++ enum without a fixed type may take another size; GCC and Clang shrink it under
// -fshort-enums, and fields and arguments of that type would no longer match the host's.
static_assert(sizeof(REALArrayType) == 4 && sizeof(dbFieldType) == 4, "host enums are 4 bytes");
// The size of bool is left to the compiler by the language, and rbArray.cpp reads a Boolean
// element in place as one int8_t.
static_assert(sizeof(RBBoolean) == 1 && sizeof(bool) == 1, "Booleans are one byte");

// The order is top, left, bottom, right. Two swapped members would leave the size at 8, so it
// takes the offsets to notice.
ZKV_SIZE(Rect, 8, 2);
ZKV_AT(Rect, top, 0); ZKV_AT(Rect, left, 2); ZKV_AT(Rect, bottom, 4); ZKV_AT(Rect, right, 6);

ZKV_SIZE(REALattribute, 16, 8);
ZKV_AT(REALattribute, mName, 0); ZKV_AT(REALattribute, mValue, 8);

// The small definition records put attributeCount before attributes, the reverse of the class,
// control and module records. An initialiser written in the order of one does not fit the other.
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
// The offsets alone would not show a wider param: it starts at 48 and editor at 56, so an 8-byte
// param would fill the padding and move nothing.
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

// The two pairs differ within this one record: fields comes before numFields, but attributes comes
// after attributeCount.
ZKV_SIZE(REALenum, 56, 8);
ZKV_AT(REALenum, name, 0); ZKV_AT(REALenum, type, 8); ZKV_AT(REALenum, mFlags, 16); ZKV_AT(REALenum, fields, 24);
ZKV_AT(REALenum, numFields, 32); ZKV_AT(REALenum, attributeCount, 40); ZKV_AT(REALenum, attributes, 48);

// The versioned records, every row of their one list: offset and size.
#define ZKV_FIELD(Record, field, offset, size) \
  ZKV_AT(Record, field, offset);                \
  static_assert(sizeof(Record::field) == (size), #Record "." #field " size");
// Each adapter names its record and drops since. The compiled record has all its fields at any
// stamp; the stamp tells the host how far to read and moves nothing.
#define ZKV_CLASS_FIELD(field, offset, size, since) ZKV_FIELD(REALclassDefinition, field, offset, size)
#define ZKV_CONTROL_FIELD(field, offset, size, since) ZKV_FIELD(REALcontrol, field, offset, size)
#define ZKV_MOBILE_FIELD(field, offset, size, since) ZKV_FIELD(REALmobileControl, field, offset, size)
#define ZKV_MODULE_FIELD(field, offset, size, since) ZKV_FIELD(REALmoduleDefinition, field, offset, size)
#define ZKV_INTERFACE_FIELD(field, offset, size, since) ZKV_FIELD(REALinterfaceDefinition, field, offset, size)
#define ZKV_ENGINE_FIELD(field, offset, size, since) ZKV_FIELD(REALdbEngineDefinition, field, offset, size)
#define ZKV_CURSOR_FIELD(field, offset, size, since) ZKV_FIELD(REALdbCursorDefinition, field, offset, size)
#define ZKV_UPDATE_FIELD(field, offset, size, since) ZKV_FIELD(REALcursorUpdate, field, offset, size)
ZKV_SIZE(REALclassDefinition, 232, 8);
// No semicolon follows, because ZKV_FIELD ends its assertions itself. The row X(mFlags, 160, 4, 0)
// becomes one check that mFlags lies at 160 and one that it is 4 bytes wide; the width check would
// catch growth into the padding before 168.
ZKV_CLASS_RECORD_FIELDS(ZKV_CLASS_FIELD)
ZKV_SIZE(REALcontrol, 232, 8);
// The flag changes since alone, which the adapter drops, so true and false check the same offsets.
// The desktop and mobile control records must therefore stay alike field for field.
ZKV_CONTROL_RECORD_FIELDS(ZKV_CONTROL_FIELD, true)
ZKV_SIZE(REALmobileControl, 232, 8);
ZKV_CONTROL_RECORD_FIELDS(ZKV_MOBILE_FIELD, false)
ZKV_SIZE(REALmoduleDefinition, 216, 8);
// The whole 216 bytes are checked, up to the fields of version 15, whatever lower version a record
// is stamped with at run time.
ZKV_MODULE_RECORD_FIELDS(ZKV_MODULE_FIELD)
ZKV_SIZE(REALinterfaceDefinition, 48, 8);
ZKV_INTERFACE_RECORD_FIELDS(ZKV_INTERFACE_FIELD)
ZKV_SIZE(REALdbEngineDefinition, 216, 8);
ZKV_DBENGINE_RECORD_FIELDS(ZKV_ENGINE_FIELD)
ZKV_SIZE(REALdbCursorDefinition, 168, 8);
ZKV_DBCURSOR_RECORD_FIELDS(ZKV_CURSOR_FIELD)
ZKV_SIZE(REALcursorUpdate, 32, 8);
ZKV_CURSOR_UPDATE_RECORD_FIELDS(ZKV_UPDATE_FIELD)
#undef ZKV_CLASS_FIELD
#undef ZKV_CONTROL_FIELD
#undef ZKV_MOBILE_FIELD
#undef ZKV_MODULE_FIELD
#undef ZKV_INTERFACE_FIELD
#undef ZKV_ENGINE_FIELD
#undef ZKV_CURSOR_FIELD
#undef ZKV_UPDATE_FIELD
#undef ZKV_FIELD

ZKV_SIZE(REALcontrolBehaviour, 256, 8);
// These rows are not in offset order, but together they cover all 32 slots from 0 to 248.
// Callbacks of the same signature could trade places and still compile, with the host then calling
// the wrong one.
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
// The reserved slots are pinned at the first, fifth and tenth: 56, 56 + 4 * 8 = 88 and 56 + 9 * 8
// = 128, so a slot added or dropped between them shows. controlHandleGetter is at 16 here and at
// 168 in the desktop record.
ZKV_AT(REALmobileControlBehaviour, constructorFunction, 0); ZKV_AT(REALmobileControlBehaviour, destructorFunction, 8);
ZKV_AT(REALmobileControlBehaviour, controlHandleGetter, 16); ZKV_AT(REALmobileControlBehaviour, redrawFunction, 24);
ZKV_AT(REALmobileControlBehaviour, pointerDownFunction, 32); ZKV_AT(REALmobileControlBehaviour, pointerDragFunction, 48);
ZKV_AT(REALmobileControlBehaviour, reserved1, 56); ZKV_AT(REALmobileControlBehaviour, reserved10, 128);
ZKV_AT(REALmobileControlBehaviour, pointerUpFunction, 40); ZKV_AT(REALmobileControlBehaviour, reserved5, 88);

ZKV_SIZE(REALnewColumn, 40, 8);
ZKV_AT(REALnewColumn, nextColumn, 0); ZKV_AT(REALnewColumn, columnName, 8); ZKV_AT(REALnewColumn, columnType, 16);
ZKV_AT(REALnewColumn, bAllowNULL, 24); ZKV_AT(REALnewColumn, columnTypeString, 32);

ZKV_SIZE(REALcolumnValue, 32, 8);
ZKV_AT(REALcolumnValue, nextColumn, 0); ZKV_AT(REALcolumnValue, columnName, 8);
ZKV_AT(REALcolumnValue, columnValue, 16); ZKV_AT(REALcolumnValue, columnType, 24);

ZKV_SIZE(REALfieldUpdate, 48, 8);
ZKV_AT(REALfieldUpdate, next, 0); ZKV_AT(REALfieldUpdate, tableField, 8); ZKV_AT(REALfieldUpdate, tableFieldLen, 16);
ZKV_AT(REALfieldUpdate, recordKey, 24); ZKV_AT(REALfieldUpdate, recordKeyLen, 32); ZKV_AT(REALfieldUpdate, value, 40);

ZKV_SIZE(REALcolumnConstraints, 40, 8);
ZKV_AT(REALcolumnConstraints, left, 0); ZKV_AT(REALcolumnConstraints, right, 8);
// The operation and the comparison share one 8-byte word, at 16 and 20. If either grew to 8 bytes,
// column and value would move.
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

// With 2-byte alignment the size stays 6 and is not rounded up to 8.
ZKV_SIZE(dbDate, 6, 2);
ZKV_AT(dbDate, year, 0); ZKV_AT(dbDate, month, 2); ZKV_AT(dbDate, day, 4);
ZKV_SIZE(dbTime, 6, 2);
ZKV_AT(dbTime, hour, 0); ZKV_AT(dbTime, minute, 2); ZKV_AT(dbTime, second, 4);
ZKV_SIZE(dbTimeStamp, 12, 2);
// The fields lie as a dbDate followed by a dbTime: 6 + 6 = 12 bytes, with hour at 6.
ZKV_AT(dbTimeStamp, year, 0); ZKV_AT(dbTimeStamp, day, 4); ZKV_AT(dbTimeStamp, hour, 6); ZKV_AT(dbTimeStamp, second, 10);
ZKV_AT(dbTimeStamp, month, 2); ZKV_AT(dbTimeStamp, minute, 8);

ZKV_SIZE(REALstringData, 40, 8);
ZKV_AT(REALstringData, data, 0); ZKV_AT(REALstringData, length, 8); ZKV_AT(REALstringData, encoding, 16);
ZKV_AT(REALstringData, private1, 24); ZKV_AT(REALstringData, private2, 32);

ZKV_SIZE(REALtextData, 24, 8);
// Data, length and encoding sit at 0, 8 and 16 as in REALstringData, but this record ends at 24
// without the two private fields.
ZKV_AT(REALtextData, data, 0); ZKV_AT(REALtextData, size, 8); ZKV_AT(REALtextData, encoding, 16);

#undef ZKV_AT
#undef ZKV_SIZE
