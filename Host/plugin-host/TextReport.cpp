/*
 * Renders a run report and its API model as indented plain text. toText writes the sections in a
 * fixed order through one Writer, which collects the lines in a string stream until the finished
 * text is taken at the end. For the registered API it hands each entry to owner, which writes a
 * heading and then the members one level deeper; members calls owner again for nested entries, so
 * nesting in the model becomes indentation. A declaration that could not be parsed stays in the
 * report with the reason beside it.
 */
#include "TextReport.h"

#include <cstdio>
#include <sstream>

#include "Escape.h"
#include "ModelJson.h"
#include "Plural.h"

namespace plugin_host {
namespace {

namespace hl = host_language;
using Kind = OwnerModel::Kind;

// The depth is passed down as an argument and not kept as state, so a method has nothing to
// restore when it returns to a shallower level.
class Writer {
 public:
  // Each level is two spaces: depth 2 puts four before the text. A line break inside s would leave
  // the text after it unindented.
  void line(int depth, const std::string &s) { out_ << std::string(2 * depth, ' ') << s << '\n'; }
  std::string str() const { return out_.str(); }

  void attributes(int depth, const std::vector<Attribute> &a) {
    for (const Attribute &x : a)
      line(depth, "attribute " + printable(x.name) + (x.value.empty() ? "" : " = " + printable(x.value)));
  }

  // Gives a suffix to append: empty when p holds a parsed result, else the parser's error, so that
  // the registered text before it stays visible.
  template <typename T>
  static std::string unreadable(const hl::Parsed<T> &p) {
    return p ? "" : " [not readable: " + p.error.describe() + "]";
  }

  void properties(int depth, const std::vector<PropertyModel> &list, const char *label) {
    for (const PropertyModel &p : list) {
      // The two bracketed notes are independent: a property can have an unreadable declaration and
      // an outsideData text at once.
      line(depth, std::string(label) + " " + printable(p.name.orNone()) + " as " + printable(p.type.orNone()) + " (" +
                      p.access + ", offset " + std::to_string(p.offset) + ", flags " + hexFlags(p.flags) + ")" +
                      unreadable(p.declaration) + (p.outsideData ? " [" + *p.outsideData + "]" : ""));
      attributes(depth + 1, p.attributes);
    }
  }

  void methods(int depth, const std::vector<MethodModel> &list, const char *label) {
    for (const MethodModel &m : list) {
      line(depth, std::string(label) + " " + printable(m.declaration.orNone()) + " (flags " + hexFlags(m.flags) +
                      (m.hasSetter ? ", with setter" : "") + ")" + unreadable(m.signature));
      attributes(depth + 1, m.attributes);
    }
  }

  void structures(int depth, const std::vector<StructureModel> &list) {
    for (const StructureModel &s : list) {
      // The shape ends in a comma and a space so that the flags can follow directly; without a
      // layout it is empty and the brackets hold the flags alone.
      std::string shape = s.layout ? "size " + std::to_string(s.layout->size) + ", alignment " +
                                         std::to_string(s.layout->alignment) + ", "
                                   : "";
      line(depth, "structure " + printable(s.name.orNone()) + " (" + shape + "flags " + hexFlags(s.flags) + ")" +
                      (s.layout ? "" : " [not laid out: " + printable(s.problem) + "]"));
      // The loop runs over fieldTexts and reads layout->fields at the same index, so a layout
      // needs an entry for each field text, in the same order. Without a layout the fields are
      // still listed, with no offset or size.
      for (size_t i = 0; i < s.fieldTexts.size(); ++i) {
        std::string where = s.layout ? " (offset " + std::to_string(s.layout->fields[i].offset) + ", size " +
                                           std::to_string(s.layout->fields[i].size) + ")"
                                     : "";
        line(depth + 1, "field " + printable(s.fieldTexts[i].orNone()) + where);
      }
      attributes(depth + 1, s.attributes);
    }
  }

  void enums(int depth, const std::vector<EnumModel> &list) {
    for (const EnumModel &e : list) {
      // A type that integerType knows is written in its canonical spelling. A missing type is
      // looked up as an empty string, and one that is not found falls back to its own text.
      const hl::TypeInfo *t = hl::integerType(e.type.text.value_or(""));
      line(depth, "enumeration " + printable(e.name.orNone()) + " as " +
                      (t ? std::string(t->canonical) : printable(e.type.orNone())) + " (flags " + hexFlags(e.flags) +
                      ")" + (e.values ? "" : " [not readable: " + printable(e.problem) + "]"));
      for (size_t i = 0; i < e.memberTexts.size(); ++i) {
        if (e.values) {
          // values runs parallel to memberTexts, so index i is the same member in both.
          const hl::EnumMemberValue &v = (*e.values)[i];
          line(depth + 1, "member " + printable(v.name) + " = " +
                              (v.isUnsigned ? std::to_string(v.bits()) : std::to_string(v.value)));
        } else {
          line(depth + 1, "member " + printable(e.memberTexts[i].orNone()));
        }
      }
      attributes(depth + 1, e.attributes);
    }
  }

  // The order of the calls is the order in the report. Nested owners come last, at the depth of
  // the other members, and indent their own members one level further.
  void members(int depth, const OwnerModel &o) {
    if (!o.interfaces.empty()) {
      std::string list;
      for (const std::string &i : o.interfaces) list += (list.empty() ? "" : ", ") + printable(i);
      line(depth, "implements " + list);
    }
    properties(depth, o.properties, o.kind == Kind::Module ? "property" : "property");
    properties(depth, o.sharedProperties, "shared property");
    methods(depth, o.methods, "method");
    methods(depth, o.sharedMethods, "shared method");
    for (const EventModel &e : o.events) {
      line(depth, "event " + printable(e.declaration.orNone()) + unreadable(e.signature));
      attributes(depth + 1, e.attributes);
    }
    for (const EventInstanceModel &e : o.eventInstances)
      line(depth, "event handler " + printable(e.name.orNone()) + (e.hasImplementation ? "" : " (no implementation)"));
    for (const DelegateModel &d : o.delegates) {
      line(depth, "delegate " + printable(d.declaration.orNone()) + " (flags " + hexFlags(d.flags) + ")" +
                      unreadable(d.signature));
      attributes(depth + 1, d.attributes);
    }
    for (const ConstantModel &c : o.constants) {
      line(depth, "constant " + printable(c.declaration.orNone()) + unreadable(c.constant));
      attributes(depth + 1, c.attributes);
    }
    structures(depth, o.structures);
    enums(depth, o.enums);
    if (o.attributes) attributes(depth, *o.attributes);
    for (const OwnerModel &n : o.nested) owner(depth, n);
  }

  // The two kinds returned early get no heading and no extra level, since structures and enums
  // write a line for each entry themselves.
  void owner(int depth, const OwnerModel &o) {
    // A structure or enumeration registered on its own is its own entry.
    if (o.kind == Kind::Structure) return structures(depth, o.structures);
    if (o.kind == Kind::Enum) return enums(depth, o.enums);
    line(depth, heading(o));
    members(depth + 1, o);
  }

  // Optional parts carry their separator at the end, so a case can join them untested: a class
  // with data size 24 and version 3 but no flags gives "data size 24, record version 3".
  static std::string heading(const OwnerModel &o) {
    std::string version = "record version " + std::to_string(o.version);
    std::string flags = o.flags ? "flags " + hexFlags(*o.flags) + ", " : "";
    std::string name = printable(o.path);
    std::string data = o.dataSize ? "data size " + std::to_string(*o.dataSize) + ", " : "";
    switch (o.kind) {
      case Kind::Class:
        return "class " + name + (o.superName ? " inherits " + printable(*o.superName) : "") + " (" + data + flags +
               version + ")";
      case Kind::Extension: return "class extension of " + name + " (" + flags + version + ")";
      case Kind::Module: return "module " + name + " (" + flags + version + ")";
      // The flags come last here, so their trailing comma and space are cut off. With no flags the
      // subtraction wraps to a huge count, which substr limits to the empty string, and the
      // brackets stay empty.
      case Kind::Global: return "global method " + name + " (" + flags.substr(0, flags.size() - 2) + ")";
      case Kind::Interface: return "interface " + name + " (" + version + ")";
      case Kind::Control:
      case Kind::MobileControl: {
        // The default size is written only when both width and height are present.
        std::string size = o.defaultWidth && o.defaultHeight ? ", default size " + std::to_string(*o.defaultWidth) +
                                                                   " x " + std::to_string(*o.defaultHeight)
                                                             : "";
        return std::string(o.kind == Kind::Control ? "control " : "mobile control ") + name + " (" + data + flags +
               version + size + ")";
      }
      case Kind::Structure:
      case Kind::Enum: break;
      case Kind::Other: return o.otherKind + " " + name + " (" + version + ")";
      case Kind::DBEngine:
      case Kind::DBCursor: {
        std::string list;
        for (const std::string &h : o.handlers) list += (list.empty() ? "" : ", ") + h;
        return kindName(o.kind) + " (" + version + (o.engineFlags ? ", flags " + hexFlags(*o.engineFlags) : "") +
               ", " + counted(o.handlers.size(), "handler", "handlers") + (list.empty() ? "" : ": " + list) + ")";
      }
    }
    // Reached by the kinds that break out of the switch; owner handles those before it asks for a
    // heading.
    return kindName(o.kind);
  }

 private:
  std::ostringstream out_;
};

}  // namespace

std::string toText(const RunReport &report, const ApiModel &model) {
  Writer w;
  char version[32];
  // Two decimals are fixed, so 1.5 is written as 1.50.
  std::snprintf(version, sizeof version, "%.2f", report.hostVersion);
  w.line(0, "Plug-in: " + report.plugin);
  w.line(0, std::string("Host version: ") + version + (report.inRuntime ? " (in runtime)" : " (IDE)"));
  w.line(0, "Record version: " + std::to_string(report.recordVersion));
  w.line(0, "");
  w.line(0, "Start-up log (standard error, " + counted(report.log.size(), "line", "lines") + "):");
  for (const std::string &l : report.log) w.line(1, printable(l));
  // Standard output and notes get a heading only when there are lines to show. The log and the
  // violations get theirs even with a count of 0, so that an empty result is stated outright.
  if (!report.output.empty()) {
    w.line(0, "Start-up standard output (" + counted(report.output.size(), "line", "lines") + "):");
    for (const std::string &l : report.output) w.line(1, printable(l));
  }
  // The exception goes through its JSON form because exceptionText works on that; the version
  // matrix uses the same function on its run documents, so both word an exception alike.
  w.line(0, "Pending exception: " + (report.pendingException ? exceptionText(exceptionJson(report.pendingException))
                                                             : std::string("none")));
  w.line(0, "");
  w.line(0, "Registered API (" + counted(model.owners.size(), "entry", "entries") + "):");
  for (const OwnerModel &o : model.owners) w.owner(1, o);
  w.line(0, "");
  w.line(0, "Host violations (" + std::to_string(report.violations.size()) + "):");
  for (const std::string &v : report.violations) w.line(1, printable(v));
  if (!report.notes.empty()) {
    w.line(0, "Host notes (" + std::to_string(report.notes.size()) + "):");
    for (const std::string &n : report.notes) w.line(1, printable(n));
  }
  return w.str();
}

}  // namespace plugin_host
