/*
 * Turns the C record lists of a plug-in's definitions into the model's vectors, in record order.
 * The list readers walk their arrays through each, so a null list gives an empty vector, and copy
 * strings through textOf, so the model owns its texts. Declarations go to the host language's
 * parsers, and a text that cannot be read stays in the model beside its error instead of being
 * dropped. Enumerations have to be read before structures, because structuresOf sizes fields with
 * the enumerations handed to it.
 */
#include "ModelMembers.h"

#include "REALaccessors.h"

namespace plugin_host {

namespace hl = host_language;

// A null pointer leaves the text unset, while an empty C string is kept as a text that is set but
// empty.
RecordText textOf(const char *s) { return s ? RecordText{std::string(s)} : RecordText{}; }

std::vector<Attribute> attributesOf(const REALattribute *a, size_t n) {
  std::vector<Attribute> out;
  each(a, n, [&](const REALattribute &x) {
    out.push_back({textOf(x.mName).orNone(), textOf(x.mValue).orNone()});
  });
  return out;
}

// With both accessors present the getter alone decides between standard and custom. A lone getter
// that is not a standard accessor gives "read-only, custom".
static std::string accessOf(const REALproperty &p) {
  if (!p.getter && !p.setter) return "no access";
  std::string kind = p.getter && p.setter ? "read-write" : p.getter ? "read-only" : "write-only";
  REALproc any = p.getter ? p.getter : p.setter;
  return kind + (IsStandardAccessor(any) ? ", standard" : ", custom");
}

// A missing declaration becomes a failed parse at offset 0, so callers test one Parsed value for
// both cases and absent text is not dereferenced.
static hl::Parsed<hl::Signature> signatureOf(const RecordText &t) {
  if (!t.present()) return {std::nullopt, {0, "no declaration"}};
  return hl::parseSignature(*t.text);
}

std::vector<MethodModel> methodsOf(const REALmethodDefinition *m, size_t n) {
  std::vector<MethodModel> out;
  each(m, n, [&](const REALmethodDefinition &x) {
    MethodModel mm;
    // This points into the plug-in's own array, so the records must outlive the model; later calls
    // take the function address from here.
    mm.record = &x;
    mm.declaration = textOf(x.declaration);
    mm.flags = x.mFlags;
    mm.hasFunction = x.function != nullptr;
    mm.hasSetter = x.setterFunction != nullptr;
    mm.attributes = attributesOf(x.attributes, x.attributeCount);
    mm.signature = signatureOf(mm.declaration);
    out.push_back(std::move(mm));
  });
  return out;
}

// A standard accessor's field must lie inside the instance data.
static std::optional<std::string> outsideData(const PropertyModel &p, std::optional<size_t> dataSize) {
  // Only a standard accessor is checked against the data, and without a data size there is no
  // limit to compare with.
  if (!(p.standardGetter || p.standardSetter) || !dataSize) return std::nullopt;
  // A property whose declaration could not be read is checked as if it were 8 bytes wide.
  size_t width = p.declaration ? hl::describe(p.declaration->type).width : 8;
  // The sign is tested before the cast, because a negative offset would turn into a huge number
  // and adding the width could wrap it to a small one. With a data size of 16 and a width of 8,
  // offset 8 ends at 16 and passes, while offset 12 ends at 20 and is reported.
  if (p.offset >= 0 && uint64_t(p.offset) + width <= *dataSize) return std::nullopt;
  return "standard-accessor offset " + std::to_string(p.offset) + " with width " + std::to_string(width) +
         " lies outside the data size " + std::to_string(*dataSize);
}

std::vector<PropertyModel> propertiesOf(const REALproperty *p, size_t n, std::optional<size_t> dataSize) {
  std::vector<PropertyModel> out;
  each(p, n, [&](const REALproperty &x) {
    PropertyModel pm;
    pm.record = &x;
    pm.name = textOf(x.name);
    pm.type = textOf(x.type);
    pm.group = textOf(x.group);
    pm.flags = x.flags;
    pm.offset = x.param;
    pm.standardGetter = IsStandardAccessor(x.getter);
    pm.standardSetter = IsStandardAccessor(x.setter);
    pm.access = accessOf(x);
    pm.attributes = attributesOf(x.attributes, x.attributeCount);
    if (!pm.name.present() || !pm.type.present()) {
      // A record with neither name nor type is reported as "no name".
      pm.declaration = {std::nullopt, {0, pm.name.present() ? "no type" : "no name"}};
    } else {
      // Name and type are read apart, so that a name with a blank cannot
      // pass as "Two Words As Integer" and a type cannot carry a default.
      auto name = hl::parseName(*pm.name.text);
      auto type = hl::parseType(*pm.type.text);
      // The error offset counts within the name or the type text alone, which is why the message
      // says which of the two it belongs to.
      if (!name) pm.declaration = {std::nullopt, {name.error.offset, "in the name: " + name.error.message}};
      else if (!type) pm.declaration = {std::nullopt, {type.error.offset, "in the type: " + type.error.message}};
      else pm.declaration = {hl::PropertyDecl{*name, *type, std::nullopt}, {}};
    }
    // This comes last because it reads the offset, the standard flags and the parsed declaration
    // set above.
    pm.outsideData = outsideData(pm, dataSize);
    out.push_back(std::move(pm));
  });
  return out;
}

std::vector<EventModel> eventsOf(const REALevent *e, size_t n) {
  std::vector<EventModel> out;
  each(e, n, [&](const REALevent &x) {
    EventModel em{textOf(x.declaration), attributesOf(x.attributes, x.attributeCount), {}};
    em.signature = signatureOf(em.declaration);
    out.push_back(std::move(em));
  });
  return out;
}

std::vector<EventInstanceModel> eventInstancesOf(const REALeventInstance *e, size_t n) {
  std::vector<EventInstanceModel> out;
  each(e, n, [&](const REALeventInstance &x) { out.push_back({textOf(x.name), x.implementation != nullptr}); });
  return out;
}

std::vector<ConstantModel> constantsOf(const REALconstant *c, size_t n) {
  std::vector<ConstantModel> out;
  each(c, n, [&](const REALconstant &x) {
    ConstantModel cm{textOf(x.declaration), x.mFlags, attributesOf(x.attributes, x.attributeCount), {}};
    if (cm.declaration.present()) cm.constant = hl::parseConstant(*cm.declaration.text);
    else cm.constant.error = {0, "no declaration"};
    out.push_back(std::move(cm));
  });
  return out;
}

std::vector<DelegateModel> delegatesOf(const REALdelegate *d, size_t n) {
  std::vector<DelegateModel> out;
  each(d, n, [&](const REALdelegate &x) {
    DelegateModel dm{textOf(x.declaration), x.mFlags, attributesOf(x.attributes, x.attributeCount), {}};
    dm.signature = signatureOf(dm.declaration);
    out.push_back(std::move(dm));
  });
  return out;
}

static std::vector<RecordText> textsOf(const char *const *texts, size_t n) {
  std::vector<RecordText> out;
  each(texts, n, [&](const char *t) { out.push_back(textOf(t)); });
  return out;
}

// Each text read by parse: every result kept, the readable ones collected,
// the first failure named in problem.
template <typename T, typename Parse>
static std::vector<T> readEach(const std::vector<RecordText> &texts, Parse parse, const char *what,
                        std::vector<hl::Parsed<T>> &results, std::string &problem) {
  std::vector<T> good;
  for (const RecordText &t : texts) {
    // A null text still gets a result of its own, so results matches texts index for index. The
    // returned list is shorter once a text fails, so callers use it only while problem is empty.
    auto r = t.present() ? parse(*t.text) : hl::Parsed<T>{std::nullopt, {0, "no text"}};
    if (r) good.push_back(*r);
    else if (problem.empty()) problem = std::string(what) + " \"" + t.orNone() + "\" " + r.error.describe();
    results.push_back(std::move(r));
  }
  return good;
}

static EnumModel enumOf(const REALenum &x) {
  EnumModel em;
  em.name = textOf(x.name);
  em.type = textOf(x.type);
  em.flags = x.mFlags;
  em.memberTexts = textsOf(x.fields, x.numFields);
  em.attributes = attributesOf(x.attributes, x.attributeCount);
  std::vector<hl::EnumMemberDecl> members =
      readEach<hl::EnumMemberDecl>(em.memberTexts, hl::parseEnumMember, "member", em.members, em.problem);
  // A partial member list would be given values as though the unread members did not exist, so
  // values are worked out only when every member was read.
  if (em.problem.empty()) {
    hl::EnumResult r = hl::enumValues(members, em.type.text.value_or(""));
    em.values = r.members;
    em.problem = r.error;
  }
  return em;
}

std::vector<EnumModel> enumsOf(const REALenum *e, size_t n) {
  std::vector<EnumModel> out;
  each(e, n, [&](const REALenum &x) { out.push_back(enumOf(x)); });
  return out;
}

// The shape of a structure or enumeration of the same owner, by name (a
// dotted name by its last part); structures laid out before it only, so a
// structure cannot contain itself.
static hl::NamedShape shapesOf(const std::vector<StructureModel> &structures, const std::vector<EnumModel> &enums) {
  // The function holds references to both vectors and is valid only while they live; structuresOf
  // makes a new one for each layout.
  return [&structures, &enums](const hl::TypeRef &t) -> std::optional<hl::Shape> {
    // "Outer.Inner" is looked up as "Inner", and a name without a dot is kept whole.
    std::string last = t.name.substr(t.name.rfind('.') == std::string::npos ? 0 : t.name.rfind('.') + 1);
    // A structure whose layout failed is passed over, and structures are tried before enumerations
    // of the same name.
    for (const StructureModel &s : structures)
      if (s.layout && s.name.present() && hl::sameName(*s.name.text, last))
        return hl::Shape{s.layout->size, s.layout->alignment};
    // An enumeration has the width and alignment of its underlying integer type; without a
    // recognised one it gives no shape.
    for (const EnumModel &e : enums)
      if (e.name.present() && hl::sameName(*e.name.text, last))
        if (const hl::TypeInfo *i = hl::integerType(e.type.text.value_or("")))
          return hl::Shape{i->width, i->alignment};
    return std::nullopt;
  };
}

std::vector<StructureModel> structuresOf(const REALstructure *s, size_t n, const std::vector<EnumModel> &enums) {
  std::vector<StructureModel> out;
  // A count that comes with a null list must not reserve memory.
  out.reserve(n && s ? n : 0);
  each(s, n, [&](const REALstructure &x) {
    StructureModel sm;
    sm.name = textOf(x.name);
    sm.flags = x.mFlags;
    sm.fieldTexts = textsOf(x.fields, x.numFields);
    sm.attributes = attributesOf(x.attributes, x.attributeCount);
    std::vector<hl::FieldDecl> fields = readEach<hl::FieldDecl>(sm.fieldTexts, hl::parseField, "field", sm.fields, sm.problem);
    if (sm.problem.empty()) {
      // At this point out holds only the structures before this one, since sm is pushed after its
      // layout. A field that names a later structure, or its own, is therefore not found there.
      hl::LayoutResult r = hl::layOut(fields, shapesOf(out, enums));
      sm.layout = r.layout;
      sm.problem = r.error;
    }
    out.push_back(std::move(sm));
  });
  return out;
}

// Blanks and tabs around a name are trimmed and empty parts dropped, so "A, ,B " gives "A" and
// "B".
std::vector<std::string> interfaceNames(const char *list) {
  std::vector<std::string> out;
  if (!list) return out;
  std::string s = list;
  size_t start = 0;
  // After a trailing comma start equals the size, which is still a valid position for substr; the
  // empty part it yields is dropped below.
  while (start <= s.size()) {
    size_t comma = s.find(',', start);
    std::string part = s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    size_t b = part.find_first_not_of(" \t"), e = part.find_last_not_of(" \t");
    if (b != std::string::npos) out.push_back(part.substr(b, e - b + 1));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}


}  // namespace plugin_host
