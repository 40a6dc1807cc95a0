// A test fixture on a stand-in host reset to its default configuration.
#pragma once

#include <gtest/gtest.h>

#include "StandinHost.h"

namespace host_test {

// Resets the stand-in host before each test.
class FreshHostTest : public testing::Test {
 protected:
  standin::Host &host = standin::Host::instance();
  void SetUp() override { host.reset(); }
};

}  // namespace host_test
