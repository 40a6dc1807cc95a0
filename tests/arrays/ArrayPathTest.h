// The fixture of the suites built twice: ZKV_ARRAYS_DIRECT says whether the
// host's layout is the one the self-test accepts. Each test starts with the
// self-test done and the host's array-call counts at zero, so that a test
// sees only the host calls it caused itself.
#pragma once

#include <cstring>
#include <map>
#include <string>

#include "ArrayReferences.h"
#include "PluginFixture.h"
#include "rbArray.h"

namespace arrays_test {

constexpr bool kDirect = ZKV_ARRAYS_DIRECT != 0;

class ArrayPathTest : public zkv_test::PluginTest {
 protected:
  void SetUp() override {
    standin::HostConfig config;
    config.otherArrayLayout = !kDirect;
    StartPlugin(config);
    REALarrayInteger probe = REALCreateArrayInteger(0);
    ASSERT_NE(probe, nullptr);
    ASSERT_EQ(GetArrayBasePointer(probe) != nullptr, kDirect) << "the self-test decided otherwise";
    REALUnlockObject(probe);
    host.takeArrayCalls();
  }
};

// How often an entry was called, from Host::takeArrayCalls.
inline int64_t Calls(const std::map<std::string, int64_t> &calls, const std::string &entry) {
  auto it = calls.find(entry);
  return it == calls.end() ? 0 : it->second;
}

// An element as the stand-in host stores it (data address at 56 in both
// layouts), for the types the library has no getter for.
template <typename V>
V StoredElement(const void *array, int64_t index) {
  const char *data;
  std::memcpy(&data, static_cast<const char *>(array) + 56, sizeof data);
  V value;
  std::memcpy(&value, data + index * static_cast<int64_t>(sizeof(V)), sizeof value);
  return value;
}

}  // namespace arrays_test
