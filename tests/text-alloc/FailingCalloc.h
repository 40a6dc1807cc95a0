// A calloc that fails on request, and a text fixture that runs code under it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "TextTestSupport.h"

namespace text_alloc {

// Makes the n-th calloc call from now fail (1 = the next); 0 disarms.
void FailCallocCall(int n);
// True while an armed failure has not been reached.
bool CallocFailurePending();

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
