// Every method the plug-in registered, found in the records the stand-in
// host received, and a generic caller for them: the declaration gives the
// parameter and result kinds, and a handler is called the way a host calls
// it by declaration. Integer-class arguments (pointers, integers, booleans)
// and floating-point ones travel in separate register sequences on x86_64
// and aarch64, so six of the one and four of the other reach any handler of
// this part. Shared by the hostile-input and the thread suites.
#pragma once

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "REALplugin.h"
#include "StandinHost.h"

namespace zkv_api {

enum class Kind { None, Pointer, String, Integer, Boolean, Double };

struct Parameter {
  Kind kind;
  bool byRef;
  std::string type;  // as declared, e.g. "FolderItem"
};

struct Method {
  std::string owner;        // class or module name
  std::string declaration;  // as registered
  REALproc handler;
  bool takesSelf;           // an instance method of a class
  std::vector<Parameter> parameters;
  Kind result;
  std::string resultType;
};

inline std::string Lower(std::string s) {
  for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

inline Kind KindOf(const std::string &type) {
  const std::string t = Lower(type);
  if (t.empty()) return Kind::None;
  if (t == "string") return Kind::String;
  if (t == "integer" || t == "int64" || t == "uint64" || t == "int32" || t == "uint32") return Kind::Integer;
  if (t == "boolean") return Kind::Boolean;
  if (t == "double" || t == "single") return Kind::Double;
  return Kind::Pointer;  // FolderItem, a class of the part, any object
}

inline std::string Trim(const std::string &s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// "Name(a as T, byref b as U) as R", "Name as R", "Name".
inline void Parse(Method &m) {
  const std::string &d = m.declaration;
  const size_t open = d.find('(');
  std::string tail = d;
  if (open != std::string::npos) {
    const size_t close = d.find(')', open);
    std::string list = d.substr(open + 1, close - open - 1);
    tail = d.substr(close + 1);
    size_t at = 0;
    while (at <= list.size() && !Trim(list).empty()) {
      size_t comma = list.find(',', at);
      std::string p = Trim(list.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
      Parameter parameter{Kind::None, false, ""};
      std::string lower = Lower(p);
      if (lower.rfind("byref ", 0) == 0) parameter.byRef = true;
      const size_t as = lower.rfind(" as ");
      parameter.type = as == std::string::npos ? "" : Trim(p.substr(as + 4));
      parameter.kind = KindOf(parameter.type);
      m.parameters.push_back(parameter);
      if (comma == std::string::npos) break;
      at = comma + 1;
    }
  } else {
    tail = d.substr(d.find(' ') == std::string::npos ? d.size() : d.find(' '));
  }
  const std::string lowerTail = Lower(tail);
  const size_t as = lowerTail.find(" as ");
  m.resultType = as == std::string::npos ? "" : Trim(tail.substr(as + 4));
  m.result = KindOf(m.resultType);
}

inline void Add(std::vector<Method> &out, const std::string &owner, const REALmethodDefinition *list, size_t count,
                bool takesSelf) {
  for (size_t i = 0; list && i < count; ++i) {
    if (!list[i].declaration || !list[i].function) continue;
    Method m{owner, list[i].declaration, list[i].function, takesSelf, {}, Kind::None, ""};
    Parse(m);
    out.push_back(m);
  }
}

// Every method, shared method and extension or module method registered.
inline std::vector<Method> RegisteredMethods(const standin::Host &host) {
  std::vector<Method> out;
  for (const standin::Registration &r : host.registrations()) {
    using What = standin::Registration::What;
    if (r.what == What::Class || r.what == What::ClassExtension) {
      auto *c = static_cast<const REALclassDefinition *>(r.record);
      const bool instance = r.what == What::Class;
      Add(out, c->name, c->methods, c->methodCount, instance);
      Add(out, c->name, c->sharedMethods, c->sharedMethodCount, false);
    } else if (r.what == What::Module) {
      auto *mod = static_cast<const REALmoduleDefinition *>(r.record);
      Add(out, mod->name, mod->methods, mod->methodCount, false);
    } else if (r.what == What::Method) {
      Add(out, "", static_cast<const REALmethodDefinition *>(r.record), 1, false);
    }
  }
  return out;
}

// One argument: integer class (pointers, integers, booleans) or double.
struct Argument {
  bool isDouble = false;
  intptr_t integer = 0;
  double real = 0;
};
inline Argument Int(intptr_t v) { return Argument{false, v, 0}; }
inline Argument Ptr(const void *p) { return Int(reinterpret_cast<intptr_t>(p)); }
inline Argument Real(double v) { return Argument{true, 0, v}; }

// What a handler gave back: its integer-class result, or its double one.
struct Result {
  intptr_t integer = 0;
  double real = 0;
};

// Calls handler with self first (when it takes one) and the arguments in
// order, as the host calls a handler of declaration m.
inline Result Invoke(const Method &m, REALobject self, const std::vector<Argument> &arguments) {
  intptr_t ints[6] = {};
  double reals[4] = {};
  int ni = 0, nr = 0;
  if (m.takesSelf) ints[ni++] = reinterpret_cast<intptr_t>(self);
  for (const Argument &a : arguments) {
    if (a.isDouble) {
      if (nr < 4) reals[nr++] = a.real;
    } else if (ni < 6) {
      ints[ni++] = a.integer;
    }
  }
  Result r;
  if (m.result == Kind::Double) {
    using F = double (*)(intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, double, double, double, double);
    r.real = reinterpret_cast<F>(m.handler)(ints[0], ints[1], ints[2], ints[3], ints[4], ints[5], reals[0], reals[1],
                                            reals[2], reals[3]);
  } else {
    using F = intptr_t (*)(intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, double, double, double,
                           double);
    r.integer = reinterpret_cast<F>(m.handler)(ints[0], ints[1], ints[2], ints[3], ints[4], ints[5], reals[0],
                                               reals[1], reals[2], reals[3]);
    if (m.result == Kind::Boolean) r.integer &= 0xFF;  // a bool comes back in the low byte alone
    if (m.result == Kind::None) r.integer = 0;
  }
  return r;
}

}  // namespace zkv_api
