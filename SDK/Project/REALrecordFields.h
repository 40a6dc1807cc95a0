// The host's versioned records field by field, from the host contract: for
// each record X(field, offset, size, since), since being the record version
// that introduced the field (0: every version has it). The one list of
// them: REALrecordLayouts.h pins every row against the records as compiled,
// and the stand-in host reads records by it. Offsets and sizes are LP64's.
#pragma once

// Lists each record's fields as rows that call a macro handed in by the includer, so the lists
// make no code and need no record type until they are expanded. Offsets are written out, not
// summed, so padding shows as a gap: in the class record version ends at 4 and name starts at 8.
// The since value belongs to the reader: with a record stamped 10 the host reads attributes (10)
// and leaves delegates and enums (11) alone. Rows follow memory order, not age, which is why
// attributes from 10 stand before the older constants.
#define ZKV_CLASS_RECORD_FIELDS(X) \
  X(version, 0, 4, 0)              \
  X(name, 8, 8, 0)                 \
  X(superName, 16, 8, 0)           \
  X(dataSize, 24, 8, 0)            \
  X(forSystemUse, 32, 8, 0)        \
  X(constructor, 40, 8, 0)         \
  X(destructor, 48, 8, 0)          \
  X(properties, 56, 8, 0)          \
  X(propertyCount, 64, 8, 0)       \
  X(methods, 72, 8, 0)             \
  X(methodCount, 80, 8, 0)         \
  X(events, 88, 8, 0)              \
  X(eventCount, 96, 8, 0)          \
  X(eventInstances, 104, 8, 0)     \
  X(eventInstanceCount, 112, 8, 0) \
  X(interfaces, 120, 8, 0)         \
  X(attributes, 128, 8, 10)        \
  X(attributeCount, 136, 8, 10)    \
  X(constants, 144, 8, 0)          \
  X(constantCount, 152, 8, 0)      \
  X(mFlags, 160, 4, 0)             \
  X(sharedProperties, 168, 8, 0)   \
  X(sharedPropertyCount, 176, 8, 0) \
  X(sharedMethods, 184, 8, 0)      \
  X(sharedMethodCount, 192, 8, 0)  \
  X(delegates, 200, 8, 11)         \
  X(delegateCount, 208, 8, 11)     \
  X(enums, 216, 8, 11)             \
  X(enumCount, 224, 8, 11)

// Desktop controls; the shared members are compiled from 11.
#define ZKV_CONTROL_RECORD_FIELDS(X, shared) \
  X(version, 0, 4, 0)                        \
  X(name, 8, 8, 0)                           \
  X(dataSize, 16, 8, 0)                      \
  X(flags, 24, 4, 0)                         \
  X(toolbarPICT, 28, 4, 0)                   \
  X(toolbarDownPICT, 32, 4, 0)               \
  X(defaultWidth, 36, 4, 0)                  \
  X(defaultHeight, 40, 4, 0)                 \
  X(properties, 48, 8, 0)                    \
  X(propertyCount, 56, 8, 0)                 \
  X(methods, 64, 8, 0)                       \
  X(methodCount, 72, 8, 0)                   \
  X(events, 80, 8, 0)                        \
  X(eventCount, 88, 8, 0)                    \
  X(behaviour, 96, 8, 0)                     \
  X(forSystemUse, 104, 8, 0)                 \
  X(eventInstances, 112, 8, 0)               \
  X(eventInstanceCount, 120, 8, 0)           \
  X(interfaces, 128, 8, 0)                   \
  X(attributes, 136, 8, (shared) ? 10 : 0)   \
  X(attributeCount, 144, 8, (shared) ? 10 : 0) \
  X(constants, 152, 8, 0)                    \
  X(constantCount, 160, 8, 0)                \
  X(sharedProperties, 168, 8, (shared) ? 11 : 0) \
  X(sharedPropertyCount, 176, 8, (shared) ? 11 : 0) \
  X(sharedMethods, 184, 8, (shared) ? 11 : 0) \
  X(sharedMethodCount, 192, 8, (shared) ? 11 : 0) \
  X(delegates, 200, 8, (shared) ? 11 : 0)    \
  X(delegateCount, 208, 8, (shared) ? 11 : 0) \
  X(enums, 216, 8, (shared) ? 11 : 0)        \
  X(enumCount, 224, 8, (shared) ? 11 : 0)

// The later fields were added at the end, so since does not fall from row to row and the older
// offsets stay put; a new field belongs after the last row. RecordVersionFor gives at most 13, so
// a record stamped with its result has flags (14) and the mobile controls (15) unread, though the
// memory is there. Attributes are in every version here, while the class record has them from 10.
#define ZKV_MODULE_RECORD_FIELDS(X) \
  X(version, 0, 4, 0)               \
  X(name, 8, 8, 0)                  \
  X(methods, 16, 8, 0)              \
  X(methodCount, 24, 8, 0)          \
  X(constants, 32, 8, 0)            \
  X(constantCount, 40, 8, 0)        \
  X(properties, 48, 8, 0)           \
  X(propertyCount, 56, 8, 0)        \
  X(structures, 64, 8, 0)           \
  X(structureCount, 72, 8, 0)       \
  X(enums, 80, 8, 0)                \
  X(enumCount, 88, 8, 0)            \
  X(attributes, 96, 8, 0)           \
  X(attributeCount, 104, 8, 0)      \
  X(delegates, 112, 8, 11)          \
  X(delegateCount, 120, 8, 11)      \
  X(classes, 128, 8, 13)            \
  X(classesCount, 136, 8, 13)       \
  X(interfaces, 144, 8, 13)         \
  X(interfaceCount, 152, 8, 13)     \
  X(modules, 160, 8, 13)            \
  X(moduleCount, 168, 8, 13)        \
  X(controls, 176, 8, 13)           \
  X(controlCount, 184, 8, 13)       \
  X(flags, 192, 4, 14)              \
  X(mobileControls, 200, 8, 15)     \
  X(mobileControlCount, 208, 8, 15)

// Every row is there from the first version, but since is still passed so that one macro shape
// with four arguments fits all the lists. The last row ends at 40 + 8 = 48, the record's whole
// size.
#define ZKV_INTERFACE_RECORD_FIELDS(X) \
  X(version, 0, 4, 0)                  \
  X(name, 8, 8, 0)                     \
  X(methods, 16, 8, 0)                 \
  X(methodCount, 24, 8, 0)             \
  X(attributes, 32, 8, 0)              \
  X(attributeCount, 40, 8, 0)

// The four one-byte fields fill bytes 4 to 7 behind version, so the first callback sits at 8
// without padding, and the slots then run in steps of 8 up to unused4 at 208. That last slot is
// unused but counts: without it the record would be 208 bytes instead of 216. The mixed capitals
// are the field names as compiled; offsetof needs them spelled exactly so.
#define ZKV_DBENGINE_RECORD_FIELDS(X) \
  X(version, 0, 4, 0)                 \
  X(forSystemUse, 4, 1, 0)            \
  X(flags1, 5, 1, 0)                  \
  X(flags2, 6, 1, 0)                  \
  X(flags3, 7, 1, 0)                  \
  X(closeDatabase, 8, 8, 0)           \
  X(getTableSchemaCursor, 16, 8, 0)   \
  X(getFieldSchemaCursor, 24, 8, 0)   \
  X(directSQLSelect, 32, 8, 0)        \
  X(directSQLExecute, 40, 8, 0)       \
  X(createTable, 48, 8, 0)            \
  X(addTableRecord, 56, 8, 0)         \
  X(SelectSQL, 64, 8, 0)              \
  X(updateFields, 72, 8, 0)           \
  X(addTableColumn, 80, 8, 0)         \
  X(getDatabaseIndexes, 88, 8, 0)     \
  X(getLastErrorCode, 96, 8, 0)       \
  X(getLastErrorString, 104, 8, 0)    \
  X(commit, 112, 8, 0)                \
  X(rollback, 120, 8, 0)              \
  X(BeginTransaction, 128, 8, 0)      \
  X(getSupportedTypes, 136, 8, 0)     \
  X(dropTable, 144, 8, 0)             \
  X(dropColumn, 152, 8, 0)            \
  X(alterTableName, 160, 8, 0)        \
  X(alterColumnName, 168, 8, 0)       \
  X(alterColumnType, 176, 8, 0)       \
  X(alterColumnConstraint, 184, 8, 0) \
  X(PrepareStatement, 192, 8, 0)      \
  X(ExecuteSQL, 200, 8, 0)            \
  X(unused4, 208, 8, 0)

// Here forSystemUse is a full 8 bytes, where the engine record has one byte, so the callbacks
// start at 16 and not at 8. The filler dummy10 holds the last slot, which brings the size to 160 +
// 8 = 168.
#define ZKV_DBCURSOR_RECORD_FIELDS(X) \
  X(version, 0, 4, 0)                 \
  X(forSystemUse, 8, 8, 0)            \
  X(closeCursor, 16, 8, 0)            \
  X(cursorColumnCount, 24, 8, 0)      \
  X(cursorColumnName, 32, 8, 0)       \
  X(cursorRowCount, 40, 8, 0)         \
  X(cursorColumnValue, 48, 8, 0)      \
  X(cursorReleaseValue, 56, 8, 0)     \
  X(cursorNextRow, 64, 8, 0)          \
  X(cursorDelete, 72, 8, 0)           \
  X(cursorDeleteAll, 80, 8, 0)        \
  X(cursorFieldKey, 88, 8, 0)         \
  X(cursorUpdate, 96, 8, 0)           \
  X(cursorEdit, 104, 8, 0)            \
  X(cursorPrevRow, 112, 8, 0)         \
  X(cursorFirstRow, 120, 8, 0)        \
  X(cursorLastRow, 128, 8, 0)         \
  X(cursorColumnType, 136, 8, 0)      \
  X(CursorIsBOF, 144, 8, 0)           \
  X(CursorIsEOF, 152, 8, 0)           \
  X(dummy10, 160, 8, 0)

// This record has no version field, so the 11 on type cannot be tested against a stamp in the
// record itself. Both 4-byte fields leave a gap: fieldIndex ends at 12 and columnValue starts at
// 16, and type ends at 28 in a record of 32 bytes.
#define ZKV_CURSOR_UPDATE_RECORD_FIELDS(X) \
  X(next, 0, 8, 0)                         \
  X(fieldIndex, 8, 4, 0)                   \
  X(columnValue, 16, 8, 0)                 \
  X(type, 24, 4, 11)
