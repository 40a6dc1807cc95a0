// ZKV_TEST_UTF8_KERNEL=name runs the whole text suite (views through the
// stand-in host included) with that UTF-8 decoder kernel in place of the one
// chosen for the process; ctest runs the suite once per kernel this way.
#include <gtest/gtest.h>

#include <cstdlib>

#include "rbUnicodeKernels.h"

namespace {

class ForcedKernel : public testing::Environment {
 public:
  void SetUp() override {
    const char *name = std::getenv("ZKV_TEST_UTF8_KERNEL");
    if (!name || !*name) return;
    if (!rbunicode::ForceKernel(name)) GTEST_SKIP() << "this processor or build has no kernel " << name;
  }
};

testing::Environment *const kForcedKernel = testing::AddGlobalTestEnvironment(new ForcedKernel);

}  // namespace
