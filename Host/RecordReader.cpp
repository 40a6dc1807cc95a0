// The record table checked against the records as compiled (every row at
// its offset with its size: REALrecordLayouts.h), the size of each record by
// version as the host contract gives it, and the versions the SDK header
// names.
#include "RecordReader.h"

#include "REALhostVersions.h"
#include "REALrecordLayouts.h"

namespace standin {
namespace {

// Every field of each record is in the table once: the table's rows add up
// to the record as compiled with the newest layout.
constexpr bool tableCovers(RecordKind kind, size_t compiledSize) {
  return recordSize(kind, kNewestKnownStamp) == compiledSize;
}
static_assert(tableCovers(RecordKind::Class, sizeof(REALclassDefinition)));
static_assert(tableCovers(RecordKind::Control, sizeof(REALcontrol)));
static_assert(tableCovers(RecordKind::MobileControl, sizeof(REALmobileControl)));
static_assert(tableCovers(RecordKind::Module, sizeof(REALmoduleDefinition)));
static_assert(tableCovers(RecordKind::Interface, sizeof(REALinterfaceDefinition)));
static_assert(tableCovers(RecordKind::DBEngine, sizeof(REALdbEngineDefinition)));
static_assert(tableCovers(RecordKind::DBCursor, sizeof(REALdbCursorDefinition)));
static_assert(tableCovers(RecordKind::CursorUpdate, sizeof(REALcursorUpdate)));

// Size of each versioned record by the version it is compiled for.
struct SizeRow {
  RecordKind kind;
  uint32_t fromVersion, toVersion;
  size_t size;
};
constexpr SizeRow kSizes[] = {
    {RecordKind::Class, 1, 10, 200},   {RecordKind::Class, 11, 15, 232},   {RecordKind::Control, 1, 10, 168},
    {RecordKind::Control, 11, 15, 232}, {RecordKind::Module, 1, 10, 112},  {RecordKind::Module, 11, 12, 128},
    {RecordKind::Module, 13, 13, 192},  {RecordKind::Module, 14, 14, 200}, {RecordKind::Module, 15, 15, 216},
    {RecordKind::CursorUpdate, 1, 10, 24}, {RecordKind::CursorUpdate, 11, 15, 32},
    {RecordKind::MobileControl, 1, 15, 232}, {RecordKind::Interface, 1, 15, 48},
    {RecordKind::DBEngine, 1, 15, 216},     {RecordKind::DBCursor, 1, 15, 168},
};
constexpr bool sizesAgree() {
  for (const SizeRow &row : kSizes)
    for (uint32_t v = row.fromVersion; v <= row.toVersion; ++v)
      if (recordSize(row.kind, v) != row.size) return false;
  return true;
}
static_assert(sizesAgree(), "record sizes by version");

// The versions the SDK header gives for the fields it guards.
static_assert(fieldSince(RecordKind::Class, "attributes") == kRecordAttributesSince);
static_assert(fieldSince(RecordKind::Control, "attributes") == kRecordAttributesSince);
static_assert(fieldSince(RecordKind::Class, "delegates") == kRecordDelegatesSince);
static_assert(fieldSince(RecordKind::Class, "enums") == kRecordDelegatesSince);
static_assert(fieldSince(RecordKind::Module, "delegates") == kRecordDelegatesSince);
static_assert(fieldSince(RecordKind::Control, "sharedMethods") == kRecordControlSharedMembersSince);
static_assert(fieldSince(RecordKind::Control, "sharedProperties") == kRecordControlSharedMembersSince);
static_assert(fieldSince(RecordKind::Module, "classes") == kRecordNestedMembersSince);
static_assert(fieldSince(RecordKind::Module, "controls") == kRecordNestedMembersSince);
static_assert(kNewestKnownStamp == kCurrentREALControlVersion);

}  // namespace
}  // namespace standin
