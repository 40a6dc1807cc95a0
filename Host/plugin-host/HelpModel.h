// The registered API as the host language's user sees it, read from a
// `--json` report: classes, modules, global functions and the methods added
// to host classes, whatever records carried them (a built extension module
// is the extension again, a built globals module the global functions).
// Each owner and member has the key its description is filed under, and the
// host versions it is registered at come from a `--versions --json` matrix.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace plugin_host::help {

// In the order the page lists them.
enum class Group { Property, Method, Event, Constant, SharedProperty, SharedMethod, Other };

struct Member {
  Group group = Group::Method;
  std::string name;       // "CopyFile", "kFlagsACL"
  std::string key;        // a name (properties, constants) or the declaration, extends part removed
  std::string signature;  // as the user writes it
  nlohmann::json record;  // the report's record of it (flags, attributes, access)
};

enum class OwnerKind { Class, Module, Global, Extension, Control, Interface, Database };

struct Owner {
  OwnerKind kind = OwnerKind::Class;
  std::string name;             // "CopyFileZKV", "FolderItem"; "" for the global functions
  std::string key;              // "class CopyFileZKV", "extension FolderItem", "module M", "global"
  std::string receivedAs;       // the record's kind and name when the host got another form
  nlohmann::json record;        // the record the host received (null for the global functions)
  std::vector<Member> members;  // in registration order
};

// A text cut into identifiers (first: true) and the runs between them, in
// order: what the signatures and the descriptions mark word by word.
std::vector<std::pair<bool, std::string>> pieces(const std::string &text);

// The owners of one report, in the order of the page's contents: classes,
// modules, global functions, extensions, then controls, interfaces and
// database records.
std::vector<Owner> ownersOf(const nlohmann::json &report);

// The key under which a description is filed for a member of any module.
inline const char *const kAnyModule = "module *";

// Where each owner and member (owner key, then owner key + "\n" + member key)
// is registered: one flag per run of the matrix.
struct Registered {
  std::vector<std::string> labels;  // the runs' host versions, "2013.00"
  std::map<std::string, std::vector<bool>> at;
};
Registered registeredAt(const nlohmann::json &matrix);

// "from 2021.03", "below 2013.0 and from 3000.0", "from 2013.0 up to below
// 3000.0"; empty when registered at every version of the matrix, nullopt when
// at none.
std::optional<std::string> versionsText(const std::vector<bool> &at, const std::vector<std::string> &labels);

// A description document's problems against a matrix: owners and members
// registered at some version without a description, descriptions of nothing
// registered, and fields it does not know.
std::vector<std::string> descriptionProblems(const nlohmann::json &descriptions, const nlohmann::json &matrix);

}  // namespace plugin_host::help
