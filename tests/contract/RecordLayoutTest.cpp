// The host's record layouts, field by field, as the host interface document
// gives them: offsets and sizes written out here by hand, checked against
// the compiled records on each target (x86-64 natively, aarch64 under qemu).
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "REALplugin.h"

namespace {

// One row of the offset table. The two names serve only the failure message; the test itself
// compares the two numbers.
struct Field {
  const char *record;
  const char *field;
  size_t offset;    // compiled
  // Typed in as a literal, never computed from the headers. Taken from offsetof as well, it would
  // follow any change of the record and the test could not fail.
  size_t expected;  // the host's
};

// One row of the size table, with the compiled pair first and the host's pair second, in the order
// S fills them.
struct Size {
  const char *record;
  // Both are needed: two records can have the same size and still differ in alignment, which would
  // move them when they are placed inside another record.
  size_t size, alignment;    // compiled
  size_t expectedSize, expectedAlignment;
};

// Builds a Field in member order. The # operator takes the names as written; within CONTROL_FIELDS
// the record name has already replaced R by then, so a failure says REALcontrol or
// REALmobileControl. A misspelt field does not compile, but a wrong offset does and is left to the
// test.
#define F(Record, field, offset) {#Record, #field, offsetof(Record, field), offset}
// Works for enums and plain integer types as well as records, because sizeof and alignof need no
// fields.
#define S(Record, size, alignment) {#Record, sizeof(Record), alignof(Record), size, alignment}

// Rows follow each record from its start, so the first failure within a record is the place to
// look: a field inserted there moves the ones behind it. The order of neighbours matters too. The
// class, module, interface and control records have attributes before attributeCount, the others
// that list both have the count first, and a swap would leave the size unchanged. Gaps are
// padding: in the control records defaultHeight is at 40 and the next pointer at 48, since a
// pointer must start at a multiple of 8. New fields need a row here, as nothing checks that the
// list is complete.
const Field kFields[] = {
    F(REALattribute, mName, 0), F(REALattribute, mValue, 8),
    F(REALconstant, declaration, 0), F(REALconstant, reserved1, 8), F(REALconstant, mFlags, 16),
    F(REALconstant, attributeCount, 24), F(REALconstant, attributes, 32),
    F(REALmethodDefinition, function, 0), F(REALmethodDefinition, setterFunction, 8),
    F(REALmethodDefinition, declaration, 16), F(REALmethodDefinition, mFlags, 24),
    F(REALmethodDefinition, attributeCount, 32), F(REALmethodDefinition, attributes, 40),
    F(REALproperty, group, 0), F(REALproperty, name, 8), F(REALproperty, type, 16), F(REALproperty, flags, 24),
    F(REALproperty, getter, 32), F(REALproperty, setter, 40), F(REALproperty, param, 48), F(REALproperty, editor, 56),
    F(REALproperty, enumCount, 64), F(REALproperty, enumEntries, 72), F(REALproperty, attributeCount, 80),
    F(REALproperty, attributes, 88),
    F(REALevent, declaration, 0), F(REALevent, forSystemUse, 8), F(REALevent, attributeCount, 16),
    F(REALevent, attributes, 24),
    F(REALeventInstance, name, 0), F(REALeventInstance, implementation, 8),
    F(REALdelegate, declaration, 0), F(REALdelegate, mFlags, 8), F(REALdelegate, attributeCount, 16),
    F(REALdelegate, attributes, 24),
    F(REALstructure, name, 0), F(REALstructure, mFlags, 8), F(REALstructure, fields, 16),
    F(REALstructure, numFields, 24), F(REALstructure, attributeCount, 32), F(REALstructure, attributes, 40),
    F(REALenum, name, 0), F(REALenum, type, 8), F(REALenum, mFlags, 16), F(REALenum, fields, 24),
    F(REALenum, numFields, 32), F(REALenum, attributeCount, 40), F(REALenum, attributes, 48),
    F(REALinterfaceDefinition, version, 0), F(REALinterfaceDefinition, name, 8),
    F(REALinterfaceDefinition, methods, 16), F(REALinterfaceDefinition, methodCount, 24),
    F(REALinterfaceDefinition, attributes, 32), F(REALinterfaceDefinition, attributeCount, 40),
    F(REALclassDefinition, version, 0), F(REALclassDefinition, name, 8), F(REALclassDefinition, superName, 16),
    F(REALclassDefinition, dataSize, 24), F(REALclassDefinition, forSystemUse, 32),
    F(REALclassDefinition, constructor, 40), F(REALclassDefinition, destructor, 48),
    F(REALclassDefinition, properties, 56), F(REALclassDefinition, propertyCount, 64),
    F(REALclassDefinition, methods, 72), F(REALclassDefinition, methodCount, 80), F(REALclassDefinition, events, 88),
    F(REALclassDefinition, eventCount, 96), F(REALclassDefinition, eventInstances, 104),
    F(REALclassDefinition, eventInstanceCount, 112), F(REALclassDefinition, interfaces, 120),
    F(REALclassDefinition, attributes, 128), F(REALclassDefinition, attributeCount, 136),
    F(REALclassDefinition, constants, 144), F(REALclassDefinition, constantCount, 152),
    F(REALclassDefinition, mFlags, 160), F(REALclassDefinition, sharedProperties, 168),
    F(REALclassDefinition, sharedPropertyCount, 176), F(REALclassDefinition, sharedMethods, 184),
    F(REALclassDefinition, sharedMethodCount, 192), F(REALclassDefinition, delegates, 200),
    F(REALclassDefinition, delegateCount, 208), F(REALclassDefinition, enums, 216),
    F(REALclassDefinition, enumCount, 224),
    F(REALmoduleDefinition, version, 0), F(REALmoduleDefinition, name, 8), F(REALmoduleDefinition, methods, 16),
    F(REALmoduleDefinition, methodCount, 24), F(REALmoduleDefinition, constants, 32),
    F(REALmoduleDefinition, constantCount, 40), F(REALmoduleDefinition, properties, 48),
    F(REALmoduleDefinition, propertyCount, 56), F(REALmoduleDefinition, structures, 64),
    F(REALmoduleDefinition, structureCount, 72), F(REALmoduleDefinition, enums, 80),
    F(REALmoduleDefinition, enumCount, 88), F(REALmoduleDefinition, attributes, 96),
    F(REALmoduleDefinition, attributeCount, 104), F(REALmoduleDefinition, delegates, 112),
    F(REALmoduleDefinition, delegateCount, 120), F(REALmoduleDefinition, classes, 128),
    F(REALmoduleDefinition, classesCount, 136), F(REALmoduleDefinition, interfaces, 144),
    F(REALmoduleDefinition, interfaceCount, 152), F(REALmoduleDefinition, modules, 160),
    F(REALmoduleDefinition, moduleCount, 168), F(REALmoduleDefinition, controls, 176),
    F(REALmoduleDefinition, controlCount, 184), F(REALmoduleDefinition, flags, 192),
    F(REALmoduleDefinition, mobileControls, 200), F(REALmoduleDefinition, mobileControlCount, 208),
#define CONTROL_FIELDS(R)                                                                                           \
  F(R, version, 0), F(R, name, 8), F(R, dataSize, 16), F(R, flags, 24), F(R, toolbarPICT, 28),                     \
      F(R, toolbarDownPICT, 32), F(R, defaultWidth, 36), F(R, defaultHeight, 40), F(R, properties, 48),            \
      F(R, propertyCount, 56), F(R, methods, 64), F(R, methodCount, 72), F(R, events, 80), F(R, eventCount, 88),   \
      F(R, behaviour, 96), F(R, forSystemUse, 104), F(R, eventInstances, 112), F(R, eventInstanceCount, 120),      \
      F(R, interfaces, 128), F(R, attributes, 136), F(R, attributeCount, 144), F(R, constants, 152),               \
      F(R, constantCount, 160), F(R, sharedProperties, 168), F(R, sharedPropertyCount, 176),                      \
      F(R, sharedMethods, 184), F(R, sharedMethodCount, 192), F(R, delegates, 200), F(R, delegateCount, 208),      \
      F(R, enums, 216), F(R, enumCount, 224)
    CONTROL_FIELDS(REALcontrol), CONTROL_FIELDS(REALmobileControl),
#undef CONTROL_FIELDS
    F(REALcontrolBehaviour, constructorFunction, 0), F(REALcontrolBehaviour, destructorFunction, 8),
    F(REALcontrolBehaviour, redrawFunction, 16), F(REALcontrolBehaviour, clickFunction, 24),
    F(REALcontrolBehaviour, mouseDragFunction, 32), F(REALcontrolBehaviour, mouseUpFunction, 40),
    F(REALcontrolBehaviour, gainedFocusFunction, 48), F(REALcontrolBehaviour, lostFocusFunction, 56),
    F(REALcontrolBehaviour, keyDownFunction, 64), F(REALcontrolBehaviour, openFunction, 72),
    F(REALcontrolBehaviour, closeFunction, 80), F(REALcontrolBehaviour, backgroundIdleFunction, 88),
    F(REALcontrolBehaviour, drawOffscreenFunction, 96), F(REALcontrolBehaviour, setSpecialBackground, 104),
    F(REALcontrolBehaviour, constantChanging, 112), F(REALcontrolBehaviour, droppedNewInstance, 120),
    F(REALcontrolBehaviour, mouseEnterFunction, 128), F(REALcontrolBehaviour, mouseExitFunction, 136),
    F(REALcontrolBehaviour, mouseMoveFunction, 144), F(REALcontrolBehaviour, stateChangedFunction, 152),
    F(REALcontrolBehaviour, actionEventFunction, 160), F(REALcontrolBehaviour, controlHandleGetter, 168),
    F(REALcontrolBehaviour, mouseWheelFunction, 176), F(REALcontrolBehaviour, enableMenuItemsFunction, 184),
    F(REALcontrolBehaviour, menuItemActionFunction, 192), F(REALcontrolBehaviour, controlAcceptFocus, 200),
    F(REALcontrolBehaviour, keyUpFunction, 208), F(REALcontrolBehaviour, redrawWithRectsFunction, 216),
    F(REALcontrolBehaviour, unfilteredKeyDownFunction, 224), F(REALcontrolBehaviour, scaleFactorChangedFunction, 232),
    F(REALcontrolBehaviour, reserved2, 240), F(REALcontrolBehaviour, reserved3, 248),
    F(REALmobileControlBehaviour, constructorFunction, 0), F(REALmobileControlBehaviour, destructorFunction, 8),
    F(REALmobileControlBehaviour, controlHandleGetter, 16), F(REALmobileControlBehaviour, redrawFunction, 24),
    F(REALmobileControlBehaviour, pointerDownFunction, 32), F(REALmobileControlBehaviour, pointerUpFunction, 40),
    F(REALmobileControlBehaviour, pointerDragFunction, 48), F(REALmobileControlBehaviour, reserved1, 56),
    F(REALmobileControlBehaviour, reserved5, 88), F(REALmobileControlBehaviour, reserved10, 128),
    F(REALdbEngineDefinition, version, 0), F(REALdbEngineDefinition, forSystemUse, 4),
    F(REALdbEngineDefinition, flags1, 5), F(REALdbEngineDefinition, flags2, 6), F(REALdbEngineDefinition, flags3, 7),
    F(REALdbEngineDefinition, closeDatabase, 8), F(REALdbEngineDefinition, getTableSchemaCursor, 16),
    F(REALdbEngineDefinition, getFieldSchemaCursor, 24), F(REALdbEngineDefinition, directSQLSelect, 32),
    F(REALdbEngineDefinition, directSQLExecute, 40), F(REALdbEngineDefinition, createTable, 48),
    F(REALdbEngineDefinition, addTableRecord, 56), F(REALdbEngineDefinition, SelectSQL, 64),
    F(REALdbEngineDefinition, updateFields, 72), F(REALdbEngineDefinition, addTableColumn, 80),
    F(REALdbEngineDefinition, getDatabaseIndexes, 88), F(REALdbEngineDefinition, getLastErrorCode, 96),
    F(REALdbEngineDefinition, getLastErrorString, 104), F(REALdbEngineDefinition, commit, 112),
    F(REALdbEngineDefinition, rollback, 120), F(REALdbEngineDefinition, BeginTransaction, 128),
    F(REALdbEngineDefinition, getSupportedTypes, 136), F(REALdbEngineDefinition, dropTable, 144),
    F(REALdbEngineDefinition, dropColumn, 152), F(REALdbEngineDefinition, alterTableName, 160),
    F(REALdbEngineDefinition, alterColumnName, 168), F(REALdbEngineDefinition, alterColumnType, 176),
    F(REALdbEngineDefinition, alterColumnConstraint, 184), F(REALdbEngineDefinition, PrepareStatement, 192),
    F(REALdbEngineDefinition, ExecuteSQL, 200), F(REALdbEngineDefinition, unused4, 208),
    F(REALdbCursorDefinition, version, 0), F(REALdbCursorDefinition, forSystemUse, 8),
    F(REALdbCursorDefinition, closeCursor, 16), F(REALdbCursorDefinition, cursorColumnCount, 24),
    F(REALdbCursorDefinition, cursorColumnName, 32), F(REALdbCursorDefinition, cursorRowCount, 40),
    F(REALdbCursorDefinition, cursorColumnValue, 48), F(REALdbCursorDefinition, cursorReleaseValue, 56),
    F(REALdbCursorDefinition, cursorNextRow, 64), F(REALdbCursorDefinition, cursorDelete, 72),
    F(REALdbCursorDefinition, cursorDeleteAll, 80), F(REALdbCursorDefinition, cursorFieldKey, 88),
    F(REALdbCursorDefinition, cursorUpdate, 96), F(REALdbCursorDefinition, cursorEdit, 104),
    F(REALdbCursorDefinition, cursorPrevRow, 112), F(REALdbCursorDefinition, cursorFirstRow, 120),
    F(REALdbCursorDefinition, cursorLastRow, 128), F(REALdbCursorDefinition, cursorColumnType, 136),
    F(REALdbCursorDefinition, CursorIsBOF, 144), F(REALdbCursorDefinition, CursorIsEOF, 152),
    F(REALdbCursorDefinition, dummy10, 160),
    F(REALnewColumn, nextColumn, 0), F(REALnewColumn, columnName, 8), F(REALnewColumn, columnType, 16),
    F(REALnewColumn, bAllowNULL, 24), F(REALnewColumn, columnTypeString, 32),
    F(REALcolumnValue, nextColumn, 0), F(REALcolumnValue, columnName, 8), F(REALcolumnValue, columnValue, 16),
    F(REALcolumnValue, columnType, 24),
    F(REALfieldUpdate, next, 0), F(REALfieldUpdate, tableField, 8), F(REALfieldUpdate, tableFieldLen, 16),
    F(REALfieldUpdate, recordKey, 24), F(REALfieldUpdate, recordKeyLen, 32), F(REALfieldUpdate, value, 40),
    F(REALcursorUpdate, next, 0), F(REALcursorUpdate, fieldIndex, 8), F(REALcursorUpdate, columnValue, 16),
    F(REALcursorUpdate, type, 24),
    F(REALcolumnConstraints, left, 0), F(REALcolumnConstraints, right, 8),
    F(REALcolumnConstraints, columnOperation, 16), F(REALcolumnConstraints, columnComparison, 20),
    F(REALcolumnConstraints, column, 24), F(REALcolumnConstraints, value, 32),
    F(REALgetColumn, next, 0), F(REALgetColumn, column, 8),
    F(REALdbTableDefinition, version, 0), F(REALdbTableDefinition, forSystemUse, 8),
    F(REALdbTableDefinition, closeTable, 16), F(REALdbTableDefinition, tableCursor, 24),
    F(REALDatabaseConnectionDefinition, mVersion, 0), F(REALDatabaseConnectionDefinition, mConnectionType, 8),
    F(REALDatabaseConnectionDefinition, mDBEngine, 16), F(REALDatabaseConnectionDefinition, Connect, 24),
    F(REALDatabaseConnectionDefinition, Disconnect, 32), F(REALDatabaseConnectionDefinition, GetLastError, 40),
    F(dbDate, year, 0), F(dbDate, month, 2), F(dbDate, day, 4),
    F(dbTime, hour, 0), F(dbTime, minute, 2), F(dbTime, second, 4),
    F(dbTimeStamp, year, 0), F(dbTimeStamp, month, 2), F(dbTimeStamp, day, 4), F(dbTimeStamp, hour, 6),
    F(dbTimeStamp, minute, 8), F(dbTimeStamp, second, 10),
    F(REALstringData, data, 0), F(REALstringData, length, 8), F(REALstringData, encoding, 16),
    F(REALstringData, private1, 24), F(REALstringData, private2, 32),
    F(REALtextData, data, 0), F(REALtextData, size, 8), F(REALtextData, encoding, 16),
    F(Rect, top, 0), F(Rect, left, 2), F(Rect, bottom, 4), F(Rect, right, 6),
};

// Sizes catch what offsets cannot, such as a field added behind the last one listed. They also set
// the step between the elements of an array: with 48 bytes for REALmethodDefinition, the second
// method starts at 48 and the third at 96. In REALclassDefinition the last field is at 224 and the
// record ends at 232. The records of 16-bit fields have alignment 2 and so no padding at the end:
// three fields make 6 bytes in dbDate, six make 12 in dbTimeStamp. The last four rows are enums
// and basic types, whose width the fields declared with them depend on.
const Size kSizes[] = {
    S(REALattribute, 16, 8), S(REALconstant, 40, 8), S(REALmethodDefinition, 48, 8), S(REALproperty, 96, 8),
    S(REALevent, 32, 8), S(REALeventInstance, 16, 8), S(REALdelegate, 32, 8), S(REALstructure, 48, 8),
    S(REALenum, 56, 8), S(REALinterfaceDefinition, 48, 8), S(REALclassDefinition, 232, 8),
    S(REALmoduleDefinition, 216, 8), S(REALcontrol, 232, 8), S(REALmobileControl, 232, 8),
    S(REALcontrolBehaviour, 256, 8), S(REALmobileControlBehaviour, 136, 8), S(REALdbEngineDefinition, 216, 8),
    S(REALdbCursorDefinition, 168, 8), S(REALnewColumn, 40, 8), S(REALcolumnValue, 32, 8),
    S(REALfieldUpdate, 48, 8), S(REALcursorUpdate, 32, 8), S(REALcolumnConstraints, 40, 8),
    S(REALgetColumn, 16, 8), S(REALdbTableDefinition, 32, 8), S(REALDatabaseConnectionDefinition, 48, 8),
    S(dbDate, 6, 2), S(dbTime, 6, 2), S(dbTimeStamp, 12, 2), S(REALstringData, 40, 8), S(REALtextData, 24, 8),
    S(Rect, 8, 2), S(REALArrayType, 4, 4), S(dbFieldType, 4, 4), S(RBBoolean, 1, 1), S(RBInteger, 8, 8),
};

#undef F
#undef S

// Compares numbers fixed at compile time, so no host is needed, and the result holds only for the
// target this binary was built for.
TEST(RecordLayout, EveryFieldLiesAtTheHostsOffset) {
  // EXPECT_EQ lets the loop go on after a mismatch, so one run lists all the fields that moved,
  // each with its record and name.
  for (const Field &f : kFields) EXPECT_EQ(f.offset, f.expected) << f.record << "." << f.field;
}

// Complements the offsets: a record can have all its listed fields in place and still end too
// early or too late.
TEST(RecordLayout, EveryRecordHasTheHostsSizeAndAlignment) {
  for (const Size &s : kSizes) {
    // Size and alignment print the same record name; the expressions in the failure message tell
    // which of the two is wrong.
    EXPECT_EQ(s.size, s.expectedSize) << s.record;
    EXPECT_EQ(s.alignment, s.expectedAlignment) << s.record;
  }
}

// Fields a host reads only from a record of a later version must not be
// where an older record ends: a record compiled for the older version ends
// exactly before them.
TEST(RecordLayout, VersionedTailsBeginWhereTheOlderRecordsEnd) {
  // The field before it, sharedMethodCount, is at 192 and takes 8 bytes, so the older record ends
  // at 200 without padding. These numbers are in kFields too; repeated here they mark the version
  // limits, so moving a field and its table row together still fails.
  EXPECT_EQ(offsetof(REALclassDefinition, delegates), 200u);  // 9-10: 200 bytes
  // The older control record ends sooner in its field list than the class record does:
  // constantCount at 160 is its last field, and the shared properties and methods already belong
  // to the tail.
  EXPECT_EQ(offsetof(REALcontrol, sharedProperties), 168u);   // 9-10: 168 bytes
  // The older record ends with attributeCount, at 104.
  EXPECT_EQ(offsetof(REALmoduleDefinition, delegates), 112u); // 9-10: 112 bytes
  // The next step adds only the delegates pointer and its count, 16 bytes from 112 to 128.
  EXPECT_EQ(offsetof(REALmoduleDefinition, classes), 128u);   // 11-12: 128 bytes
  // Classes, interfaces, modules and controls, each a pointer with a count, fill the 64 bytes from
  // 128 to 192.
  EXPECT_EQ(offsetof(REALmoduleDefinition, flags), 192u);     // 13: 192 bytes
  // This step is flags alone, which together with any padding takes the 8 bytes from 192 to 200.
  EXPECT_EQ(offsetof(REALmoduleDefinition, mobileControls), 200u);  // 14: 200 bytes
  // The older record is next, fieldIndex and columnValue, 8 bytes apart; type was added behind
  // them and brings the record to 32 bytes.
  EXPECT_EQ(offsetof(REALcursorUpdate, type), 24u);           // 9-10: 24 bytes
}

// These values are compiled into the plugin, and a wrong one would leave every offset and size
// above as it is, so they are checked on their own.
TEST(RecordLayout, ConstantsAreTheHosts) {
  // The u suffix matches the unsigned constant, so that googletest does not compare signed with
  // unsigned; the type codes below are compared as signed numbers.
  EXPECT_EQ(kCurrentREALControlVersion, 15u);
  EXPECT_EQ(kTypeSInt64, 11);
  EXPECT_EQ(kTypeBoolean, 16);
  EXPECT_EQ(kTypeText, 17);
  // This flag and the private scope below are single bits, 12 and 7, so the two can be combined in
  // one flags word without touching each other.
  EXPECT_EQ(REALdesktopControl, 0x1000u);
  EXPECT_EQ(REALScopePrivate, 0x80u);
  EXPECT_EQ(kREALTextEncodingUTF32LE, 0x1C000100u);
  // The standard accessors are markers with every bit set, not functions to call, so they are
  // compared as integers. intptr_t has the width of a pointer, which makes that pattern -1.
  EXPECT_EQ(reinterpret_cast<intptr_t>(REALstandardGetter), -1);
  // The setter has the same value as the getter; what tells them apart is the field of
  // REALproperty they stand in, getter at 32 or setter at 40.
  EXPECT_EQ(reinterpret_cast<intptr_t>(REALstandardSetter), -1);
}

}  // namespace
