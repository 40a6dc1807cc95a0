/*
 * Turns a JSON report of what a plug-in registers into one HTML page. The Page constructor
 * collects the owners with their members, merges in entries found only at other host versions, and
 * fills the lookup maps behind the links. After that, build lays out the contents, a section per
 * owner and the developers' tables, all from the same owner list. Descriptions and the version
 * matrix are optional, and lookups in them answer nothing when they are absent. Page keeps
 * references to the report and the inputs, so both must outlive it.
 */
#include "HtmlReport.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <optional>
#include <map>
#include <set>

#include "HelpModel.h"
#include "HtmlDocument.h"

namespace plugin_host {
namespace {

using nlohmann::json;
using html::Node;
using help::Group;
using help::Member;
using help::Owner;
using help::OwnerKind;

// Light by default, dark where the reader asks for it; no other file, no
// script. Kept free of '<' and '&' (written as it is).
const char *const kStyle = R"(
:root { color-scheme: light dark; --text: #1d1d1f; --muted: #5b5b60; --back: #ffffff; --panel: #f4f5f7;
  --line: #d8dae0; --link: #0b5cad; --code: #f0f1f4; --accent: #7a4d00; }
@media (prefers-color-scheme: dark) {
  :root { --text: #e6e6e9; --muted: #a4a4ab; --back: #17181b; --panel: #202227; --line: #3a3d44;
    --link: #7ab7ff; --code: #272a30; --accent: #f0b45a; } }
body { margin: 0; background: var(--back); color: var(--text);
  font: 15px/1.5 system-ui, -apple-system, "Segoe UI", Roboto, sans-serif; }
.header, .contents, .main, .footer { max-width: 60rem; margin: 0 auto; padding: 0 1.5rem; }
.header { padding-top: 1.5rem; }
h1 { font-size: 1.7rem; margin: 0 0 .4rem; }
h2 { font-size: 1.35rem; margin: 2.2rem 0 .5rem; padding-top: .6rem; border-top: 1px solid var(--line); }
h3 { font-size: 1.05rem; margin: 1.4rem 0 .4rem; color: var(--muted); text-transform: uppercase;
  letter-spacing: .04em; }
p { margin: .35rem 0; }
a { color: var(--link); text-decoration: none; }
a:hover { text-decoration: underline; }
code { font: .92em/1.4 ui-monospace, "SFMono-Regular", Menlo, Consolas, monospace; background: var(--code);
  padding: .05em .3em; border-radius: 3px; }
.contents { background: var(--panel); border: 1px solid var(--line); border-radius: 6px; padding: .6rem 1.5rem 1rem;
  margin-top: 1rem; }
.contents h2 { border: 0; margin: .4rem 0; padding: 0; font-size: 1.1rem; }
.contents h3 { margin: .8rem 0 .2rem; }
.contents ul { margin: 0; padding-left: 1.2rem; }
.contents li { margin: .15rem 0; }
.summary { font-size: 1.02rem; }
.lead { color: var(--muted); }
.member { margin: .2rem 0 .9rem; padding: .3rem 0 .3rem .9rem; border-left: 3px solid var(--line); }
.sig { margin: 0 0 .2rem; }
.sig code { background: none; padding: 0; font-weight: 500; }
.name { font-weight: 700; }
.tag { display: inline-block; font-size: .75rem; color: var(--muted); border: 1px solid var(--line);
  border-radius: 9px; padding: 0 .45rem; margin-left: .35rem; vertical-align: 1px; }
.linux strong, .instead strong, .gate strong { color: var(--accent); font-weight: 600; }
.gate { color: var(--muted); font-size: .92rem; }
table { border-collapse: collapse; margin: .4rem 0 1rem; width: 100%; }
th, td { border: 1px solid var(--line); padding: .25rem .55rem; text-align: left; vertical-align: top; }
th { background: var(--panel); font-weight: 600; }
.footer { color: var(--muted); font-size: .85rem; padding: 2rem 1.5rem; }
)";

// Replaces each character that is not a letter or digit with '-', so "a b.c" becomes "a-b-c".
// Section ids and the links to them both come from here, which is what keeps them matching.
std::string idOf(const Owner &o) {
  std::string id = o.key;
  for (char &c : id)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
  return id;
}

// The texts end in a space because the owner's name is appended to them; the global functions have
// no name to append, so theirs is complete.
std::string headingOf(OwnerKind kind) {
  switch (kind) {
    case OwnerKind::Class: return "Class ";
    case OwnerKind::Module: return "Module ";
    case OwnerKind::Global: return "Global functions";
    case OwnerKind::Extension: return "Extension of ";
    case OwnerKind::Control: return "Control ";
    case OwnerKind::Interface: return "Interface ";
    case OwnerKind::Database: return "Database record: ";
  }
  return "";
}

std::string contentsHeading(OwnerKind kind) {
  switch (kind) {
    case OwnerKind::Class: return "Classes";
    case OwnerKind::Module: return "Modules";
    case OwnerKind::Global: return "Global functions";
    case OwnerKind::Extension: return "Extensions of host classes";
    case OwnerKind::Control: return "Controls";
    case OwnerKind::Interface: return "Interfaces";
    case OwnerKind::Database: return "Database records";
  }
  return "";
}

// The flag tells an attribute without a value from a missing one, since both answer an empty
// string. The first attribute of that name counts. One pair of enclosing quotes is removed; the
// size test keeps a lone quote character from being taken for a pair.
std::string attributeValue(const json &record, const char *name, bool &present) {
  present = false;
  for (const json &a : record.value("attributes", json::array()))
    if (a.value("name", std::string()) == name) {
      present = true;
      std::string value = a.value("value", std::string());
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
      return value;
    }
  return "";
}

// Without a comma, find answers npos and substr keeps the whole text; "a, b" gives "a".
std::string firstWord(const std::string &access) { return access.substr(0, access.find(',')); }

// Everything one page needs to know beyond the owner at hand.
class Page {
 public:
  Page(const json &report, const HtmlInputs &inputs) : report_(report), inputs_(inputs) {
    owners_ = help::ownersOf(report);
    // Has to run before the loops below, which fill the maps from owners_; entries from other
    // versions would otherwise have no links and no usage.
    if (inputs.matrix) addOtherVersions(*inputs.matrix);
    for (const Owner &o : owners_) {
      // Two maps because they serve different texts: signatures link classes only, while prose
      // also links extended classes and modules. Where two owners share a name, the later one in
      // the list gets the link.
      if (o.kind == OwnerKind::Class) classes_[o.name] = idOf(o);
      if (o.kind == OwnerKind::Class || o.kind == OwnerKind::Extension || o.kind == OwnerKind::Module)
        sections_[o.name] = idOf(o);
      for (const Member &m : o.members) memberNames_.insert(m.name);
    }
    if (inputs.matrix) registered_ = help::registeredAt(*inputs.matrix);
    // A second pass, because classes_ must be complete first: a member may name a class whose
    // owner comes later in the list. The set keeps an owner once, however many of its members name
    // the class, and a class's use of itself is not counted.
    for (const Owner &o : owners_)
      for (const Member &m : o.members)
        for (const auto &[name, id] : classes_)
          if (name != o.name && mentions(m.signature, name)) usedBy_[name].insert(o.key);
  }

  Node build(const std::string &title) const;

 private:
  const json &report_;
  const HtmlInputs &inputs_;
  std::vector<Owner> owners_;
  std::map<std::string, std::string> classes_;           // class name -> section id
  std::map<std::string, std::string> sections_;          // class, extended class or module name -> section id
  std::set<std::string> memberNames_;
  std::map<std::string, std::set<std::string>> usedBy_;  // class name -> owner keys using it
  help::Registered registered_;
  std::set<std::string> elsewhere_;  // owner and member keys not registered at the report's version

  // What other host versions register and the report's does not: the page
  // documents every version, the developers' section only the report's.
  void addOtherVersions(const json &matrix) {
    for (const json &run : matrix.value("runs", json::array())) {
      if (run.contains("crashed")) continue;
      for (Owner &other : help::ownersOf(run)) {
        // Searched again for each owner, because the push_back below may reallocate owners_ and
        // leave an earlier pointer dangling.
        Owner *mine = nullptr;
        for (Owner &o : owners_)
          if (o.key == other.key) mine = &o;
        if (!mine) {
          // An owner unknown to the report brings all its members with it, so its key and each
          // member's key are recorded. A member's key is the owner's key, a newline and its own
          // key; member and developers join them the same way for their lookups.
          elsewhere_.insert(other.key);
          for (const Member &m : other.members) elsewhere_.insert(other.key + "\n" + m.key);
          owners_.push_back(other);
          continue;
        }
        for (const Member &m : other.members) {
          bool known = false;
          for (const Member &k : mine->members) known = known || k.key == m.key;
          // A member already present keeps the record it has: the report's own, or that of the
          // first run that brought it.
          if (known) continue;
          elsewhere_.insert(mine->key + "\n" + m.key);
          mine->members.push_back(m);
        }
      }
    }
    // Groups the appended owners with their kind again, because contents starts a new heading at
    // each change of kind. A stable sort leaves owners of one kind in the order they arrived.
    std::stable_sort(owners_.begin(), owners_.end(), [](const Owner &a, const Owner &b) { return a.kind < b.kind; });
  }

  // Finds name as a whole word, anywhere but at the start, where a signature has the member's own
  // name. For "Foo" in "Find(x As FooBar, y As Foo)" the hit at 10 fails because 'B' follows, and
  // the next one, before the closing bracket, succeeds. The search therefore goes on after a
  // rejected hit.
  static bool mentions(const std::string &signature, const std::string &name) {
    for (size_t at = signature.find(name); at != std::string::npos; at = signature.find(name, at + 1)) {
      bool before = at == 0 || !std::isalnum(static_cast<unsigned char>(signature[at - 1]));
      size_t end = at + name.size();
      bool after = end == signature.size() || !std::isalnum(static_cast<unsigned char>(signature[end]));
      if (before && after && at != 0) return true;
    }
    return false;
  }

  // Answers a pointer into the caller's JSON, or null when there is no entry. A null member asks
  // for the owner's own description.
  const json *description(const Owner &o, const Member *m) const {
    if (!inputs_.descriptions || !inputs_.descriptions->is_object()) return nullptr;
    const json &d = *inputs_.descriptions;
    if (!m) return d.contains(o.key) ? &d[o.key] : nullptr;
    // The owner's own entry is tried first, so it wins over the one shared by modules, which is
    // passed over for the other kinds of owner.
    for (const std::string &owner : {o.key, std::string(help::kAnyModule)}) {
      if (owner == help::kAnyModule && o.kind != OwnerKind::Module) continue;
      // Each level is tested before it is indexed, because operator[] on a const JSON object needs
      // the key to exist.
      if (d.contains(owner) && d[owner].contains("members") && d[owner]["members"].contains(m->key))
        return &d[owner]["members"][m->key];
    }
    return nullptr;
  }

  // Takes a null description, so callers can pass on what description answers without a test. A
  // missing field and one that is not a string both read as empty.
  static std::string text(const json *d, const char *field) {
    return d && d->contains(field) && (*d)[field].is_string() ? (*d)[field].get<std::string>() : "";
  }

  // No value means that the table has no entry for the key; described prints nothing for that, and
  // nothing for an empty text either.
  std::optional<std::string> versions(const std::string &key) const {
    auto found = registered_.at.find(key);
    if (found == registered_.at.end()) return std::nullopt;
    return help::versionsText(found->second, registered_.labels);
  }

  void signature(Node &code, const std::string &sig, const std::string &prefix) const;
  void prose(Node &into, const std::string &text) const;
  void described(Node &into, const json *d, const json &record, const std::optional<std::string> &gate,
                 bool withSummary = true) const;
  void member(Node &into, const Owner &o, const Member &m) const;
  void constants(Node &into, const Owner &o, const std::vector<const Member *> &list) const;
  void declaredLists(Node &into, const json &record) const;
  void section(Node &main, const Owner &o) const;
  void contents(Node &nav) const;
  void developers(Node &main) const;
};

// Appends text, each word mark answers a node for as that node and the rest
// as text.
void marked(Node &into, const std::string &text,
            const std::function<std::optional<Node>(const std::string &word, bool first)> &mark) {
  // Collects pieces that get no node of their own, so that a run of them becomes one text node
  // instead of many.
  std::string pending;
  bool first = true;
  for (const auto &[isWord, piece] : help::pieces(text)) {
    std::optional<Node> node = isWord ? mark(piece, first) : std::nullopt;
    // Stays true across leading punctuation and turns false after the first word, whether or not
    // that word was marked.
    first = first && !isWord;
    if (!node) {
      pending += piece;
      continue;
    }
    // The collected text has to go in before the node, or it would end up behind the word it
    // precedes.
    if (!pending.empty()) into.addText(pending);
    pending.clear();
    into.add(std::move(*node));
  }
  if (!pending.empty()) into.addText(pending);
}

Node withText(const char *tag, const std::string &text) {
  Node n = Node::element(tag);
  n.addText(text);
  return n;
}

// The signature with the member's name marked and the registered classes it
// names linked to their sections.
void Page::signature(Node &code, const std::string &sig, const std::string &prefix) const {
  // Added outside the marking, so the first word that the callback sees is still the member's name
  // and not the owner's.
  if (!prefix.empty()) code.addText(prefix + ".");
  marked(code, sig, [this](const std::string &word, bool first) -> std::optional<Node> {
    // The first word becomes the name even where a class is called the same; links start with the
    // second word. Here attr answers a reference to a temporary, so the node is copied into the
    // result before that temporary ends.
    if (first) return withText("span", word).attr("class", "name");
    auto linked = classes_.find(word);
    if (linked == classes_.end()) return std::nullopt;
    return withText("a", word).attr("href", "#" + linked->second);
  });
}

// A description's text with the names it mentions marked: sections linked,
// members as code. Plain words that happen to be member names ("Mode") stay
// words: only names written in camel case count.
void Page::prose(Node &into, const std::string &text) const {
  marked(into, text, [this](const std::string &word, bool) -> std::optional<Node> {
    bool camel = false;
    // Starts at the second character, so the capital of "Mode" does not count while the 'L' of
    // "ReadLine" does. An all-capitals word such as "URL" passes as well.
    for (size_t k = 1; k < word.size(); ++k) camel = camel || std::isupper(static_cast<unsigned char>(word[k]));
    if (!camel) return std::nullopt;
    // Sections are asked first, so a name that is both a section and a member becomes a link.
    auto section = sections_.find(word);
    if (section != sections_.end()) return withText("a", word).attr("href", "#" + section->second);
    if (memberNames_.count(word)) return withText("code", word);
    return std::nullopt;
  });
}

// What a description says, the deprecation, and the versions.
void Page::described(Node &into, const json *d, const json &record, const std::optional<std::string> &gate,
                     bool withSummary) const {
  // Each field is optional and its paragraph appears only when there is text for it. The callers'
  // withSummary is false where the summary has already been written in another place.
  const std::string summary = text(d, "summary"), linux = text(d, "linux"), instead = text(d, "instead");
  if (withSummary && !summary.empty()) prose(into.add("p"), summary);
  if (!linux.empty()) {
    Node &p = into.add("p").attr("class", "linux");
    p.add("strong", "On Linux:");
    prose(p, " " + linux);
  }
  bool deprecated = false;
  const std::string replacement = attributeValue(record, "Deprecated", deprecated);
  // Either the attribute or an "instead" text is enough for this paragraph, and the description's
  // text wins over the attribute's value. With the attribute value NewCall and no such text it
  // reads "Deprecated. Use NewCall instead."; with the text alone it starts with "Instead:".
  if (deprecated || !instead.empty()) {
    Node &p = into.add("p").attr("class", "instead");
    p.add("strong", deprecated ? "Deprecated." : "Instead:");
    if (!instead.empty())
      prose(p, " " + instead);
    else if (!replacement.empty())
      p.addText(" Use " + replacement + " instead.");
  }
  if (gate && !gate->empty()) {
    Node &p = into.add("p").attr("class", "gate");
    p.add("strong", "Host versions:");
    p.addText(" registered " + *gate + ".");
  }
}

void Page::member(Node &into, const Owner &o, const Member &m) const {
  Node &box = into.add("div").attr("class", "member");
  Node &sig = box.add("p").attr("class", "sig");
  // Shared members and a module's members are reached through the owner's name, so Bar of a module
  // Foo is shown as Foo.Bar. Instance members stand without a prefix.
  const bool prefixed = m.group == Group::SharedMethod || m.group == Group::SharedProperty ||
                        (o.kind == OwnerKind::Module && m.group != Group::Constant);
  signature(sig.add("code"), m.signature, prefixed ? o.name : "");
  if (m.record.contains("access")) sig.add("span", firstWord(m.record["access"].get<std::string>())).attr("class", "tag");
  bool hidden = false;
  // Only the flag is of interest here, as the attribute may stand without a value.
  attributeValue(m.record, "Hidden", hidden);
  if (hidden) sig.add("span", "hidden").attr("class", "tag");
  bool deprecated = false;
  attributeValue(m.record, "Deprecated", deprecated);
  if (deprecated) sig.add("span", "deprecated").attr("class", "tag");
  std::optional<std::string> gate = versions(o.key + "\n" + m.key);
  if (gate && versions(o.key) == gate) gate.reset();  // said once, for the whole section
  described(box, description(o, &m), m.record, gate);
}

void Page::constants(Node &into, const Owner &o, const std::vector<const Member *> &list) const {
  Node &table = into.add("table");
  Node &head = table.add("thead").add("tr");
  for (const char *h : {"Constant", "Value", "Meaning"}) head.add("th", h);
  Node &body = table.add("tbody");
  for (const Member *m : list) {
    Node &row = body.add("tr");
    const std::string declaration = m->record.value("declaration", std::string());
    const size_t equals = declaration.find('=');
    row.add("td").add("code").add("span", m->name).attr("class", "name");
    // Takes what follows the first '=' and the spaces after it: "Const kMax = 10" gives "10".
    // Later '=' characters belong to the value. A declaration without one leaves the cell empty.
    row.add("td").add("code", equals == std::string::npos ? "" : declaration.substr(declaration.find_first_not_of(' ', equals + 1)));
    prose(row.add("td"), text(description(o, m), "summary"));
  }
}

// Structures and enumerations, where the report has them: a declaration or
// a name each, with the fields or values it lists.
void Page::declaredLists(Node &into, const json &record) const {
  // Called with an owner's record and with the whole report, so the shape is tested at each step
  // and what is absent or empty gets no heading.
  for (const auto &[key, heading] : {std::pair<const char *, const char *>{"structures", "Structures"},
                                     std::pair<const char *, const char *>{"enumerations", "Enumerations"}}) {
    if (!record.contains(key) || !record[key].is_array() || record[key].empty()) continue;
    into.add("h3", heading);
    for (const json &item : record[key]) {
      Node &box = into.add("div").attr("class", "member");
      // Tries the most telling form first: a plain string, the declaration, then the name.
      // Anything else is shown as its raw JSON, so an entry of an unforeseen shape still appears
      // on the page.
      auto label = [](const json &x) {
        if (x.is_string()) return x.get<std::string>();
        if (x.is_object() && x.contains("declaration") && x["declaration"].is_string()) return x["declaration"].get<std::string>();
        if (x.is_object() && x.contains("name") && x["name"].is_string()) return x["name"].get<std::string>();
        return x.dump();
      };
      signature(box.add("p").attr("class", "sig").add("code"), label(item), "");
      // An entry given as a plain string has no lists of its own.
      if (!item.is_object()) continue;
      for (const char *list : {"fields", "members", "values"}) {
        if (!item.contains(list) || !item[list].is_array() || item[list].empty()) continue;
        Node &ul = box.add("ul");
        for (const json &entry : item[list]) ul.add("li").add("code", label(entry));
      }
    }
  }
}

void Page::section(Node &main, const Owner &o) const {
  Node &s = main.add("div").attr("class", "section").attr("id", idOf(o));
  Node &h = s.add("h2");
  h.addText(headingOf(o.kind));
  if (o.kind != OwnerKind::Global) h.add("code", o.name);
  const json *d = description(o, nullptr);
  // Written here with a class of its own and ahead of the super class; the described call further
  // down passes false so that it does not appear twice.
  if (!text(d, "summary").empty()) prose(s.add("p").attr("class", "summary"), text(d, "summary"));
  // An owner without a record gets an empty object, because attributeValue calls value(), which
  // throws on a JSON null.
  const json record = o.record.is_null() ? json::object() : o.record;
  if (o.record.is_object() && o.record.contains("super") && o.record["super"].is_string()) {
    Node &p = s.add("p");
    p.addText("Super class: ");
    signature(p.add("code"), o.record["super"].get<std::string>(), "");
  }
  described(s, d, record, versions(o.key), false);
  auto used = usedBy_.find(o.name);
  // The map is keyed by name alone, so the kind is tested too: an extension or module with a
  // class's name would otherwise list that class's users.
  if (o.kind == OwnerKind::Class && used != usedBy_.end()) {
    Node &p = s.add("p").attr("class", "lead");
    p.addText("Used by: ");
    bool first = true;
    // Walks the owners instead of the set of keys, so that users appear in page order and their
    // kind and name are at hand for the link.
    for (const Owner &other : owners_) {
      if (!used->second.count(other.key)) continue;
      if (!first) p.addText(", ");
      first = false;
      p.add("a", other.kind == OwnerKind::Global ? "the global functions"
                                                 : headingOf(other.kind) + other.name)
          .attr("href", "#" + idOf(other));
    }
  }
  // Fixes the order of the groups on the page. "Shared members" joins two groups, properties ahead
  // of methods, because the loop over kinds is the outer one.
  const std::pair<const char *, std::vector<Group>> groups[] = {
      {"Properties", {Group::Property}}, {"Methods", {Group::Method}}, {"Events", {Group::Event}},
      {"Constants", {Group::Constant}},  {"Shared members", {Group::SharedProperty, Group::SharedMethod}}};
  for (const auto &[heading, kinds] : groups) {
    std::vector<const Member *> list;
    for (Group g : kinds)
      for (const Member &m : o.members)
        if (m.group == g) list.push_back(&m);
    if (list.empty()) continue;
    s.add("h3", heading);
    // Constants become one table; the members of the other groups get a box each.
    if (kinds.front() == Group::Constant) {
      constants(s, o, list);
      continue;
    }
    for (const Member *m : list) member(s, o, *m);
  }
  declaredLists(s, record);
}

void Page::contents(Node &nav) const {
  nav.add("h2", "Contents");
  // The starting value has no effect: list is null at first, which forces a heading for the first
  // owner whatever its kind.
  OwnerKind current = OwnerKind::Database;
  Node *list = nullptr;
  bool any = false;
  for (const Owner &o : owners_) {
    if (!list || o.kind != current) {
      current = o.kind;
      nav.add("h3", contentsHeading(o.kind));
      // The pointer outlives later additions to nav because a node's children do not move.
      list = &nav.add("ul");
    }
    any = true;
    Node &li = list->add("li");
    li.add("a", o.kind == OwnerKind::Global ? std::string("Global functions") : o.name).attr("href", "#" + idOf(o));
    const std::string summary = text(description(o, nullptr), "summary");
    if (!summary.empty()) prose(li, " — " + summary);
  }
  if (!any) nav.add("p", "The plug-in registered nothing.");
  nav.add("h3", "More");
  nav.add("ul").add("li").add("a", "For plug-in developers").attr("href", "#developers");
}

// Describes the report's own host version only, so entries that the constructor merged from other
// versions are left out in both loops through elsewhere_.
void Page::developers(Node &main) const {
  Node &s = main.add("div").attr("class", "section").attr("id", "developers");
  s.add("h2", "For plug-in developers");
  char version[32];
  std::snprintf(version, sizeof version, "%.2f", report_.value("hostVersion", 0.0));
  s.add("p", "The records as the stand-in host received them at host version " + std::string(version) +
                 " (record version " + std::to_string(report_.value("recordVersion", 0)) + "): flags in hex, " +
                 "the record version each was stamped with, and the form the host got.");
  Node &table = s.add("table");
  Node &head = table.add("thead").add("tr");
  for (const char *h : {"Section", "Received as", "Record version", "Flags", "Data size"}) head.add("th", h);
  Node &body = table.add("tbody");
  for (const Owner &o : owners_) {
    if (elsewhere_.count(o.key)) continue;
    Node &row = body.add("tr");
    row.add("td").add("a", o.kind == OwnerKind::Global ? std::string("Global functions") : o.name).attr("href", "#" + idOf(o));
    const json &r = o.record;
    // Prefers the form noted when the owner was received, then the kind and name in its record; an
    // owner with neither is shown as global methods.
    std::string received = !o.receivedAs.empty() ? o.receivedAs
                           : r.is_object() ? r.value("kind", std::string()) + " " + r.value("name", std::string())
                                           : "global methods";
    row.add("td").add("code", received);
    // Presence is tested first, so a record without a version leaves the cell empty instead of
    // showing a zero. The data size below works the same way.
    row.add("td", r.is_object() && r.contains("version") ? std::to_string(r["version"].get<int>()) : "");
    row.add("td", r.is_object() ? r.value("flags", std::string()) : "");
    row.add("td", r.is_object() && r.contains("dataSize") ? std::to_string(r["dataSize"].get<long long>()) : "");
  }
  for (const Owner &o : owners_) {
    if (elsewhere_.count(o.key)) continue;
    // An owner with no members still gets a table when its record has handlers, as these are
    // listed in a row of their own.
    if (o.members.empty() && !(o.record.is_object() && o.record.contains("handlers"))) continue;
    s.add("h3", o.kind == OwnerKind::Global ? std::string("Global functions") : headingOf(o.kind) + o.name);
    Node &t = s.add("table");
    Node &h = t.add("thead").add("tr");
    for (const char *c : {"Member", "Flags", "Attributes", "Storage"}) h.add("th", c);
    Node &b = t.add("tbody");
    for (const Member &m : o.members) {
      if (elsewhere_.count(o.key + "\n" + m.key)) continue;
      Node &row = b.add("tr");
      // The declaration in the record comes first; the signature stands in where there is none.
      row.add("td").add("code", m.record.contains("declaration") ? m.record["declaration"].get<std::string>() : m.signature);
      row.add("td", m.record.value("flags", std::string()));
      std::string attrs;
      for (const json &a : m.record.value("attributes", json::array()))
        attrs += (attrs.empty() ? "" : ", ") + a.value("name", std::string()) +
                 (a.value("value", std::string()).empty() ? "" : " = " + a.value("value", std::string()));
      row.add("td", attrs);
      std::string storage = m.record.value("access", std::string());
      // The offset is shown only where the access text contains "standard"; for other kinds of
      // access it is left out of the cell.
      if (m.record.contains("offset") && m.record["access"].get<std::string>().find("standard") != std::string::npos)
        storage += ", offset " + std::to_string(m.record["offset"].get<long long>());
      if (m.record.value("hasSetter", false)) storage += std::string(storage.empty() ? "" : ", ") + "with setter";
      row.add("td", storage);
    }
    if (o.record.is_object() && o.record.contains("handlers")) {
      std::string list;
      for (const json &x : o.record["handlers"]) list += (list.empty() ? "" : ", ") + x.get<std::string>();
      // An empty list of handlers is shown as "none", which tells it from a record that has no
      // such list and gets no row.
      b.add("tr").add("td").attr("colspan", "4").addText("Handlers: " + (list.empty() ? std::string("none") : list));
    }
  }
  // Here value() answers a temporary, and binding it to a const reference keeps it alive until the
  // end of the function.
  const json &log = report_.value("log", json::array());
  const json &violations = report_.value("violations", json::array());
  s.add("h3", "Start-up");
  s.add("p", std::to_string(log.size()) + " log line(s) and " + std::to_string(violations.size()) +
                 " host violation(s) at this host version.");
  if (!violations.empty()) {
    Node &ul = s.add("ul");
    for (const json &v : violations) ul.add("li", v.get<std::string>());
  }
  declaredLists(s, report_);
}

Node Page::build(const std::string &title) const {
  // The references taken below stay good while the page grows, as each add leaves the nodes
  // already in place where they are.
  Node page = Node::element("html");
  page.attr("lang", "en");
  Node &head = page.add("head");
  head.add("meta").attr("charset", "utf-8");
  head.add("meta").attr("name", "viewport").attr("content", "width=device-width, initial-scale=1");
  head.add("title", title);
  // Goes in raw because browsers do not decode entities inside a style element: an escaped quote
  // in a font name would break the rule.
  head.add("style").add(Node::raw(kStyle));
  Node &body = page.add("body");
  Node &header = body.add("div").attr("class", "header");
  header.add("h1", title);
  char version[32];
  std::snprintf(version, sizeof version, "%.2f", report_.value("hostVersion", 0.0));
  std::string lead = "What the plug-in registers, as the host language's code uses it, at host version " +
                     std::string(version) + ".";
  // The introduction depends on the inputs, so that it promises version notes only with a matrix
  // and mentions missing descriptions only when there are none.
  if (inputs_.matrix)
    lead += " Where an entry is registered only at some host versions, it says which; the versions come from "
            "starting the plug-in at every host-version gate.";
  if (!inputs_.descriptions) lead += " The plug-in brings no descriptions: each entry shows its declaration.";
  header.add("p", lead).attr("class", "lead");
  contents(body.add("div").attr("class", "contents").attr("role", "navigation"));
  Node &main = body.add("div").attr("class", "main").attr("role", "main");
  // Uses the same list in the same order as contents, so every contents link has its section.
  for (const Owner &o : owners_) section(main, o);
  developers(main);
  body.add("p", "Written by plugin-host --html from the plug-in's registration in the stand-in host.")
      .attr("class", "footer");
  return page;
}

}  // namespace

std::string htmlPage(const json &report, const std::string &title, const HtmlInputs &inputs) {
  // Page lives only for this call, within the lifetime of the report and inputs it refers to.
  Page page(report, inputs);
  return html::document(page.build(title));
}

}  // namespace plugin_host
