/*
 * Converts structure values between JSON objects and raw bytes by the offsets and sizes of a
 * layout. writeFields and readFields walk the fields and pass each to writeField or readField,
 * which switch on the type's kind and go back with depth + 1 for a nested structure. Fields absent
 * from the JSON keep the bytes already there, so callers hand in a zeroed buffer.
 */
#include "CallStructures.h"

#include <algorithm>

namespace plugin_host {

namespace hl = host_language;
using nlohmann::json;
using K = hl::Kind;

namespace {

// Nested structures deeper than this are left zero.
constexpr int kMaxNesting = 16;

void writeField(char *at, const ValueType &t, const json &value, const Scope &scope, int depth);
json readField(const char *at, const ValueType &t, const Scope &scope, int depth);

}  // namespace

void writeFields(char *base, const StructureModel &s, const json &object, const Scope &scope, int depth) {
  // The outermost structure has depth 0, so depths 0 to 16 are written.
  if (!s.layout || !object.is_object() || depth > kMaxNesting) return;
  for (const hl::FieldLayout &f : s.layout->fields) {
    auto it = object.find(f.field.name);
    if (it == object.end()) continue;
    ValueType t = typeOf(f.field.type, scope);
    if (f.field.isArray) {
      if (!it->is_array()) continue;
      // The field's size covers the whole array: 12 bytes for 3 elements give a step of 4. Surplus
      // JSON items are ignored, missing ones leave their bytes alone.
      size_t step = f.size / f.field.count;
      for (size_t i = 0; i < f.field.count && i < it->size(); ++i)
        writeField(base + f.offset + i * step, t, (*it)[i], scope, depth);
    } else {
      writeField(base + f.offset, t, *it, scope, depth);
    }
  }
}

namespace {

void writeField(char *at, const ValueType &t, const json &value, const Scope &scope, int depth) {
  switch (t.info.kind) {
    case K::Signed:
    case K::Unsigned:
    case K::Color:
    case K::Currency:
    case K::Boolean: {
      uint64_t bits = 0;
      if (value.is_boolean()) bits = value.get<bool>();
      else if (value.is_number_unsigned()) bits = value.get<uint64_t>();
      else if (value.is_number_integer()) bits = uint64_t(value.get<int64_t>());
      // Currency counts ten-thousandths, so 3 is stored as 30000.
      if (t.info.kind == K::Currency) bits *= 10000;
      std::memcpy(at, &bits, t.info.width);
      break;
    }
    case K::Real:
      if (value.is_number()) {
        double d = value.get<double>();
        float f = float(d);
        if (t.info.width == 4) std::memcpy(at, &f, 4);
        else std::memcpy(at, &d, 8);
      }
      break;
    case K::FixedString:
      if (value.is_string()) {
        std::string text = value.get<std::string>();
        // Longer text is cut to the field's width; after shorter text the buffer's zeros remain as
        // padding.
        std::memcpy(at, text.data(), std::min(text.size(), t.info.width));
      }
      break;
    case K::Named:
      if (t.structure) writeFields(at, *t.structure, value, scope, depth + 1);
      break;
    default: break;  // handles in a structure stay nil
  }
}

}  // namespace

json readFields(const char *base, const StructureModel &s, const Scope &scope, int depth) {
  json out = json::object();
  if (!s.layout || depth > kMaxNesting) return out;
  for (const hl::FieldLayout &f : s.layout->fields) {
    ValueType t = typeOf(f.field.type, scope);
    if (f.field.isArray) {
      json items = json::array();
      size_t step = f.size / f.field.count;
      for (size_t i = 0; i < f.field.count; ++i) items.push_back(readField(base + f.offset + i * step, t, scope, depth));
      out[f.field.name] = items;
    } else {
      out[f.field.name] = readField(base + f.offset, t, scope, depth);
    }
  }
  return out;
}

namespace {

json readField(const char *at, const ValueType &t, const Scope &scope, int depth) {
  switch (t.info.kind) {
    case K::FixedString: {
      std::string text(at, t.info.width);
      // Drops the padding from the first zero byte on; text that fills the field has none and is
      // kept whole.
      return text.substr(0, text.find('\0'));
    }
    case K::Named: return t.structure ? readFields(at, *t.structure, scope, depth + 1) : json(nullptr);
    case K::String:
    case K::Text:
    case K::Object:
    case K::Variant:
    case K::Array:
    case K::Pointer: {
      // Handles are only reported as present or nil; what they refer to is not read.
      uint64_t slot = 0;
      std::memcpy(&slot, at, 8);
      return slot ? json("handle") : json(nullptr);
    }
    default: {
      uint64_t slot = 0;
      // Only the field's own width is copied, so bytes of the next field cannot enter the slot.
      std::memcpy(&slot, at, t.info.width);
      return valueOf(slot, t.info, false);
    }
  }
}


}  // namespace

}  // namespace plugin_host
