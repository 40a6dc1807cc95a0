#include "MarkdownReport.h"

#include <cstdio>
#include <sstream>

#include "ApiIndex.h"
#include "Invoke.h"
#include "NewInstance.h"
#include "Plural.h"
#include "REALaccessors.h"
#include "VersionMatrix.h"

namespace plugin_host {
namespace {

using nlohmann::json;
using LK = Literal::Kind;

const char *const kHowDetermined =
    "\"On Linux\" was observed, not declared: `plugin-host --markdown` started the plug-in in the stand-in "
    "host and called each method once with neutral arguments (0, 0.0, false, \"\", nil) and once with sample "
    "arguments (1, 1.5, true, \"a\", nil for objects), instance methods on a new instance (class-extension methods on nil), and read each "
    "property once. *raises* means the host received that exception; *neutral answer* means every result and "
    "out-parameter was its type's neutral value (0 or -1, 0.0, false, nil or \"\") in both calls; *real back "
    "end* means some answer was not; *no result* means the method returns nothing, sets no out-parameter and "
    "raised nothing. A real back end that answers neutral values for these arguments is listed as neutral.";

std::string hex(uint32_t flags) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%X", flags);
  return buffer;
}

std::string cell(const std::string &s) {
  std::string out;
  for (char c : s) {
    if (c == '|') out += '\\';
    out += c == '\n' ? ' ' : c;
  }
  return out;
}

std::string code(const char *s) { return "`" + cell(s ? s : "(none)") + "`"; }

std::string attributes(const REALattribute *a, size_t n) {
  if (!a || !n) return "";
  std::string out;
  for (size_t i = 0; i < n; ++i)
    out += (i ? ", " : "") + std::string(a[i].mName ? a[i].mName : "(null)") +
           (a[i].mValue && *a[i].mValue ? "=" + std::string(a[i].mValue) : "");
  return cell(out);
}

Literal literal(TypeKind k, bool sample) {
  Literal l;
  if (isIntegerKind(k)) {
    l.kind = LK::Integer;
    l.integer = sample ? 1 : 0;
    l.uinteger = uint64_t(l.integer);
    return l;
  }
  switch (k) {
    case TypeKind::Double:
    case TypeKind::Single: l.kind = LK::Double; l.number = sample ? 1.5 : 0.0; break;
    case TypeKind::Boolean: l.kind = LK::Boolean; l.boolean = sample; break;
    case TypeKind::String: l.kind = LK::String; l.text = sample ? "a" : ""; break;
    default: l.kind = LK::Nil; break;
  }
  l.source = "(probe)";
  return l;
}

std::string exceptionText(const standin::RaisedException &e) {
  return "raises " + e.className + (e.message.empty() ? "" : ": " + json(e.message).dump());
}

// What one observation or two say about the member.
std::string verdict(const std::vector<Outcome> &outcomes) {
  size_t violations = 0;
  for (const Outcome &o : outcomes) violations += o.violations.size();
  std::string tail = violations ? " (the host recorded " + counted(violations, "violation", "violations") + ")" : "";
  for (const Outcome &o : outcomes)
    if (o.exception) return exceptionText(*o.exception) + tail;
  bool answers = false, neutral = true;
  for (const Outcome &o : outcomes) {
    answers = answers || o.hasResult || !o.outParameters.empty();
    neutral = neutral && o.neutral;
  }
  if (!answers) return "no result" + tail;
  return (neutral ? "neutral answer" : "real back end") + tail;
}

std::string observeMethod(const REALmethodDefinition &m, const Owner &owner, bool instance) {
  if (!m.function) return "no handler";
  if (instance && owner.kind == Owner::Kind::Control) return "not called (a control needs a window)";
  auto d = parseDeclaration(m.declaration ? m.declaration : "");
  if (!d) return "not called (declaration not understood)";
  if (auto t = unsupportedType(*d)) return "not called (type " + *t + ")";
  std::vector<Outcome> outcomes;
  for (bool sample : {false, true}) {
    std::vector<Literal> args;
    for (const Param &p : d->params) args.push_back(literal(p.kind, sample));
    REALobject self = nullptr;
    if (instance && owner.kind == Owner::Kind::Class) {
      self = newAsDeveloperCode(owner);
      if (!self) {
        standin::Host::instance().takeViolations();  // the failed creation's, not the next member's
        return "not called (the host could not create an instance)";
      }
    }
    outcomes.push_back(invoke(m.function, *d, instance, self, args));
    releaseObject(self);
    standin::Host::instance().takeViolations();
  }
  return verdict(outcomes);
}

std::string observeProperty(const REALproperty &p, const Owner &owner, bool shared) {
  if (!p.getter) return "not readable";
  if (!shared && IsStandardAccessor(p.getter)) return "stored in the instance";
  if (typeKindOf(p.type ? p.type : "") == TypeKind::Unsupported) return "not read (type " + std::string(p.type) + ")";
  REALobject self = nullptr;
  if (!shared) {
    self = newAsDeveloperCode(owner);
    if (!self) {
      standin::Host::instance().takeViolations();  // the failed creation's, not the next member's
      return "not read (the host could not create an instance)";
    }
  }
  Outcome o = readProperty(p, self);
  releaseObject(self);
  standin::Host::instance().takeViolations();
  return verdict({o});
}

std::string access(const REALproperty &p) {
  std::string kind = p.getter && p.setter ? "read-write" : p.getter ? "read-only" : p.setter ? "write-only" : "no access";
  REALproc any = p.getter ? p.getter : p.setter;
  return any ? kind + (IsStandardAccessor(any) ? ", standard" : ", custom") : kind;
}

void row(std::ostringstream &out, const std::string &kind, const std::string &declaration, const std::string &flags,
         const std::string &attrs, const std::string &linux) {
  out << "| " << kind << " | " << declaration << " | " << flags << " | " << attrs << " | " << linux << " |\n";
}

void properties(std::ostringstream &out, const REALproperty *list, size_t n, const Owner &o, bool shared) {
  for (size_t i = 0; list && i < n; ++i) {
    const REALproperty &p = list[i];
    std::string decl = std::string(p.name ? p.name : "(none)") + " As " + (p.type ? p.type : "(none)");
    row(out, shared ? "shared property" : "property", "`" + cell(decl) + "` (" + access(p) + ")", hex(p.flags),
        attributes(p.attributes, p.attributeCount), observeProperty(p, o, shared));
  }
}

void methods(std::ostringstream &out, const REALmethodDefinition *list, size_t n, const Owner &o, const char *kind,
             bool instance) {
  for (size_t i = 0; list && i < n; ++i) {
    const REALmethodDefinition &m = list[i];
    row(out, kind, code(m.declaration) + (m.setterFunction ? " (with setter)" : ""), hex(m.mFlags),
        attributes(m.attributes, m.attributeCount), observeMethod(m, o, instance));
  }
}

template <typename T>
void declarations(std::ostringstream &out, const T *list, size_t n, const char *kind) {
  for (size_t i = 0; list && i < n; ++i) row(out, kind, code(list[i].declaration), "", "", "");
}

void tableHead(std::ostringstream &out) {
  out << "| Member | Declaration | Flags | Attributes | On Linux |\n|---|---|---|---|---|\n";
}

void classSection(std::ostringstream &out, const Owner &o, const REALclassDefinition &d) {
  bool extension = o.kind == Owner::Kind::Extension;
  out << "### " << (extension ? "Class extension of `" : "Class `") << cell(o.name) << "`\n\n";
  if (!extension)
    out << "Super class: " << (d.superName ? "`" + cell(d.superName) + "`" : std::string("none")) << " · data size "
        << d.dataSize << " · ";
  out << "flags " << hex(d.mFlags) << " · record version " << o.version;
  std::string attrs = attributes(d.attributes, d.attributeCount);
  if (!attrs.empty()) out << " · attributes: " << attrs;
  out << "\n\n";
  tableHead(out);
  properties(out, d.properties, d.propertyCount, o, false);
  properties(out, d.sharedProperties, d.sharedPropertyCount, o, true);
  methods(out, d.methods, d.methodCount, o, "method", true);
  methods(out, d.sharedMethods, d.sharedMethodCount, o, "shared method", false);
  declarations(out, d.events, d.eventCount, "event");
  declarations(out, d.constants, d.constantCount, "constant");
  out << '\n';
}

void moduleSection(std::ostringstream &out, const Owner &o, const REALmoduleDefinition &d) {
  out << "### Module `" << cell(o.name) << "`\n\nflags " << hex(d.flags) << " · record version " << o.version;
  std::string attrs = attributes(d.attributes, d.attributeCount);
  if (!attrs.empty()) out << " · attributes: " << attrs;
  out << "\n\n";
  tableHead(out);
  properties(out, d.properties, d.propertyCount, o, true);
  methods(out, d.methods, d.methodCount, o, "method", false);
  declarations(out, d.constants, d.constantCount, "constant");
  out << '\n';
}

// Database engines and cursors: their record version, flags and the
// handlers they provide.
void databaseSections(std::ostringstream &out, const RunReport &report) {
  const json document = toJson(report);
  for (const json &r : document["registered"]) {
    std::string kind = r["kind"];
    if (kind != "dbEngine" && kind != "dbCursor") continue;
    out << "### Database " << (kind == "dbEngine" ? "engine" : "cursor") << "\n\n";
    if (r.contains("flags")) out << "flags " << r["flags"].get<std::string>() << " · ";
    out << "record version " << r["version"].get<int32_t>() << " · handlers: ";
    std::string list;
    for (const json &h : r["handlers"]) list += (list.empty() ? "`" : ", `") + h.get<std::string>() + "`";
    out << (list.empty() ? "none" : list) << "\n\n";
  }
}

}  // namespace

std::string markdownReference(const RunReport &report) {
  std::ostringstream out;
  std::vector<Owner> owners = ownersOf(report);
  // Start-up's findings are the plain report's; each member starts clean.
  standin::Host::instance().takeViolations();
  standin::Host::instance().takePendingException();
  out << "Registered API at host version " << versionLabel(report.hostVersion) << " (record version "
      << report.recordVersion << "), " << counted(owners.size(), "entry", "entries") << ", as `plugin-host --markdown` reports it.\n\n"
      << kHowDetermined << "\n\n";
  std::vector<const Owner *> globals;
  for (const Owner &o : owners) {
    if (o.kind == Owner::Kind::Global) {
      globals.push_back(&o);
    } else if (o.cls) {
      classSection(out, o, *o.cls);
    } else if (o.module) {
      moduleSection(out, o, *o.module);
    } else if (o.control) {
      out << "### Control `" << cell(o.name) << "`\n\nflags " << hex(o.flags) << " · record version " << o.version
          << "\n\n";
      tableHead(out);
      properties(out, o.control->properties, o.control->propertyCount, o, false);
      methods(out, o.control->methods, o.control->methodCount, o, "method", true);
      out << '\n';
    }
  }
  databaseSections(out, report);
  if (!globals.empty()) {
    out << "### Global methods\n\n";
    tableHead(out);
    for (const Owner *o : globals) methods(out, o->method, 1, *o, "global method", false);
    out << '\n';
  }
  std::string text = out.str();
  while (text.size() > 1 && text[text.size() - 1] == '\n' && text[text.size() - 2] == '\n') text.pop_back();
  return text;
}

}  // namespace plugin_host
