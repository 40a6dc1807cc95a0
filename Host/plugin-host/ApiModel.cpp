/*
 * Turns the records a plug-in registered into an ApiModel that owns its texts and lists, though
 * the record pointers still refer to the plug-in's memory. buildModel() walks the registrations in
 * order and hands each to one Builder, whose methods read a record through its version stamp and
 * pass the lists to the member readers. Modules recurse into their nested items. allOwners()
 * flattens the resulting tree, and Scope uses that to look up structures, enumerations and
 * constants by name.
 */
#include "ApiModel.h"

#include <set>

#include "ApiReport.h"
#include "ModelMembers.h"
#include "RecordReader.h"

namespace plugin_host {
namespace {

namespace hl = host_language;
using What = standin::Registration::What;
using Kind = OwnerModel::Kind;

// Nested modules deeper than this are not followed (a record may point at
// itself).
constexpr int kMaxDepth = 16;

// At the top level outer is empty and the name stands alone; otherwise "Outer" and "Inner" give
// "Outer.Inner".
std::string joinPath(const std::string &outer, const std::string &name) { return outer.empty() ? name : outer + "." + name; }

// Reads one record per call into an OwnerModel. Its only state is the set of modules already
// expanded, so one instance has to serve a whole model for repeated modules to be noticed.
class Builder {
 public:
  OwnerModel classOf(const REALclassDefinition *d, uint32_t version, Kind kind, const std::string &outer) {
    standin::Stamped<REALclassDefinition> s(d, version);
    using R = REALclassDefinition;
    // A null name becomes "(null)" and goes into the path as well, so a nameless class in Outer is
    // "Outer.(null)".
    OwnerModel o = head(kind, d, version, textOf(s.value(&R::name)).orNone(), outer);
    o.flags = s.get(&R::mFlags);
    // superName stays unset for a null pointer, which keeps "no super" distinct from an empty
    // text.
    if (const char *super = s.value(&R::superName)) o.superName = super;
    o.dataSize = s.get(&R::dataSize);
    o.interfaces = interfaceNames(s.value(&R::interfaces));
    // dataSize has to be read before this call: it is what the instance properties' field offsets
    // are measured against. Shared properties have no instance data, so they pass nullopt below.
    o.properties = propertiesOf(s.value(&R::properties), s.value(&R::propertyCount), o.dataSize);
    o.methods = methodsOf(s.value(&R::methods), s.value(&R::methodCount));
    o.events = eventsOf(s.value(&R::events), s.value(&R::eventCount));
    o.eventInstances = eventInstancesOf(s.value(&R::eventInstances), s.value(&R::eventInstanceCount));
    o.constants = constantsOf(s.value(&R::constants), s.value(&R::constantCount));
    o.sharedProperties = propertiesOf(s.value(&R::sharedProperties), s.value(&R::sharedPropertyCount), std::nullopt);
    o.sharedMethods = methodsOf(s.value(&R::sharedMethods), s.value(&R::sharedMethodCount));
    // Set without asking the stamp for classes; controlOf() does ask, because there the shared
    // lists depend on the record version.
    o.hasShared = true;
    // Without this test an old stamp would give an empty list instead of an absent one, and the
    // two mean different things to a reader of the model.
    if (s.has(&R::attributes)) o.attributes = attributesOf(s.value(&R::attributes), s.value(&R::attributeCount));
    o.hasDelegates = s.has(&R::delegates);
    o.delegates = delegatesOf(s.value(&R::delegates), s.value(&R::delegateCount));
    o.hasEnums = s.has(&R::enums);
    o.enums = enumsOf(s.value(&R::enums), s.value(&R::enumCount));
    return o;
  }

  // Serves both REALcontrol and REALmobileControl, so each field named here must exist under the
  // same name in both records. The caller supplies the kind, since the record type alone does not
  // set it.
  template <typename R>
  OwnerModel controlOf(const R *d, uint32_t version, Kind kind, const std::string &outer) {
    standin::Stamped<R> s(d, version);
    OwnerModel o = head(kind, d, version, textOf(s.value(&R::name)).orNone(), outer);
    o.flags = s.get(&R::flags);
    o.dataSize = s.get(&R::dataSize);
    o.defaultWidth = s.get(&R::defaultWidth);
    o.defaultHeight = s.get(&R::defaultHeight);
    o.interfaces = interfaceNames(s.value(&R::interfaces));
    o.properties = propertiesOf(s.value(&R::properties), s.value(&R::propertyCount), o.dataSize);
    o.methods = methodsOf(s.value(&R::methods), s.value(&R::methodCount));
    o.events = eventsOf(s.value(&R::events), s.value(&R::eventCount));
    o.eventInstances = eventInstancesOf(s.value(&R::eventInstances), s.value(&R::eventInstanceCount));
    o.constants = constantsOf(s.value(&R::constants), s.value(&R::constantCount));
    if (s.has(&R::attributes)) o.attributes = attributesOf(s.value(&R::attributes), s.value(&R::attributeCount));
    o.hasShared = s.has(&R::sharedProperties);
    o.sharedProperties = propertiesOf(s.value(&R::sharedProperties), s.value(&R::sharedPropertyCount), std::nullopt);
    o.sharedMethods = methodsOf(s.value(&R::sharedMethods), s.value(&R::sharedMethodCount));
    o.hasDelegates = s.has(&R::delegates);
    o.delegates = delegatesOf(s.value(&R::delegates), s.value(&R::delegateCount));
    o.hasEnums = s.has(&R::enums);
    o.enums = enumsOf(s.value(&R::enums), s.value(&R::enumCount));
    return o;
  }

  // Flags, super name and data size are left unset, so they read as absent rather than zero.
  OwnerModel interfaceOf(const REALinterfaceDefinition *d, uint32_t version, const std::string &outer) {
    standin::Stamped<REALinterfaceDefinition> s(d, version);
    using R = REALinterfaceDefinition;
    OwnerModel o = head(Kind::Interface, d, version, textOf(s.value(&R::name)).orNone(), outer);
    o.methods = methodsOf(s.value(&R::methods), s.value(&R::methodCount));
    o.attributes = attributesOf(s.value(&R::attributes), s.value(&R::attributeCount));
    return o;
  }

  // Reads the module's own members first, then its nested classes, interfaces, modules and
  // controls in that order, which is also their order in nested. depth is 0 for a registered
  // module and grows by one per level.
  OwnerModel moduleOf(const REALmoduleDefinition *d, uint32_t version, const std::string &outer, int depth) {
    standin::Stamped<REALmoduleDefinition> s(d, version);
    using R = REALmoduleDefinition;
    OwnerModel o = head(Kind::Module, d, version, textOf(s.value(&R::name)).orNone(), outer);
    o.flags = s.get(&R::flags);
    o.methods = methodsOf(s.value(&R::methods), s.value(&R::methodCount));
    o.constants = constantsOf(s.value(&R::constants), s.value(&R::constantCount));
    o.properties = propertiesOf(s.value(&R::properties), s.value(&R::propertyCount), std::nullopt);
    o.enums = enumsOf(s.value(&R::enums), s.value(&R::enumCount));
    o.hasEnums = true;
    // Takes the enumerations just read, so enumsOf() has to run first for the structures' fields
    // to refer to them.
    o.structures = structuresOf(s.value(&R::structures), s.value(&R::structureCount), o.enums);
    o.attributes = attributesOf(s.value(&R::attributes), s.value(&R::attributeCount));
    o.hasDelegates = s.has(&R::delegates);
    o.delegates = delegatesOf(s.value(&R::delegates), s.value(&R::delegateCount));
    o.hasNested = s.has(&R::classes);
    o.hasMobile = s.has(&R::mobileControls);
    // Stops recursion in two ways, and the module keeps its own members in both. At depth 16 its
    // nested items are not read, so levels 0 to 15 are expanded. A record met before, whether
    // through a cycle or a second listing, is returned again with nested empty. The depth test
    // comes first, so a module cut off there is not marked visited and can still be expanded if
    // reached by a shorter route.
    if (depth >= kMaxDepth || !visited_.insert(d).second) return o;
    // The nested items take the module's namespace; each record by its own stamp.
    const std::string path = o.path;
    // This list holds pointers, and null entries are skipped rather than modelled.
    each(s.value(&R::classes), s.value(&R::classesCount), [&](const REALclassDefinition *c) {
      if (c) o.nested.push_back(classOf(c, stampOf(c), Kind::Class, path));
    });
    // Here the elements are the records themselves, so there is no null test and the element's
    // address becomes the record pointer.
    each(s.value(&R::interfaces), s.value(&R::interfaceCount), [&](const REALinterfaceDefinition &i) {
      o.nested.push_back(interfaceOf(&i, stampOf(&i), path));
    });
    each(s.value(&R::modules), s.value(&R::moduleCount), [&](const REALmoduleDefinition *m) {
      // The child's path starts from this module's path, and depth + 1 is what makes the limit
      // above take effect.
      if (m) o.nested.push_back(moduleOf(m, stampOf(m), path, depth + 1));
    });
    each(s.value(&R::controls), s.value(&R::controlCount), [&](const REALcontrol *c) {
      if (c) o.nested.push_back(controlOf(c, stampOf(c), Kind::Control, path));
    });
    each(s.value(&R::mobileControls), s.value(&R::mobileControlCount), [&](const REALmobileControl *c) {
      if (c) o.nested.push_back(controlOf(c, stampOf(c), Kind::MobileControl, path));
    });
    return o;
  }

  // Treats the single record as a method list of length one, so name, path and attributes all come
  // from methods[0]. There is no stamp to read, so version stays 0, and m must not be null because
  // its flags are read directly.
  OwnerModel globalOf(const REALmethodDefinition *m) {
    OwnerModel o;
    o.kind = Kind::Global;
    o.record = m;
    o.methods = methodsOf(m, 1);
    o.name = o.methods[0].declaration.orNone();
    o.path = o.name;
    o.flags = m->mFlags;
    o.attributes = o.methods[0].attributes;
    return o;
  }

  OwnerModel engineOf(const REALdbEngineDefinition *d, uint32_t version) {
    standin::Stamped<REALdbEngineDefinition> s(d, version);
    using R = REALdbEngineDefinition;
    // Database records are given no name, so both name and path are empty and the kind is what
    // identifies the entry.
    OwnerModel o = head(Kind::DBEngine, d, version, "", "");
    o.engineFlags = s.get(&R::flags1);
// Relies on the local s, R and o. The field name is turned into text, so handlers lists the
// record's own spellings, only for fields that are set, and in the order written below rather than
// the record's.
#define ZKV_HANDLER(field) \
  if (s.value(&R::field)) o.handlers.push_back(#field);
    ZKV_HANDLER(closeDatabase) ZKV_HANDLER(getTableSchemaCursor) ZKV_HANDLER(getFieldSchemaCursor)
    ZKV_HANDLER(directSQLSelect) ZKV_HANDLER(directSQLExecute) ZKV_HANDLER(createTable) ZKV_HANDLER(addTableRecord)
    ZKV_HANDLER(SelectSQL) ZKV_HANDLER(updateFields) ZKV_HANDLER(addTableColumn) ZKV_HANDLER(getDatabaseIndexes)
    ZKV_HANDLER(getLastErrorCode) ZKV_HANDLER(getLastErrorString) ZKV_HANDLER(commit) ZKV_HANDLER(rollback)
    ZKV_HANDLER(BeginTransaction) ZKV_HANDLER(getSupportedTypes) ZKV_HANDLER(dropTable) ZKV_HANDLER(dropColumn)
    ZKV_HANDLER(alterTableName) ZKV_HANDLER(alterColumnName) ZKV_HANDLER(alterColumnType)
    ZKV_HANDLER(alterColumnConstraint) ZKV_HANDLER(PrepareStatement) ZKV_HANDLER(ExecuteSQL)
#undef ZKV_HANDLER
    return o;
  }

  OwnerModel cursorOf(const REALdbCursorDefinition *d, uint32_t version) {
    standin::Stamped<REALdbCursorDefinition> s(d, version);
    using R = REALdbCursorDefinition;
    OwnerModel o = head(Kind::DBCursor, d, version, "", "");
// Defined again after the #undef above, and undefined again below, so that the short macro does
// not reach past each list.
#define ZKV_HANDLER(field) \
  if (s.value(&R::field)) o.handlers.push_back(#field);
    ZKV_HANDLER(closeCursor) ZKV_HANDLER(cursorColumnCount) ZKV_HANDLER(cursorColumnName) ZKV_HANDLER(cursorRowCount)
    ZKV_HANDLER(cursorColumnValue) ZKV_HANDLER(cursorReleaseValue) ZKV_HANDLER(cursorNextRow)
    ZKV_HANDLER(cursorDelete) ZKV_HANDLER(cursorDeleteAll) ZKV_HANDLER(cursorFieldKey) ZKV_HANDLER(cursorUpdate)
    ZKV_HANDLER(cursorEdit) ZKV_HANDLER(cursorPrevRow) ZKV_HANDLER(cursorFirstRow) ZKV_HANDLER(cursorLastRow)
    ZKV_HANDLER(cursorColumnType) ZKV_HANDLER(CursorIsBOF) ZKV_HANDLER(CursorIsEOF)
#undef ZKV_HANDLER
    return o;
  }

 private:
  // Nested records have no registration to supply a version, so it is taken from the record
  // itself; registered ones use the version the host received.
  template <typename R>
  static uint32_t stampOf(const R *r) {
    return standin::Stamped<R>(r).version();
  }

  // Fills the fields the stamped record kinds have in common. The path is fixed here, so a nested
  // item needs its module's full path as outer, not just the module's name.
  static OwnerModel head(Kind kind, const void *record, uint32_t version, const std::string &name,
                         const std::string &outer) {
    OwnerModel o;
    o.kind = kind;
    o.record = record;
    o.version = version;
    o.name = name;
    o.path = joinPath(outer, name);
    return o;
  }

  // Module records already expanded, by address. It is never cleared, so it spans all
  // registrations of one buildModel() call.
  std::set<const void *> visited_;
};

// Adds the owner before its nested ones, giving for example Outer, Outer.Inner, then the next
// top-level owner. The pointers aim into the nested vectors themselves.
void collect(const OwnerModel &o, std::vector<const OwnerModel *> &out) {
  out.push_back(&o);
  for (const OwnerModel &n : o.nested) collect(n, out);
}

}  // namespace

// Returns a reference either to the stored text, valid as long as this object, or to a static
// string, so neither case copies. An empty text is returned as it is; only a missing one reads
// "(null)".
const std::string &RecordText::orNone() const {
  static const std::string kNone = "(null)";
  return text ? *text : kNone;
}

// Each registration adds one owner in registration order, except a plug-in version, which adds
// none. The cast of the record follows what, so the two must agree.
ApiModel buildModel(const RunReport &report) {
  ApiModel model;
  Builder b;
  for (const standin::Registration &r : report.registrations) {
    uint32_t v = uint32_t(r.versionReceived);
    switch (r.what) {
      case What::Class:
        model.owners.push_back(b.classOf(static_cast<const REALclassDefinition *>(r.record), v, Kind::Class, ""));
        break;
      case What::ClassExtension:
        model.owners.push_back(b.classOf(static_cast<const REALclassDefinition *>(r.record), v, Kind::Extension, ""));
        break;
      case What::Module:
        model.owners.push_back(b.moduleOf(static_cast<const REALmoduleDefinition *>(r.record), v, "", 0));
        break;
      case What::Method: model.owners.push_back(b.globalOf(static_cast<const REALmethodDefinition *>(r.record))); break;
      case What::Interface:
        model.owners.push_back(b.interfaceOf(static_cast<const REALinterfaceDefinition *>(r.record), v, ""));
        break;
      case What::Control:
        model.owners.push_back(b.controlOf(static_cast<const REALcontrol *>(r.record), v, Kind::Control, ""));
        break;
      case What::DBEngine:
        model.owners.push_back(b.engineOf(static_cast<const REALdbEngineDefinition *>(r.record), v));
        break;
      case What::DBCursor:
        model.owners.push_back(b.cursorOf(static_cast<const REALdbCursorDefinition *>(r.record), v));
        break;
      case What::MobileControl:
        model.owners.push_back(
            b.controlOf(static_cast<const REALmobileControl *>(r.record), v, Kind::MobileControl, ""));
        break;
      case What::Structure: {
        OwnerModel o;
        o.kind = Kind::Structure;
        o.record = r.record;
        // A structure registered alone is read as a list of one, with no enumerations to hand on,
        // since no module surrounds it. The name then comes from the single resulting entry.
        o.structures = structuresOf(static_cast<const REALstructure *>(r.record), 1, {});
        o.name = o.path = o.structures[0].name.orNone();
        model.owners.push_back(std::move(o));
        break;
      }
      case What::Enum: {
        OwnerModel o;
        o.kind = Kind::Enum;
        o.record = r.record;
        o.enums = enumsOf(static_cast<const REALenum *>(r.record), 1);
        o.name = o.path = o.enums[0].name.orNone();
        model.owners.push_back(std::move(o));
        break;
      }
      case What::DBTable:
      case What::DatabaseConnection:
      case What::BackgroundTask: {
        OwnerModel o;
        o.kind = Kind::Other;
        o.record = r.record;
        o.version = v;
        // Name comes from the registration because these records are not opened; they are carried
        // as a pointer only.
        o.name = o.path = r.name;
        o.otherKind = r.what == What::DBTable              ? "dbTable"
                      : r.what == What::DatabaseConnection ? "databaseConnection"
                                                           : "backgroundTask";
        model.owners.push_back(std::move(o));
        break;
      }
      case What::PluginVersion: break;
    }
  }
  return model;
}

// The pointers refer into model, so they hold only while it lives and its owner lists are not
// changed.
std::vector<const OwnerModel *> allOwners(const ApiModel &model) {
  std::vector<const OwnerModel *> out;
  for (const OwnerModel &o : model.owners) collect(o, out);
  return out;
}

namespace {

// "Outer.Inner.Shape" gives "Shape", and a name without a dot is returned whole.
std::string lastPart(const std::string &name) {
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

// Only the wanted name is cut to its last part; the listed names are compared whole. The scan
// returns the first match, so with A.Shape and B.Shape registered in that order, asking for
// "B.Shape" finds A's.
template <typename T>
const T *byName(const std::vector<const T *> &list, const std::string &name, std::string (*nameOf)(const T &)) {
  std::string wanted = lastPart(name);
  for (const T *x : list)
    if (hl::sameName(nameOf(*x), wanted)) return x;
  return nullptr;
}

// These use an empty string for a missing name instead of "(null)", so looking up that placeholder
// text does not find a nameless entry.
std::string structureName(const StructureModel &s) { return s.name.text.value_or(""); }
std::string enumName(const EnumModel &e) { return e.name.text.value_or(""); }
// The name exists only inside the parsed declaration, so a constant that did not parse has none to
// offer.
std::string constantName(const ConstantModel &c) { return c.constant ? c.constant->name : ""; }

}  // namespace

// Stores pointers into the model's vectors, so the model must outlive the Scope and stay
// unchanged. Nested owners are included, and the order of allOwners() decides which of two equal
// names wins.
Scope::Scope(const ApiModel &model) {
  for (const OwnerModel *o : allOwners(model)) {
    for (const StructureModel &s : o->structures) structures_.push_back(&s);
    for (const EnumModel &e : o->enums) enums_.push_back(&e);
    for (const ConstantModel &c : o->constants) constants_.push_back(&c);
  }
}

const StructureModel *Scope::structure(const std::string &name) const { return byName(structures_, name, structureName); }
const EnumModel *Scope::enumeration(const std::string &name) const { return byName(enums_, name, enumName); }
const ConstantModel *Scope::constant(const std::string &name) const { return byName(constants_, name, constantName); }

std::string kindName(Kind kind) {
  switch (kind) {
    case Kind::Class: return "class";
    case Kind::Extension: return "class extension";
    case Kind::Module: return "module";
    case Kind::Global: return "global method";
    case Kind::Interface: return "interface";
    case Kind::Control: return "control";
    case Kind::MobileControl: return "mobile control";
    case Kind::DBEngine: return "database engine";
    case Kind::DBCursor: return "database cursor";
    case Kind::Structure: return "structure";
    case Kind::Enum: return "enumeration";
    case Kind::Other: return "entry";
  }
  // Reached only for a value outside the enumerators, which gets the same word as Other.
  return "entry";
}

}  // namespace plugin_host
