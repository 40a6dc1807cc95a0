// A text fixture that runs code with the next calloc call failing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "FailingCalloc.h"
#include "TextTestSupport.h"

namespace text_alloc {

using zkv_test::CallocFailurePending;
using zkv_test::FailCallocCall;

class AllocTest : public text_test::TextTest {
 protected:
  void TearDown() override {
    FailCallocCall(0);
    text_test::TextTest::TearDown();
  }
  // The log lines of fn, run with the next calloc call failing. reached
  // tells whether fn asked for a block at all.
  std::vector<std::string> FailingNext(const std::function<void()> &fn, bool *reached = nullptr) {
    std::vector<std::string> lines = zkv_test::LogLines([&] {
      FailCallocCall(1);
      fn();
      if (reached) *reached = !CallocFailurePending();
      FailCallocCall(0);
    });
    return lines;
  }
};

}  // namespace text_alloc
