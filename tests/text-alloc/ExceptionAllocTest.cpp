// The exception raisers when their message block cannot be had: the short
// bounds message, and the standard-exception message built on the stack.
#include <new>
#include <stdexcept>
#include <string>

#include "AllocTest.h"
#include "rbException.h"

namespace {

using testing::IsEmpty;
using text_alloc::AllocTest;

// n counts copies, not bytes: a two-byte s repeated 200 times gives 400 bytes, and an n of zero or
// less gives an empty string.
std::string Repeat(const std::string &s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Each case makes the raiser's calloc call fail and expects the same fixed text, with no name,
// range or value in it. Null, empty and very long names and the ends of the int64_t range must not
// change that outcome.
TEST_F(AllocTest, OutOfBoundsWithoutBufferRaisesTheShortMessage) {
  struct Case {
    int64_t value, lower, upper;
    const char *parameter, *method;
  };
  // The last case keeps bare c_str() pointers into this string, so it has to outlive the table.
  const std::string longName(1000, 'p');
  const Case cases[] = {
      {10, 0, 5, "index", nullptr},
      {-1, 0, 5, nullptr, "InsertZKV"},
      {0, 0, 0, "", ""},
      {INT64_MAX, INT64_MIN, INT64_MIN, longName.c_str(), longName.c_str()},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " " << (c.parameter ? c.parameter : "(null)"));
    bool reached = false;
    EXPECT_THAT(FailingNext([&] { RaiseOutOfBoundsException(c.value, c.lower, c.upper, c.parameter, c.method); },
                            &reached),
                IsEmpty());
    EXPECT_TRUE(reached);
    auto e = host.takePendingException();
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->className, "OutOfBoundsException");
    EXPECT_EQ(e->message, "Out of Bounds");
    EXPECT_EQ(e->errorNumber, 0);
  }
}

struct EmptyBadAlloc : std::bad_alloc {
  const char *what() const noexcept override { return ""; }
};
struct NullWhat : std::exception {
  const char *what() const noexcept override { return nullptr; }
};

TEST_F(AllocTest, StandardExceptionWithoutHeapKeepsTheMessageForm) {
  // Debugging is on so that the empty log expected below means silence, not merely suppressed
  // debug lines.
  setDebugging(1);
  const std::bad_alloc badAlloc;
  const EmptyBadAlloc emptyBadAlloc;
  const std::out_of_range outOfRange("index 7");
  const std::overflow_error emptyOverflow("");
  const NullWhat nullWhat;
  const std::runtime_error longText(std::string(400, 'x'));
  // 16 bytes of message before the letters, so the stack buffer ends inside
  // a two-byte sequence.
  const std::runtime_error cutSequence("a" + Repeat("\xC3\xA9", 200));
  struct Case {
    const char *name;
    // The reference keeps the dynamic type, which decides class and wording; a copy would be
    // sliced to std::exception. The exceptions must therefore outlive the table.
    const std::exception &exception;
    std::string className, withHeap, withoutHeap;
  };
  // Without heap the message ends at 255 bytes at most. "C++ Exception: " takes 15, which leaves
  // room for 240 of the 400 letters x. In the cut sequence 16 bytes come first and 119 two-byte
  // letters bring it to 254; half of the next letter would still fit, but it is dropped whole.
  const Case cases[] = {
      {"bad_alloc", badAlloc, "OutOfMemoryException", "Failed to allocate memory: std::bad_alloc",
       "Failed to allocate memory: std::bad_alloc"},
      {"empty bad_alloc", emptyBadAlloc, "OutOfMemoryException", "Failed to allocate memory.",
       "Failed to allocate memory."},
      {"out_of_range", outOfRange, "OutOfBoundsException", "C++ reports range error: index 7",
       "C++ reports range error: index 7"},
      {"empty overflow", emptyOverflow, "OutOfBoundsException", "C++ reports overflow error.",
       "C++ reports overflow error."},
      {"null what", nullWhat, "RuntimeException", "C++ Exception.", "C++ Exception."},
      {"long", longText, "RuntimeException", "C++ Exception: " + std::string(400, 'x'),
       "C++ Exception: " + std::string(240, 'x')},
      {"cut sequence", cutSequence, "RuntimeException", "C++ Exception: a" + Repeat("\xC3\xA9", 200),
       "C++ Exception: a" + Repeat("\xC3\xA9", 119)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    RaiseRuntimeException(c.exception);
    auto withHeap = host.takePendingException();
    ASSERT_TRUE(withHeap.has_value());
    EXPECT_EQ(withHeap->message, c.withHeap);

    // The same exception is raised again with calloc failing, so short messages must come out
    // identical and only the long ones are cut.
    bool reached = false;
    EXPECT_THAT(FailingNext([&] { RaiseRuntimeException(c.exception); }, &reached), IsEmpty());
    EXPECT_TRUE(reached);
    auto withoutHeap = host.takePendingException();
    ASSERT_TRUE(withoutHeap.has_value());
    EXPECT_EQ(withoutHeap->className, c.className);
    EXPECT_EQ(withoutHeap->message, c.withoutHeap);
    EXPECT_EQ(withoutHeap->errorNumber, 0);
  }
}

}  // namespace
