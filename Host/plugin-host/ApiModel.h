// One model of what a plug-in registered, read from its records as stamped
// (RecordReader.h) and with every declaration read by the host language's
// reader. The text, JSON, Markdown and matrix writers render it; nothing
// else in plugin-host reads the records.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "REALplugin.h"
#include "StandinHost.h"
#include "language/Layout.h"
#include "language/Syntax.h"

namespace plugin_host {

struct RunReport;

struct Attribute {
  std::string name;
  std::string value;
};

// A text from a record: what the plug-in wrote, or nothing for a null pointer.
struct RecordText {
  std::optional<std::string> text;
  const std::string &orNone() const;  // "(null)" for a null pointer
  bool present() const { return text.has_value(); }
};

struct MethodModel {
  const REALmethodDefinition *record = nullptr;
  RecordText declaration;
  uint32_t flags = 0;
  bool hasFunction = false;
  bool hasSetter = false;
  std::vector<Attribute> attributes;
  host_language::Parsed<host_language::Signature> signature;
};

struct PropertyModel {
  const REALproperty *record = nullptr;
  RecordText name;
  RecordText type;
  RecordText group;
  uint32_t flags = 0;
  int32_t offset = 0;  // param
  bool standardGetter = false;
  bool standardSetter = false;
  std::string access;  // "read-write, standard"
  std::vector<Attribute> attributes;
  host_language::Parsed<host_language::PropertyDecl> declaration;  // "name As type"
  // Set when a standard accessor's field does not lie inside the data size.
  std::optional<std::string> outsideData;
};

// Events, delegates and constants: a declaration and what the reader made of it.
struct EventModel {
  RecordText declaration;
  std::vector<Attribute> attributes;
  host_language::Parsed<host_language::Signature> signature;
};

struct DelegateModel {
  RecordText declaration;
  uint32_t flags = 0;
  std::vector<Attribute> attributes;
  host_language::Parsed<host_language::Signature> signature;
};

struct ConstantModel {
  RecordText declaration;
  std::optional<uint32_t> flags;
  std::vector<Attribute> attributes;
  host_language::Parsed<host_language::ConstantDecl> constant;
};

struct EventInstanceModel {
  RecordText name;
  bool hasImplementation = false;
};

struct StructureModel {
  RecordText name;
  uint32_t flags = 0;
  std::vector<RecordText> fieldTexts;
  std::vector<host_language::Parsed<host_language::FieldDecl>> fields;
  std::optional<host_language::StructureLayout> layout;
  std::string problem;  // why there is no layout
  std::vector<Attribute> attributes;
};

struct EnumModel {
  RecordText name;
  RecordText type;
  uint32_t flags = 0;
  std::vector<RecordText> memberTexts;
  std::vector<host_language::Parsed<host_language::EnumMemberDecl>> members;
  std::optional<std::vector<host_language::EnumMemberValue>> values;
  std::string problem;
  std::vector<Attribute> attributes;
};

struct OwnerModel {
  enum class Kind {
    Class,
    Extension,
    Module,
    Global,
    Interface,
    Control,
    MobileControl,
    DBEngine,
    DBCursor,
    Structure,  // registered on its own: a global type (structures[0])
    Enum,       // likewise (enums[0])
    Other       // database tables and connections, background tasks: kind and name only
  };
  Kind kind = Kind::Class;
  std::string name;  // the record's name ("(null)" when none); a global method's declaration
  std::string path;  // dotted from the outermost module: "Outer.Inner"
  uint32_t version = 0;
  const void *record = nullptr;
  std::optional<uint32_t> flags;  // absent when the stamp lacks it
  std::optional<std::string> superName;
  std::optional<size_t> dataSize;
  std::optional<uint32_t> defaultWidth, defaultHeight;
  std::vector<std::string> interfaces;  // a class's or control's implemented interfaces
  std::vector<PropertyModel> properties, sharedProperties;
  std::vector<MethodModel> methods, sharedMethods;
  std::vector<EventModel> events;
  std::vector<EventInstanceModel> eventInstances;
  std::vector<ConstantModel> constants;
  std::vector<DelegateModel> delegates;
  std::vector<StructureModel> structures;
  std::vector<EnumModel> enums;
  std::optional<std::vector<Attribute>> attributes;  // absent when the stamp lacks them
  // Which of the record's versioned lists the stamp has (for "no JSON key").
  bool hasDelegates = false, hasEnums = false, hasShared = false, hasNested = false, hasMobile = false;
  std::vector<OwnerModel> nested;  // a module's classes, interfaces, modules, controls, mobile controls
  std::vector<std::string> handlers;  // a database record's handler fields that are set
  std::optional<uint32_t> engineFlags;
  std::string otherKind;  // Other: "dbTable", "databaseConnection", "backgroundTask"
};

struct ApiModel {
  std::vector<OwnerModel> owners;  // in registration order
};

ApiModel buildModel(const RunReport &report);

// The names a declaration's types and values may refer to: the structures,
// enumerations and constants of every owner, by name (ASCII case ignored; a
// dotted name by its last part, the first registered wins).
class Scope {
 public:
  Scope() = default;
  explicit Scope(const ApiModel &model);
  const StructureModel *structure(const std::string &name) const;
  const EnumModel *enumeration(const std::string &name) const;
  const ConstantModel *constant(const std::string &name) const;

 private:
  std::vector<const StructureModel *> structures_;
  std::vector<const EnumModel *> enums_;
  std::vector<const ConstantModel *> constants_;
};

// Every owner, nested ones after their module, depth first.
std::vector<const OwnerModel *> allOwners(const ApiModel &model);

// "class", "class extension", "module", "global method", ...
std::string kindName(OwnerModel::Kind kind);

}  // namespace plugin_host
