// A test fixture on a stand-in host reset to its default configuration.
#pragma once

#include <gtest/gtest.h>

#include "HostEntries.h"
#include "StandinHost.h"

namespace host_test {

// The record version the default host (2023.05) calls for.
constexpr int32_t kRecordVersion = 13;

// Resets the stand-in host and announces the record version, as the library
// does before it registers anything; the registration list starts empty.
inline void ResetAndAnnounce(standin::Host &host) {
  host.reset();
  standin::RegisterPluginVersion(kRecordVersion);
  host.clearRegistrations();
}

// Resets the stand-in host before each test.
class FreshHostTest : public testing::Test {
 protected:
  standin::Host &host = standin::Host::instance();
  void SetUp() override { ResetAndAnnounce(host); }
};

}  // namespace host_test
