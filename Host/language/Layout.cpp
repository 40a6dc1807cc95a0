/*
 * Turns parsed field declarations into byte offsets, and enumeration members into checked integer
 * values. layOut walks the fields in order, asks shapeOf for the size and alignment of one
 * element, and keeps a running end offset from which the next field is placed. enumValues carries
 * the next implicit value from member to member. Both stop at the first problem, with the optional
 * result left empty and the error text set.
 */
#include "Layout.h"

#include <limits>

namespace host_language {
namespace {

// Divides by the alignment, which must not be 0; layOut tests that first. For n = 5 and alignment
// 4: (5 + 3) / 4 * 4 = 8.
size_t roundUp(size_t n, size_t alignment) { return (n + alignment - 1) / alignment * alignment; }

// The range of an integer type of `width` bytes, as signed or unsigned.
bool fits(int64_t v, bool isUnsigned, uint64_t magnitude, bool negative, size_t width) {
  if (isUnsigned) {
    if (negative && magnitude != 0) return false;
    // Width 8 is answered before the shift, since shifting a 64-bit value by 64 is undefined.
    return width == 8 || magnitude < (uint64_t(1) << (8 * width));
  }
  (void)magnitude;
  if (width == 8) return true;
  int64_t limit = int64_t(1) << (8 * width - 1);
  return v >= -limit && v < limit;
}

}  // namespace

std::optional<Shape> shapeOf(const TypeRef &type, const NamedShape &named, std::string &error) {
  TypeInfo info = describe(type);
  if (info.kind == Kind::Void) {
    error = "no type";
    return std::nullopt;
  }
  if (info.kind == Kind::Named && named)
    if (std::optional<Shape> s = named(type)) return s;
  return Shape{info.width, info.alignment};
}

LayoutResult layOut(const std::vector<FieldDecl> &fields, const NamedShape &named) {
  LayoutResult out;
  StructureLayout l;
  size_t at = 0;
  for (const FieldDecl &f : fields) {
    std::string error;
    std::optional<Shape> s = shapeOf(f.type, named, error);
    if (!s) {
      out.error = "field " + f.name + ": " + error;
      return out;
    }
    // Dividing by count keeps the test itself from wrapping. count must be at least 1, which
    // parseField ensures by storing N + 1.
    if (s->alignment == 0 || s->size > std::numeric_limits<size_t>::max() / 2 / f.count) {
      out.error = "field " + f.name + " is too large";
      return out;
    }
    // After a 1-byte field, one of size and alignment 4 finds at = 1, gets offset 4 and moves at
    // to 8.
    FieldLayout fl{f, roundUp(at, s->alignment), s->size * f.count, s->alignment};
    at = fl.offset + fl.size;
    if (fl.alignment > l.alignment) l.alignment = fl.alignment;
    if (at > (std::numeric_limits<size_t>::max() >> 2)) {
      out.error = "structure too large at field " + f.name;
      return out;
    }
    l.fields.push_back(std::move(fl));
  }
  // Tail padding keeps the next element of an array of this structure aligned: an end of 5 with
  // alignment 4 gives size 8.
  l.size = roundUp(at, l.alignment);
  out.layout = std::move(l);
  return out;
}

EnumResult enumValues(const std::vector<EnumMemberDecl> &members, const std::string &integerTypeName) {
  EnumResult out;
  const TypeInfo *t = integerType(integerTypeName);
  if (!t) {
    out.error = "the type " + integerTypeName + " is no integer type";
    return out;
  }
  bool isUnsigned = t->kind == Kind::Unsigned;
  std::vector<EnumMemberValue> values;
  // The next implicit value, as magnitude and sign, so that counting on from
  // the largest value of a type is seen as overflow rather than wrapping.
  uint64_t magnitude = 0;
  bool negative = false;
  bool exhausted = false;
  for (const EnumMemberDecl &m : members) {
    if (m.value) {
      magnitude = m.value->magnitude;
      negative = m.value->negative;
      exhausted = false;
    } else if (exhausted) {
      out.error = "member " + m.name + " counts past the largest value";
      return out;
    }
    // Magnitude 2^63 is handled apart because its positive value does not fit int64_t and could
    // not be negated.
    int64_t v = negative ? (magnitude == uint64_t(1) << 63 ? std::numeric_limits<int64_t>::min() : -int64_t(magnitude))
                         : int64_t(magnitude);
    bool inRange = negative ? magnitude <= (uint64_t(1) << 63)
                            : (isUnsigned || magnitude <= uint64_t(std::numeric_limits<int64_t>::max()));
    if (!inRange || !fits(v, isUnsigned, magnitude, negative, t->width)) {
      out.error = "member " + m.name + " does not fit " + std::string(t->canonical);
      return out;
    }
    for (const EnumMemberValue &e : values)
      if (sameName(e.name, m.name)) {
        out.error = "member " + m.name + " twice";
        return out;
      }
    values.push_back({m.name, v, isUnsigned});
    // Count on.
    if (negative) {
      // Counting up from a negative value shrinks its magnitude: -2, -1, then 0 with the sign
      // cleared.
      if (--magnitude == 0) negative = false;
    } else if (magnitude == std::numeric_limits<uint64_t>::max()) {
      // Reaching the largest value is no error yet; it becomes one when the next member has no
      // value of its own.
      exhausted = true;
    } else {
      ++magnitude;
    }
  }
  out.members = std::move(values);
  return out;
}

}  // namespace host_language
