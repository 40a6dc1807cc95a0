/*
 * Turns JSON reports into owners and members with keys, then uses those keys to find version
 * ranges and to check descriptions. ownersOf is the core: it sorts each record by its kind, and an
 * OwnerList gathers the results so that records sharing a key meet in one owner. registeredAt and
 * descriptionProblems both call it once for each run that did not crash, so a change to how keys
 * are built affects both. versionsText puts a row of flags, such as registeredAt builds, into
 * words. Nothing is kept between calls except the constant spelling table.
 */
#include "HelpModel.h"

#include <cctype>

namespace plugin_host::help {
namespace {

using nlohmann::json;

// Scope bits of a method's flags (the contract's REALScope*).
constexpr uint32_t kScopeMask = 0xF0;
constexpr uint32_t kScopeGlobal = 0x10;

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char can hold for bytes above 127. The result has the same length as the input, so positions
// found in it also fit the original text.
std::string lower(std::string s) {
  for (char &c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool identifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The identifier a declaration starts with.
std::string leadingName(const std::string &declaration) {
  size_t begin = declaration.find_first_not_of(' ');
  if (begin == std::string::npos) return "";
  size_t end = begin;
  while (end < declaration.size() && identifierChar(declaration[end])) ++end;
  return declaration.substr(begin, end - begin);
}

std::string trimmed(const std::string &s) {
  size_t begin = s.find_first_not_of(' ');
  if (begin == std::string::npos) return "";
  return s.substr(begin, s.find_last_not_of(' ') - begin + 1);
}

// The flags arrive as hexadecimal text; strtoul with base 16 accepts the 0x prefix. A record
// without flags counts as 0, so it is not global.
uint32_t flagsOf(const json &record) {
  const std::string text = record.value("flags", std::string("0x0"));
  return uint32_t(std::strtoul(text.c_str(), nullptr, 16));
}

// The class a method extends ("extends ref as FolderItem" first), or "".
std::string extendedBy(const std::string &declaration) {
  size_t open = declaration.find('(');
  if (open == std::string::npos) return "";
  size_t at = declaration.find_first_not_of(' ', open + 1);
  // Compares exactly eight characters, including the space, so a first parameter named
  // extendsCount is not taken for the keyword.
  if (at == std::string::npos || lower(declaration.substr(at, 8)) != "extends ") return "";
  size_t as = lower(declaration).find(" as ", at);
  if (as == std::string::npos) return "";
  size_t begin = declaration.find_first_not_of(' ', as + 4);
  // Dots are part of the name here, unlike in leadingName, so a dotted class name comes back
  // whole.
  size_t end = begin;
  while (end < declaration.size() && (identifierChar(declaration[end]) || declaration[end] == '.')) ++end;
  return declaration.substr(begin, end - begin);
}

// The declaration without its extends parameter: as a direct class
// extension declares it.
std::string withoutExtends(const std::string &declaration) {
  // The extends parameter ends at the first comma or closing parenthesis. "CopyTo(extends f as
  // FolderItem, target as String)" becomes "CopyTo(target as String)". When it is the only
  // parameter the parentheses go too: "Size(extends f as FolderItem) as Integer" becomes "Size as
  // Integer".
  if (extendedBy(declaration).empty()) return declaration;
  size_t open = declaration.find('(');
  size_t close = declaration.find_first_of(",)", open);
  if (declaration[close] == ')') return declaration.substr(0, open) + declaration.substr(close + 1);
  size_t next = declaration.find_first_not_of(' ', close + 1);
  return declaration.substr(0, open + 1) + declaration.substr(next);
}

// The host language's spelling of keywords and of its own types: the
// registered declarations write them in any case.
const std::map<std::string, std::string> &spellings() {
  // Looked up by lower-case word, so a new entry needs a lower-case key. An entry meant as a
  // keyword must also be named in spelled; otherwise it is applied only after "as".
  static const std::map<std::string, std::string> words = {
      {"as", "As"},           {"byref", "ByRef"},       {"byval", "ByVal"},
      {"optional", "Optional"}, {"paramarray", "ParamArray"}, {"extends", "Extends"},
      {"assigns", "Assigns"}, {"string", "String"},     {"integer", "Integer"},
      {"boolean", "Boolean"}, {"double", "Double"},     {"single", "Single"},
      {"folderitem", "FolderItem"}, {"int8", "Int8"},   {"int16", "Int16"},
      {"int32", "Int32"},     {"int64", "Int64"},       {"uint8", "UInt8"},
      {"uint16", "UInt16"},   {"uint32", "UInt32"},     {"uint64", "UInt64"},
      {"color", "Color"},     {"currency", "Currency"}, {"ptr", "Ptr"},
      {"variant", "Variant"}, {"object", "Object"},     {"text", "Text"},
      {"memoryblock", "MemoryBlock"}, {"window", "Window"}, {"desktopwindow", "DesktopWindow"},
      {"date", "Date"},       {"picture", "Picture"}};
  return words;
}

}  // namespace

// The runs alternate between words and the text between them, and joined in order they give the
// input back unchanged; spelled relies on this to keep spaces and punctuation. Empty text gives no
// pieces.
std::vector<std::pair<bool, std::string>> pieces(const std::string &text) {
  std::vector<std::pair<bool, std::string>> out;
  for (size_t i = 0; i < text.size();) {
    const bool word = identifierChar(text[i]);
    size_t end = i;
    while (end < text.size() && identifierChar(text[end]) == word) ++end;
    out.emplace_back(word, text.substr(i, end - i));
    i = end;
  }
  return out;
}

namespace {

// Keywords everywhere, type names after "As": spelled as the language does.
std::string spelled(const std::string &declaration) {
  std::string out;
  // The last word in lower case. Runs between words leave it alone, so the space in "as string"
  // does not hide the "as". Thus "Find(text as string)" becomes "Find(text As String)": the
  // parameter called text keeps its spelling, since no "as" stands before it.
  std::string previous;
  for (auto [isWord, word] : pieces(declaration)) {
    if (!isWord) {
      out += word;
      continue;
    }
    std::string key = lower(word);
    auto known = spellings().find(key);
    bool keyword = key == "as" || key == "byref" || key == "byval" || key == "optional" || key == "paramarray" ||
                   key == "extends" || key == "assigns";
    if (known != spellings().end() && (keyword || previous == "as")) word = known->second;
    out += word;
    previous = key;
  }
  return out;
}

// The key keeps the registered spelling and only the signature is respelled, so a change to the
// spelling table does not alter keys. With the extends part removed, a method gets the same key
// whether it came from a module or a direct class extension.
Member methodMember(const json &m, Group group) {
  const std::string declaration = m.value("declaration", std::string());
  const std::string key = withoutExtends(declaration);
  return {group, leadingName(key), key, spelled(key), m};
}

Member propertyMember(const json &p, Group group) {
  const std::string name = p.value("name", std::string());
  // The "as " put in front makes spelled treat the type as a type name, and substr(3) takes it off
  // again: "integer" goes in as "as integer", comes out as "As Integer" and leaves "Integer".
  return {group, name, name, name + " As " + spelled("as " + p.value("type", std::string())).substr(3), p};
}

// A constant is keyed by its bare name, so its description still matches when the value changes:
// "kMax = 5" has the key "kMax" while the signature keeps the value. An event is keyed by its
// whole declaration, so changing a parameter gives it a new key.
Member declaredMember(const json &d, Group group) {
  const std::string declaration = d.value("declaration", std::string());
  const std::string name = group == Group::Constant ? trimmed(declaration.substr(0, declaration.find('=')))
                                                    : declaration;
  return {group, leadingName(declaration), group == Group::Constant ? leadingName(name) : declaration,
          spelled(declaration), d};
}

// A list that is absent or not an array adds nothing, so records need to carry only the lists they
// use. The group decides how an item is read: properties from name and type, the rest from their
// declaration.
void addList(std::vector<Member> &out, const json &record, const char *list, Group group) {
  if (!record.contains(list) || !record[list].is_array()) return;
  for (const json &item : record[list]) {
    if (group == Group::Property || group == Group::SharedProperty)
      out.push_back(propertyMember(item, group));
    else if (group == Group::Event || group == Group::Constant)
      out.push_back(declaredMember(item, group));
    else
      out.push_back(methodMember(item, group));
  }
}

std::vector<Member> classMembers(const json &record) {
  std::vector<Member> out;
  addList(out, record, "properties", Group::Property);
  addList(out, record, "methods", Group::Method);
  addList(out, record, "events", Group::Event);
  addList(out, record, "constants", Group::Constant);
  addList(out, record, "sharedProperties", Group::SharedProperty);
  addList(out, record, "sharedMethods", Group::SharedMethod);
  return out;
}

// The owners of one report by key, each once, in the order first met.
class OwnerList {
 public:
  // The key alone decides identity; kind and name count only when the owner is first met. The
  // returned reference points into a vector, so it is good only until a later get adds an owner.
  // The index holds positions rather than pointers because the vector moves its elements as it
  // grows.
  Owner &get(OwnerKind kind, const std::string &name, const std::string &key) {
    auto found = index_.find(key);
    if (found != index_.end()) return owners_[found->second];
    index_.emplace(key, owners_.size());
    owners_.push_back(Owner{kind, name, key, "", nullptr, {}});
    return owners_.back();
  }
  // One pass per kind gives the page order while keeping the order first met within each kind. A
  // new OwnerKind must be added to this list, or its owners are dropped from the result.
  std::vector<Owner> ordered() const {
    std::vector<Owner> out;
    for (OwnerKind kind : {OwnerKind::Class, OwnerKind::Module, OwnerKind::Global, OwnerKind::Extension,
                           OwnerKind::Control, OwnerKind::Interface, OwnerKind::Database})
      for (const Owner &o : owners_)
        if (o.kind == kind) out.push_back(o);
    return out;
  }

 private:
  std::vector<Owner> owners_;
  std::map<std::string, size_t> index_;
};

// A module's methods all extend one class: it is that class's extension.
std::string extendedClass(const json &module) {
  // A single method that extends nothing, or extends a class spelled differently from the others,
  // makes the answer empty, and the record is then handled as an ordinary module.
  std::string extended;
  if (!module.contains("methods") || module["methods"].empty()) return "";
  for (const json &m : module["methods"]) {
    std::string cls = extendedBy(m.value("declaration", std::string()));
    if (cls.empty() || (!extended.empty() && cls != extended)) return "";
    extended = cls;
  }
  return extended;
}

// Splits one module record. Methods go to the extension if all of them extend one class; otherwise
// those with global scope go to the global functions. What remains, with the properties and
// constants, stays in own for the module itself.
void addModule(OwnerList &owners, const json &r) {
  const std::string name = r.value("name", std::string());
  const std::string extended = extendedClass(r);
  std::vector<Member> own;
  addList(own, r, "properties", Group::Property);
  for (const json &m : r.value("methods", json::array())) {
    Member member = methodMember(m, Group::Method);
    Owner *target = nullptr;
    if (!extended.empty())
      target = &owners.get(OwnerKind::Extension, extended, "extension " + extended);
    else if ((flagsOf(m) & kScopeMask) == kScopeGlobal)
      target = &owners.get(OwnerKind::Global, "", "global");
    if (!target) {
      own.push_back(member);
      continue;
    }
    // Set only while empty, so when several modules feed one owner the first one is named.
    if (target->receivedAs.empty()) target->receivedAs = "module " + name;
    target->members.push_back(member);
  }
  addList(own, r, "constants", Group::Constant);
  const size_t methods = r.value("methods", json::array()).size();
  // True when own holds nothing but properties and constants, that is, no method stayed. A module
  // of three global methods and nothing else leaves own empty and gets no owner; with one constant
  // added it is kept for that constant. A module without methods is kept even when empty, because
  // methods is 0.
  const bool allMoved = methods > 0 && own.size() == r.value("properties", json::array()).size() +
                                                         r.value("constants", json::array()).size();
  if (own.empty() && allMoved) return;  // only the extension or the global functions it was built for
  Owner &module = owners.get(OwnerKind::Module, name, "module " + name);
  module.record = r;
  module.members.insert(module.members.end(), own.begin(), own.end());
}

}  // namespace

std::vector<Owner> ownersOf(const json &report) {
  OwnerList owners;
  // Counts records of every kind from 1 and serves only to keep the database keys apart: a cursor
  // in third place gets the key "database cursor 3", so two cursors do not merge.
  size_t index = 0;
  for (const json &r : report.value("registered", json::array())) {
    ++index;
    const std::string kind = r.value("kind", std::string());
    const std::string name = r.value("name", std::string());
    if (kind == "class" || kind == "control" || kind == "interface") {
      OwnerKind k = kind == "class" ? OwnerKind::Class : kind == "control" ? OwnerKind::Control : OwnerKind::Interface;
      Owner &o = owners.get(k, name, kind + " " + name);
      // The first record under a key wins; a repeated one does not add its members a second time.
      if (o.record.is_null()) {
        o.record = r;
        o.members = classMembers(r);
      }
    } else if (kind == "classExtension") {
      Owner &o = owners.get(OwnerKind::Extension, name, "extension " + name);
      o.record = r;
      // Members are appended, not replaced, because a module extending the same class may already
      // have filled this owner under the same key.
      for (Member &m : classMembers(r)) o.members.push_back(m);
    } else if (kind == "module") {
      addModule(owners, r);
    } else if (kind == "method") {
      owners.get(OwnerKind::Global, "", "global").members.push_back(methodMember(r, Group::Method));
    } else if (kind == "dbEngine" || kind == "dbCursor") {
      std::string label = kind == "dbEngine" ? "database engine" : "database cursor";
      Owner &o = owners.get(OwnerKind::Database, label, label + " " + std::to_string(index));
      o.record = r;
    }
  }
  return owners.ordered();
}

// Flag i belongs to label i, so runs and labels must be in the same order; runs beyond the last
// label are ignored. Keys registered in no run have no entry in the map.
Registered registeredAt(const json &matrix) {
  Registered out;
  const json &runs = matrix.value("runs", json::array());
  for (const json &label : matrix.value("labels", json::array())) out.labels.push_back(label.get<std::string>());
  const size_t n = out.labels.size();
  for (size_t i = 0; i < runs.size() && i < n; ++i) {
    // A crashed run leaves its flags false, so versionsText reads that version as one where
    // nothing is registered.
    if (runs[i].contains("crashed")) continue;
    for (const Owner &o : ownersOf(runs[i])) {
      auto mark = [&](const std::string &key) {
        auto &flags = out.at[key];
        // Sizes the row when the key is first met, with false for the other runs; later calls
        // leave it as it is.
        flags.resize(n, false);
        flags[i] = true;
      };
      mark(o.key);
      // The line break separates owner key from member key, which keeps a member's entry distinct
      // from the owner's own.
      for (const Member &m : o.members) mark(o.key + "\n" + m.key);
    }
  }
  return out;
}

namespace {

// "2013.00" as the gates are written, "2013.0"; "2021.03" as it is.
std::string gateLabel(const std::string &label) {
  size_t point = label.find('.');
  if (point == std::string::npos) return label;
  // Only a fraction made up of zeros is shortened, so "2010.029" and "2021.10" stay as they are.
  if (label.find_first_not_of('0', point + 1) == std::string::npos) return label.substr(0, point) + ".0";
  return label;
}

}  // namespace

std::optional<std::string> versionsText(const std::vector<bool> &at, const std::vector<std::string> &labels) {
  std::vector<std::string> parts;
  const size_t n = std::min(at.size(), labels.size());
  // Each turn takes one unbroken stretch of set flags, from i to end. With labels 2012.00, 2013.00
  // and 2021.03 and flags true, false, true, the first stretch gives "below 2013.0" and the second
  // "from 2021.03", joined by " and ".
  for (size_t i = 0; i < n;) {
    if (!at[i]) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end + 1 < n && at[end + 1]) ++end;
    const bool fromStart = i == 0, toEnd = end + 1 == n;
    // A stretch covering everything returns the empty text, which callers must keep apart from the
    // nullopt given when no flag is set. Past this point, labels[end + 1] is read only where the
    // stretch stops before the last label.
    if (fromStart && toEnd) return std::string();
    if (fromStart)
      parts.push_back("below " + gateLabel(labels[end + 1]));
    else if (toEnd)
      parts.push_back("from " + gateLabel(labels[i]));
    else
      parts.push_back("from " + gateLabel(labels[i]) + " up to below " + gateLabel(labels[end + 1]));
    i = end + 1;
  }
  if (parts.empty()) return std::nullopt;
  std::string text;
  for (const std::string &p : parts) text += (text.empty() ? "" : " and ") + p;
  return text;
}

namespace {

// Adds every problem it finds instead of stopping at the first, except when the entry is not an
// object and has no fields to look at. An empty text counts as no text. With owner set, members is
// also allowed, but its contents are left to the caller.
void checkFields(const json &entry, const std::string &what, bool owner, bool needsLinux,
                 std::vector<std::string> &problems) {
  if (!entry.is_object()) {
    problems.push_back(what + ": not an object");
    return;
  }
  for (const auto &[field, value] : entry.items()) {
    bool text = field == "summary" || field == "linux" || field == "instead";
    if (owner && field == "members") {
      if (!value.is_object()) problems.push_back(what + ": members is not an object");
    } else if (!text) {
      problems.push_back(what + ": unknown field \"" + field + "\"");
    } else if (!value.is_string() || value.get<std::string>().empty()) {
      problems.push_back(what + ": " + field + " is not a text");
    }
  }
  if (!entry.contains("summary")) problems.push_back(what + ": no summary (what it is for)");
  if (needsLinux && !entry.contains("linux")) problems.push_back(what + ": does not say what it does on Linux");
}

}  // namespace

std::vector<std::string> descriptionProblems(const json &descriptions, const json &matrix) {
  std::vector<std::string> problems;
  if (!descriptions.is_object()) return {"the descriptions are not a JSON object"};
  // Everything registered at some version, by owner.
  std::map<std::string, std::map<std::string, Group>> registered;
  // Members of all modules pooled, against which the entries under the any-module key are checked:
  // such an entry is valid if at least one module registers that member.
  std::map<std::string, Group> anyModule;
  for (const json &run : matrix.value("runs", json::array())) {
    if (run.contains("crashed")) continue;
    for (const Owner &o : ownersOf(run)) {
      auto &members = registered[o.key];
      for (const Member &m : o.members) {
        members.emplace(m.key, m.group);
        if (o.kind == OwnerKind::Module) anyModule.emplace(m.key, m.group);
      }
    }
  }
  const json none = json::object();
  const json &wildcard = descriptions.contains(kAnyModule) ? descriptions[kAnyModule].value("members", none) : none;
  for (const auto &[owner, members] : registered) {
    // rfind with position 0 tests for the prefix only. The shared descriptions apply to modules
    // alone; a class member needs an entry under its own owner.
    const bool isModule = owner.rfind("module ", 0) == 0;
    const json *entry = descriptions.contains(owner) ? &descriptions[owner] : nullptr;
    if (!entry) problems.push_back("no description of " + owner);
    const json &described = entry && entry->is_object() ? entry->value("members", none) : none;
    for (const auto &[m, group] : members)
      if (!described.contains(m) && !(isModule && wildcard.contains(m)))
        problems.push_back("no description of " + owner + ": " + m);
  }
  // The other direction: the loop above looks for registered things without a description, this
  // one for descriptions without a registered thing.
  for (const auto &[owner, entry] : descriptions.items()) {
    const bool any = owner == kAnyModule;
    if (!any && !registered.count(owner)) problems.push_back("the description of " + owner + " names nothing registered");
    if (any) {
      if (!entry.is_object() || entry.size() != 1 || !entry.contains("members"))
        problems.push_back(owner + ": holds only members");
    } else {
      checkFields(entry, owner, true, false, problems);
    }
    // The wrong shape has already been reported by this point, so the entry is skipped rather than
    // walked.
    if (!entry.is_object() || !entry.contains("members") || !entry["members"].is_object()) continue;
    const auto found = registered.find(owner);
    const std::map<std::string, Group> nothing;
    const std::map<std::string, Group> &known = any ? anyModule : found == registered.end() ? nothing : found->second;
    for (const auto &[member, text] : entry["members"].items()) {
      const std::string what = owner + ": " + member;
      const auto group = known.find(member);
      // An owner that is not registered has an empty set of known members, so each of its
      // described members is reported as well as the owner.
      if (group == known.end()) problems.push_back("the description of " + what + " names nothing registered");
      // A constant's value is the same everywhere: only the others say what they do on Linux.
      const bool needsLinux = group != known.end() && group->second != Group::Constant;
      checkFields(text, what, false, needsLinux, problems);
    }
  }
  return problems;
}

}  // namespace plugin_host::help
