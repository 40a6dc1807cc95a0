// Tests of the part's registered API through the built shared library: the
// library is loaded once per test process and started in a fresh stand-in
// host, and its handlers are reached only as the host reaches them, by class
// name, property name and declaration.
#pragma once

#include <dlfcn.h>

#include <cstdlib>
#include <string>

#include "HostEntries.h"
#include "PluginFixture.h"
#include "REALaccessors.h"

namespace zkv_test {

// The test is the developer's code and calls the host's entries
// (standin::...) directly: the names in the global namespace are the glue of
// the library copy linked into the test binary, which is not started here.

// The host versions of the golden dumps.
constexpr double kHostVersions[] = {0.0,     2012.0,  2013.0,  2019.01, 2019.02, 2020.01,
                                    2020.02, 2021.02, 2021.03, 2999.99, 3000.0};
constexpr double kDefaultHost = 2023.05;

class PluginLibraryTest : public PluginTest {
 protected:
  // Starts the shared library in a fresh host with ZKVDEBUG set to zkvdebug
  // (unset for null); returns what the start-up logged.
  std::vector<std::string> StartLibrary(standin::HostConfig config = standin::HostConfig(),
                                        const char *zkvdebug = nullptr) {
    if (zkvdebug)
      setenv("ZKVDEBUG", zkvdebug, 1);
    else
      unsetenv("ZKVDEBUG");
    host.reset(config);
    std::vector<std::string> lines = LogLines([] { LibraryMain()(&standin::Host::resolve); });
    unsetenv("ZKVDEBUG");
    return lines;
  }
  std::vector<std::string> StartLibraryOn(double hostVersion) {
    standin::HostConfig config;
    config.hostVersion = hostVersion;
    return StartLibrary(config);
  }
  void SetUp() override { StartLibrary(); }

  // The library's debugging flag, through the hidden Debugging property of
  // one of the modules the part builds (hosts from 2013.0 to below 3000.0).
  void SetDebugging(bool on) { ASSERT_TRUE(host.setSharedBoolean("MacOSXGlobalsZKV", "Debugging", on)); }

  // A global function by declaration, registered one by one or in the module.
  template <typename F>
  F *Global(const std::string &declaration) {
    REALproc p = host.findGlobalMethod(declaration);
    if (!p) p = host.findMethod("MacOSXGlobalsZKV", declaration);
    return reinterpret_cast<F *>(p);
  }
  // A method of a class, a class extension or a module, by declaration.
  template <typename F>
  F *Method(const std::string &owner, const std::string &declaration) {
    return reinterpret_cast<F *>(host.findMethod(owner, declaration));
  }
  // The record the host received for a class or class extension.
  const REALclassDefinition *Registered(const std::string &name) const {
    for (const standin::Registration &r : host.registrations())
      if ((r.what == standin::Registration::What::Class || r.what == standin::Registration::What::ClassExtension) &&
          r.name == name)
        return static_cast<const REALclassDefinition *>(r.record);
    return nullptr;
  }
  // A property of a registered class, by name.
  const REALproperty *Property(const std::string &className, const std::string &name) const {
    const REALclassDefinition *d = Registered(className);
    if (!d) return nullptr;
    for (size_t i = 0; i < d->propertyCount; ++i)
      if (name == d->properties[i].name) return &d->properties[i];
    return nullptr;
  }

  // An Integer property through the host's accessor.
  int64_t Integer(REALobject o, const char *name) {
    int64_t value = 0x5A5A;
    EXPECT_TRUE(standin::REALGetPropValueInteger(o, name, &value)) << name;
    return value;
  }
  // A String property through the host's accessor, as UTF-8 (and whether nil).
  std::string String(REALobject o, const char *name, bool *isNil = nullptr) {
    REALstring s = nullptr;
    EXPECT_TRUE(standin::REALGetPropValueString(o, name, &s)) << name;
    if (isNil) *isNil = s == nullptr;
    std::string text = s ? host.bytes(s) : "";
    standin::REALUnlockString(s);
    return text;
  }
  // A Boolean property as the host reads it: the instance byte for the
  // standard getter, else the custom getter.
  bool Boolean(REALobject o, const std::string &className, const std::string &name) {
    const REALproperty *p = Property(className, name);
    if (!p) {
      ADD_FAILURE() << "no property " << className << "." << name;
      return false;
    }
    if (IsStandardAccessor(p->getter)) return *(static_cast<const char *>(host.instanceData(o)) + p->param) != 0;
    return reinterpret_cast<bool (*)(REALobject, intptr_t)>(p->getter)(o, p->param);
  }

  // A host string of UTF-8 text; the test releases it.
  REALstring Str(const std::string &text) { return host.makeString(text, kREALTextEncodingUTF8); }

  // The text of a string the library returned; releases it.
  std::string Take(REALstring s) {
    std::string text = host.bytes(s);
    standin::REALUnlockString(s);
    return text;
  }

 private:
  using PluginMain = void (*)(void *(*)(const char *));
  static PluginMain LibraryMain() {
    // Never closed: the host keeps the records for the life of the process.
    static void *library = dlopen(ZKV_PLUGIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      ADD_FAILURE() << "cannot load " << ZKV_PLUGIN_LIBRARY << ": " << dlerror();
      std::abort();
    }
    return reinterpret_cast<PluginMain>(dlsym(library, "REALPluginMain"));
  }
};

}  // namespace zkv_test
