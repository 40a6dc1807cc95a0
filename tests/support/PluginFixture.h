// A test with the library started in a fresh stand-in host. Every test ends
// with no host-contract violation, nothing leaked and no stray exception;
// log lines are captured from stderr.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "REALexports.h"
#include "REALplugin.h"
#include "StandinHost.h"
#include "rbDebug.h"
#include "rbGuards.h"

namespace zkv_test {

// The lines written to stderr while fn runs.
inline std::vector<std::string> LogLines(const std::function<void()> &fn) {
  fflush(stderr);
  testing::internal::CaptureStderr();
  fn();
  fflush(stderr);
  std::istringstream in(testing::internal::GetCapturedStderr());
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class PluginTest : public testing::Test {
 protected:
  standin::Host &host = standin::Host::instance();

  // Resets the host with config and runs REALPluginMain on it; the debugging
  // flag is off afterwards unless on is asked for.
  void StartPlugin(const standin::HostConfig &config = standin::HostConfig(), bool debugging = false) {
    host.reset(config);
    setDebugging(0);
    REALPluginMain(&standin::Host::resolve);
    setDebugging(debugging ? 1 : 0);
  }

  void SetUp() override { StartPlugin(); }
  // Nothing a test made is left alive, and no raise is left untaken.
  void TearDown() override {
    EXPECT_THAT(host.violations(), testing::IsEmpty());
    EXPECT_EQ(host.live(standin::Kind::String), 0u) << "strings leaked";
    EXPECT_EQ(host.live(standin::Kind::Object), 0u) << "objects leaked";
    EXPECT_EQ(host.live(standin::Kind::StringData), 0u) << "string data not given back";
    EXPECT_EQ(host.live(standin::Kind::TextData), 0u) << "text data not given back";
    EXPECT_FALSE(host.pendingException().has_value()) << "an exception was raised and not expected";
  }
};

}  // namespace zkv_test
