// The one reader of definition records as the plug-in stamped them: a table
// of every record's fields with the record version that introduced each, and
// a view that reads a field only when the record's stamp has it. A field the
// stamp lacks is absent, never bytes past the record: a plug-in compiled
// for version 13 allocates a module record of 192 bytes, and what follows
// it is not the host's to read.
//
// Part of the stand-in host's public face: plugin-host's reports read
// records through it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <type_traits>

#include "REALplugin.h"
#include "REALrecordFields.h"

namespace standin {

// Records with a version field, and the records the host reads besides.
enum class RecordKind {
  Class,          // REALclassDefinition (classes and class extensions)
  Control,        // REALcontrol
  MobileControl,  // REALmobileControl
  Module,         // REALmoduleDefinition
  Interface,      // REALinterfaceDefinition
  DBEngine,       // REALdbEngineDefinition
  DBCursor,       // REALdbCursorDefinition
  CursorUpdate,   // REALcursorUpdate (versioned by the cursor's plug-in)
};

struct RecordField {
  const char *name;
  size_t offset;
  size_t size;
  // The record version that introduced the field; 0: every version has it.
  uint32_t since;
};

// Record versions a record may carry: the SDK's record layouts 1 to 15.
// A stamp outside is no layout any host knows; only the fields every
// version has are read from such a record.
constexpr uint32_t kOldestKnownStamp = 1;
constexpr uint32_t kNewestKnownStamp = 15;
constexpr bool isKnownStamp(uint32_t version) {
  return version >= kOldestKnownStamp && version <= kNewestKnownStamp;
}

namespace records {

#define ZKV_RECORD_FIELD_ROW(field, offset, size, since) RecordField{#field, offset, size, since},
inline constexpr RecordField kClass[] = {ZKV_CLASS_RECORD_FIELDS(ZKV_RECORD_FIELD_ROW)};
inline constexpr RecordField kControl[] = {ZKV_CONTROL_RECORD_FIELDS(ZKV_RECORD_FIELD_ROW, true)};
// A mobile control has one layout whatever its version.
inline constexpr RecordField kMobileControl[] = {ZKV_CONTROL_RECORD_FIELDS(ZKV_RECORD_FIELD_ROW, false)};
inline constexpr RecordField kModule[] = {ZKV_MODULE_RECORD_FIELDS(ZKV_RECORD_FIELD_ROW)};
inline constexpr RecordField kInterface[] = {ZKV_INTERFACE_RECORD_FIELDS(ZKV_RECORD_FIELD_ROW)};
inline constexpr RecordField kDBEngine[] = {ZKV_DBENGINE_RECORD_FIELDS(ZKV_RECORD_FIELD_ROW)};
inline constexpr RecordField kDBCursor[] = {ZKV_DBCURSOR_RECORD_FIELDS(ZKV_RECORD_FIELD_ROW)};
inline constexpr RecordField kCursorUpdate[] = {ZKV_CURSOR_UPDATE_RECORD_FIELDS(ZKV_RECORD_FIELD_ROW)};
#undef ZKV_RECORD_FIELD_ROW

}  // namespace records

constexpr std::span<const RecordField> recordFields(RecordKind kind) {
  switch (kind) {
    case RecordKind::Class: return records::kClass;
    case RecordKind::Control: return records::kControl;
    case RecordKind::MobileControl: return records::kMobileControl;
    case RecordKind::Module: return records::kModule;
    case RecordKind::Interface: return records::kInterface;
    case RecordKind::DBEngine: return records::kDBEngine;
    case RecordKind::DBCursor: return records::kDBCursor;
    case RecordKind::CursorUpdate: return records::kCursorUpdate;
  }
  return {};
}

// True when a record stamped version has the field. Unknown stamps have
// only the fields of every version.
constexpr bool stampHas(const RecordField &f, uint32_t version) {
  return f.since == 0 || (isKnownStamp(version) && version >= f.since);
}

// The bytes a record stamped version has: the end of its last field,
// rounded up to the record's alignment (8), as the SDK's sizeof is.
constexpr size_t recordSize(RecordKind kind, uint32_t version) {
  size_t end = 0;
  for (const RecordField &f : recordFields(kind))
    if (stampHas(f, version) && f.offset + f.size > end) end = f.offset + f.size;
  return (end + 7) / 8 * 8;
}

// The field at offset of a record of that kind; null if none starts there.
constexpr const RecordField *fieldAt(RecordKind kind, size_t offset) {
  for (const RecordField &f : recordFields(kind))
    if (f.offset == offset) return &f;
  return nullptr;
}

// The version of the record that introduced the named field (0: every one).
constexpr uint32_t fieldSince(RecordKind kind, const char *name) {
  for (const RecordField &f : recordFields(kind)) {
    const char *a = f.name;
    const char *b = name;
    while (*a && *a == *b) ++a, ++b;
    if (*a == *b) return f.since;
  }
  return 0;
}

template <typename R>
struct RecordKindOf;
template <> struct RecordKindOf<REALclassDefinition> { static constexpr RecordKind kind = RecordKind::Class; };
template <> struct RecordKindOf<REALcontrol> { static constexpr RecordKind kind = RecordKind::Control; };
template <> struct RecordKindOf<REALmobileControl> { static constexpr RecordKind kind = RecordKind::MobileControl; };
template <> struct RecordKindOf<REALmoduleDefinition> { static constexpr RecordKind kind = RecordKind::Module; };
template <> struct RecordKindOf<REALinterfaceDefinition> { static constexpr RecordKind kind = RecordKind::Interface; };
template <> struct RecordKindOf<REALdbEngineDefinition> { static constexpr RecordKind kind = RecordKind::DBEngine; };
template <> struct RecordKindOf<REALdbCursorDefinition> { static constexpr RecordKind kind = RecordKind::DBCursor; };
template <> struct RecordKindOf<REALcursorUpdate> { static constexpr RecordKind kind = RecordKind::CursorUpdate; };

// A record as stamped: reads the version field and then only the fields
// that version has, each by memcpy of its own bytes.
template <typename R>
class Stamped {
 public:
  static constexpr RecordKind kind = RecordKindOf<R>::kind;

  // The version is the record's first field (a REALcursorUpdate has none:
  // give the version of its cursor's plug-in).
  explicit Stamped(const R *record) : record_(record) {
    static_assert(kind != RecordKind::CursorUpdate, "a cursor update carries no version: pass it");
    if (record_) std::memcpy(&version_, record_, sizeof version_);
  }
  Stamped(const R *record, uint32_t version) : record_(record), version_(version) {}

  const R *record() const { return record_; }
  uint32_t version() const { return version_; }
  bool known() const { return isKnownStamp(version_); }
  // The bytes the host may read.
  size_t size() const { return record_ ? recordSize(kind, version_) : 0; }

  template <typename T, typename B>
  bool has(T B::*field) const {
    const RecordField *f = fieldOf(field);
    return record_ && f && stampHas(*f, version_) && f->offset + sizeof(T) <= size();
  }

  // The field's value, or nothing when the stamp lacks it.
  template <typename T, typename B>
  std::optional<std::remove_cv_t<T>> get(T B::*field) const {
    if (!has(field)) return std::nullopt;
    std::remove_cv_t<T> value;
    std::memcpy(&value, reinterpret_cast<const char *>(record_) + fieldOf(field)->offset, sizeof value);
    return value;
  }

  // The field's value, or absent when the stamp lacks it.
  template <typename T, typename B>
  std::remove_cv_t<T> value(T B::*field, std::remove_cv_t<T> absent = {}) const {
    return get(field).value_or(absent);
  }

 private:
  template <typename T, typename B>
  static const RecordField *fieldOf(T B::*field) {
    static_assert(std::is_base_of_v<B, R>, "a field of another record");
    static_assert(!std::is_reference_v<T>);
    // The member's offset, taken from a zeroed record of the type.
    static const R probe{};
    const B &base = probe;
    const size_t offset = static_cast<size_t>(reinterpret_cast<const char *>(&(base.*field)) -
                                              reinterpret_cast<const char *>(&probe));
    const RecordField *f = fieldAt(kind, offset);
    return f && f->size == sizeof(T) ? f : nullptr;
  }

  const R *record_;
  uint32_t version_ = 0;
};

}  // namespace standin
