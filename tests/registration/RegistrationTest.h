// Helpers for the registration-layer tests: a plug-in started on a chosen
// host version with an empty registration recorder, and small records.
#pragma once

#include <string>
#include <vector>

#include "PluginFixture.h"
#include "rbclassutil.h"

namespace zkv_test {

// Host versions at and just below every gate of the layer.
constexpr double kBefore2010029 = 2010.028;
constexpr double k2010029 = 2010.029;
constexpr double kBefore2013 = 2012.99;
constexpr double k2013 = 2013.0;
constexpr double kBefore202002 = 2020.01;
constexpr double k202002 = 2020.02;
constexpr double kBefore3000 = 2999.99;
constexpr double k3000 = 3000.0;

class RegistrationTest : public PluginTest {
 protected:
  // Starts the plug-in on hostVersion and forgets the start-up registrations
  // and the part's own API (the tests register records of the same names).
  void StartOn(double hostVersion) {
    standin::HostConfig config;
    config.hostVersion = hostVersion;
    StartPlugin(config);
    host.forgetRegisteredApi();
  }
  void SetUp() override { StartOn(2023.05); }

  const std::vector<standin::Registration> &Registered() { return host.registrations(); }

  // A record handed through with a fault the host cannot survive: the host
  // must have said so, in its registration words.
  void ExpectHostObjected() {
    EXPECT_THAT(host.takeViolations(), testing::Contains(testing::StartsWith("registration: ")));
  }
  // A record the host may or may not object to (a name or version it need
  // not accept); anything it says must be about registration.
  void ExpectAtMostRegistrationObjections() {
    EXPECT_THAT(host.takeViolations(), testing::Each(testing::StartsWith("registration: ")));
  }
};

// A list of one zero-filled entry: present, but never read with count 0.
template <typename Entry>
Entry *SomeList() {
  static Entry entries[1] = {};
  return entries;
}

// Every list of a class, extension or control present with count 0: each
// breaks the paired-list rule without anything being read.
template <typename Record>
void PresentEmptyLists(Record &record) {
  record.properties = SomeList<REALproperty>();
  record.methods = SomeList<REALmethodDefinition>();
  record.events = SomeList<REALevent>();
  record.eventInstances = SomeList<REALeventInstance>();
  record.constants = SomeList<REALconstant>();
  record.sharedProperties = SomeList<REALproperty>();
  record.sharedMethods = SomeList<REALmethodDefinition>();
  record.attributes = SomeList<REALattribute>();
  record.delegates = SomeList<REALdelegate>();
  record.enums = SomeList<REALenum>();
}

// A handler that is never called.
inline void NoOp() {}
inline REALproc Handler() { return &NoOp; }

inline REALmethodDefinition Method(const char *declaration, uint32_t flags = 0) {
  REALmethodDefinition method = {};
  method.function = Handler();
  method.declaration = declaration;
  method.mFlags = flags;
  return method;
}

// A property the host reads and writes in place at offset.
inline REALproperty StoredProperty(const char *name, const char *type, intptr_t offset, uint32_t flags = 0) {
  REALproperty property = {};
  property.name = name;
  property.type = type;
  property.flags = flags;
  property.getter = REALstandardGetter;
  property.setter = REALstandardSetter;
  property.param = offset;
  return property;
}

// A test name for a host version: "Host2013_000000".
inline std::string HostVersionName(double hostVersion) {
  std::string name = std::to_string(hostVersion);
  for (char &c : name)
    if (c == '.') c = '_';
  return "Host" + name;
}

// The prefixed line of the one-text LogMessage.
inline std::string Prefixed(const std::string &text) { return "ZKV Debug: " + text; }

}  // namespace zkv_test
