/*
 * Turns the registered API of a started plug-in into one Markdown text. markdownReference builds
 * the model from the report, has observe() work out what its members do, and hands both to a
 * Writer that appends to one string stream. Writer works top down: section() prints the heading
 * and facts of an owner, members() the rows of its table, and section() calls itself for nested
 * owners. Observations are asked for by the address of a model element, so the model has to stay
 * unchanged and in place from observe() until the last row is written.
 */
#include "MarkdownReport.h"

#include <sstream>

#include "ApiModel.h"
#include "Escape.h"
#include "ModelJson.h"
#include "Observation.h"
#include "Plural.h"
#include "Gates.h"
#include "REALaccessors.h"
#include "VersionMatrix.h"

namespace plugin_host {
namespace {

namespace hl = host_language;
using Kind = OwnerModel::Kind;

// Joins the attributes with commas and leaves out the equals sign where a value is empty: a with
// value 1 followed by b without one gives "a=1, b". Names and values are escaped here, so callers
// pass the result to row() as it is.
std::string attributes(const std::vector<Attribute> &a) {
  std::string out;
  for (size_t i = 0; i < a.size(); ++i)
    out += (i ? ", " : "") + markdownText(a[i].name) + (a[i].value.empty() ? "" : "=" + markdownText(a[i].value));
  return out;
}

// A note to append to a declaration the reader could not parse, or an empty string when it could.
// Callers print the raw declaration text in front of it, so a parse error never hides the member
// itself.
template <typename T>
std::string unreadable(const hl::Parsed<T> &p) {
  return p ? "" : " *(not readable: " + markdownText(p.error.describe()) + ")*";
}

// Holds references to the stream and the observations and owns neither, so both must outlive it.
class Writer {
 public:
  Writer(std::ostringstream &out, const Observations &seen) : out_(out), seen_(seen) {}

  // Writes one line of the table begun by tableHead(), with the five cells in the order of its
  // columns. The cells go out unchanged: names and declarations must already have been through
  // markdownText or markdownCode. An empty string gives an empty cell, which keeps the later
  // columns aligned.
  void row(const std::string &kind, const std::string &declaration, const std::string &flags, const std::string &attrs,
           const std::string &linux) {
    out_ << "| " << kind << " | " << declaration << " | " << flags << " | " << attrs << " | " << linux << " |\n";
  }

  // Rows have to follow directly, because a blank line ends a Markdown table. That is also why the
  // callers write an extra newline after the last row.
  void tableHead() { out_ << "| Member | Declaration | Flags | Attributes | On Linux |\n|---|---|---|---|---|\n"; }

  void properties(const std::vector<PropertyModel> &list, const char *kind) {
    // The loop must go by reference: the address of p is what the observation is looked up with,
    // and a copy would have a different one. The same holds in methods().
    for (const PropertyModel &p : list)
      row(kind,
          markdownCode(p.name.orNone() + " As " + p.type.orNone()) + " (" + p.access + ")" + unreadable(p.declaration) +
              (p.outsideData ? " *(" + markdownText(*p.outsideData) + ")*" : ""),
          hexFlags(p.flags), attributes(p.attributes), seen_.of(&p));
  }

  void methods(const std::vector<MethodModel> &list, const char *kind) {
    for (const MethodModel &m : list)
      row(kind, markdownCode(m.declaration.orNone()) + (m.hasSetter ? " (with setter)" : "") + unreadable(m.signature),
          hexFlags(m.flags), attributes(m.attributes), seen_.of(&m));
  }

  void members(const OwnerModel &o) {
    // A module's own properties are labelled as shared, since they belong to no instance; the list
    // is otherwise printed like that of a class.
    const bool module = o.kind == Kind::Module;
    properties(o.properties, module ? "shared property" : "property");
    properties(o.sharedProperties, "shared property");
    methods(o.methods, "method");
    methods(o.sharedMethods, "shared method");
    for (const EventModel &e : o.events)
      row("event", markdownCode(e.declaration.orNone()) + unreadable(e.signature), "", attributes(e.attributes), "");
    // Handlers are not looked up in the observations. The last column tells instead that one was
    // registered without an implementation.
    for (const EventInstanceModel &e : o.eventInstances)
      row("event handler", markdownCode(e.name.orNone()), "", "", e.hasImplementation ? "" : "no implementation");
    for (const DelegateModel &d : o.delegates)
      row("delegate", markdownCode(d.declaration.orNone()) + unreadable(d.signature), hexFlags(d.flags),
          attributes(d.attributes), "");
    for (const ConstantModel &c : o.constants)
      row("constant", markdownCode(c.declaration.orNone()) + unreadable(c.constant), "", attributes(c.attributes), "");
    for (const StructureModel &s : o.structures) {
      // Without a layout the reason takes the place of the size and alignment, and the field rows
      // below lose their offsets but are still listed from their declaration texts.
      std::string shape = s.layout ? " (size " + std::to_string(s.layout->size) + ", alignment " +
                                         std::to_string(s.layout->alignment) + ")"
                                   : " *(not laid out: " + markdownText(s.problem) + ")*";
      row("structure", markdownCode(s.name.orNone()) + shape, hexFlags(s.flags), attributes(s.attributes), "");
      // Field rows come right after the row of their structure, as the flat table has no other way
      // to show which structure they belong to. The layout's fields are read with the index of the
      // texts, so the two lists must run in parallel.
      for (size_t i = 0; i < s.fieldTexts.size(); ++i)
        row("field", markdownCode(s.fieldTexts[i].orNone()) +
                         (s.layout ? " (offset " + std::to_string(s.layout->fields[i].offset) + ", size " +
                                         std::to_string(s.layout->fields[i].size) + ")"
                                   : ""),
            "", "", "");
    }
    for (const EnumModel &e : o.enums) {
      // Shows the canonical spelling of the integer type when the lookup finds one, otherwise the
      // type text as registered.
      const hl::TypeInfo *t = hl::integerType(e.type.text.value_or(""));
      row("enumeration",
          markdownCode(e.name.orNone()) + " as " + (t ? std::string(t->canonical) : markdownCode(e.type.orNone())) +
              (e.values ? "" : " *(not readable: " + markdownText(e.problem) + ")*"),
          hexFlags(e.flags), attributes(e.attributes), "");
      for (size_t i = 0; i < e.memberTexts.size(); ++i) {
        std::string value;
        // Values exist for the whole enumeration or not at all. With them a row reads like "Fast =
        // 2", the number coming from bits() for an unsigned member and from value for a signed
        // one; without them the member's raw text is printed. values must be parallel to
        // memberTexts.
        if (e.values) {
          const hl::EnumMemberValue &v = (*e.values)[i];
          value = " = " + (v.isUnsigned ? std::to_string(v.bits()) : std::to_string(v.value));
          row("member", markdownCode(v.name) + value, "", "", "");
        } else {
          row("member", markdownCode(e.memberTexts[i].orNone()), "", "", "");
        }
      }
    }
  }

  bool hasMembers(const OwnerModel &o) {
    return !(o.properties.empty() && o.sharedProperties.empty() && o.methods.empty() && o.sharedMethods.empty() &&
             o.events.empty() && o.eventInstances.empty() && o.delegates.empty() && o.constants.empty() &&
             o.structures.empty() && o.enums.empty());
  }

  // Kinds that break out of the switch go on to the shared table and the nested owners; those that
  // return have either written everything they need or, like Global, write nothing here.
  void section(const OwnerModel &o) {
    std::string name = markdownCode(o.path);
    std::string version = "record version " + std::to_string(o.version);
    // The separator is part of the flags text, so it disappears together with absent flags. A full
    // line reads like "flags 0x1A · record version 3 · implements A, B".
    std::string flags = o.flags ? "flags " + hexFlags(*o.flags) + " · " : "";
    std::string extras;
    if (!o.interfaces.empty()) {
      std::string list;
      for (const std::string &i : o.interfaces) list += (list.empty() ? "" : ", ") + markdownCode(i);
      extras += " · implements " + list;
    }
    if (o.attributes && !o.attributes->empty()) extras += " · attributes: " + attributes(*o.attributes);
    switch (o.kind) {
      case Kind::Class:
        out_ << "### Class " << name << "\n\nSuper class: " << (o.superName ? markdownCode(*o.superName) : "none")
             << " · data size " << o.dataSize.value_or(0) << " · " << flags << version << extras << "\n\n";
        break;
      case Kind::Extension: out_ << "### Class extension of " << name << "\n\n" << flags << version << extras << "\n\n"; break;
      case Kind::Module: out_ << "### Module " << name << "\n\n" << flags << version << extras << "\n\n"; break;
      case Kind::Interface: out_ << "### Interface " << name << "\n\n" << version << extras << "\n\n"; break;
      case Kind::Control:
      case Kind::MobileControl:
        out_ << "### " << (o.kind == Kind::Control ? "Control " : "Mobile control ") << name << "\n\n" << flags
             << version;
        if (o.defaultWidth && o.defaultHeight)
          out_ << " · default size " << *o.defaultWidth << " x " << *o.defaultHeight;
        out_ << extras << "\n\n";
        break;
      // Database records have no member table: their handler names are listed on one line, or
      // "none" when there are none.
      case Kind::DBEngine:
      case Kind::DBCursor: {
        out_ << "### Database " << (o.kind == Kind::DBEngine ? "engine" : "cursor") << "\n\n";
        if (o.engineFlags) out_ << "flags " << hexFlags(*o.engineFlags) << " · ";
        std::string list;
        for (const std::string &h : o.handlers) list += (list.empty() ? "`" : ", `") + h + "`";
        out_ << version << " · handlers: " << (list.empty() ? "none" : list) << "\n\n";
        return;
      }
      // Global methods get no section of their own; markdownReference gathers them in a single
      // table at the end.
      case Kind::Global: return;
      case Kind::Other:
        out_ << "### " << markdownText(o.otherKind) << " " << name << "\n\n" << version << "\n\n";
        return;
      // The owner stands for a single structure or enumeration held in its own list, so members()
      // prints it with the rows a module would use.
      case Kind::Structure:
      case Kind::Enum:
        out_ << "### " << (o.kind == Kind::Structure ? "Structure " : "Enumeration ") << name << "\n\n";
        tableHead();
        members(o);
        out_ << '\n';
        return;
    }
    // Interface methods are declarations without code to call, so the last column stays empty and
    // no observation is asked for.
    if (o.kind == Kind::Interface) {
      tableHead();
      for (const MethodModel &m : o.methods)
        row("method", markdownCode(m.declaration.orNone()) + unreadable(m.signature), hexFlags(m.flags),
            attributes(m.attributes), "");
    } else {
      tableHead();
      members(o);
    }
    out_ << '\n';
    // Nested owners follow their parent at the same heading level. The heading carries the path,
    // which is what tells them apart from top-level ones.
    for (const OwnerModel &n : o.nested) section(n);
  }

 private:
  std::ostringstream &out_;
  const Observations &seen_;
};

}  // namespace

std::string markdownReference(const RunReport &report) {
  ApiModel model = buildModel(report);
  Observations seen = observe(model);
  std::ostringstream out;
  Writer w(out, seen);
  out << "Registered API at host version " << versionLabel(report.hostVersion) << " (record version "
      << report.recordVersion << "), " << counted(model.owners.size(), "entry", "entries")
      << ", as `plugin-host --markdown` reports it.\n\n"
      << kHowObserved << "\n\n";
  // These point into model.owners, which is not changed after this.
  std::vector<const OwnerModel *> globals;
  // Database records after the owners, global methods last, as before.
  for (const OwnerModel &o : model.owners)
    if (o.kind == Kind::Global) globals.push_back(&o);
    else if (o.kind != Kind::DBEngine && o.kind != Kind::DBCursor) w.section(o);
  for (const OwnerModel &o : model.owners)
    if (o.kind == Kind::DBEngine || o.kind == Kind::DBCursor) w.section(o);
  if (!globals.empty()) {
    out << "### Global methods\n\n";
    w.tableHead();
    for (const OwnerModel *o : globals) w.methods(o->methods, "global method");
    out << '\n';
  }
  // Sections end with a blank line, so the text would too. Trimming stops at a single final
  // newline: "|\n\n" becomes "|\n".
  std::string text = out.str();
  while (text.size() > 1 && text[text.size() - 1] == '\n' && text[text.size() - 2] == '\n') text.pop_back();
  return text;
}

}  // namespace plugin_host
