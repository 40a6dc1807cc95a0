// Host exceptions: class, whole message and error number as the host sees them.
#include <stdexcept>

#include "TextTestSupport.h"
#include "rbExceptionCommon.h"
#include "rbUtil.h"

namespace {

using text_test::TextTest;

// One row of the table: raise triggers the exception, and className and message are what the host
// must then report. The rows use different raisers and overloads, hence the std::function.
struct Raised {
  const char *name;
  std::function<void()> raise;
  std::string className, message;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const Raised &v, std::ostream *os) { *os << v.name; }

class Raisers : public TextTest, public testing::WithParamInterface<Raised> {};

TEST_P(Raisers, RaiseTheWholeMessage) {
  GetParam().raise();
  auto e = host.takePendingException();
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->className, GetParam().className);
  EXPECT_EQ(e->message, GetParam().message);
  EXPECT_EQ(e->errorNumber, 0);
}

// A class derived from std::overflow_error must still get the overflow wording, so the raiser has
// to match by type hierarchy and not by exact type.
struct Derived : std::overflow_error {
  Derived() : std::overflow_error("deep") {}
};
// With an empty what() the message ends in a full stop instead of a colon and text.
struct Quiet : std::exception {
  const char *what() const noexcept override { return ""; }
};

// The upper bound is exclusive: 0 and 5 print as "0 to 4", and an empty range of 0 and 0 prints as
// "0 to -1", so even the value 0 is too big. A null parameter name becomes "?", while a null or
// empty method is left out. The UTF-8 bytes must arrive unchanged even when the encoding passed is
// ASCII, a null message becomes an empty one, and an unknown class falls back to RuntimeException.
const Raised kRaised[] = {
    {"Runtime", [] { RaiseRuntimeException("boom"); }, "RuntimeException", "boom"},
    {"OutOfMemory", [] { RaiseOutOfMemoryException("full"); }, "OutOfMemoryException", "full"},
    {"Unsupported", [] { RaiseUnsupportedOperationException("no"); }, "UnsupportedOperationException", "no"},
    {"QuickTime", [] { RaiseQuickTimeException(); }, "UnsupportedOperationException",
     "QuickTime not available on Linux."},
    {"OutOfBoundsNoMethod", [] { RaiseOutOfBoundsException(10, 0, 5, "index", nullptr); }, "OutOfBoundsException",
     "The parameter index  is too big. Range is 0 to 4, but value is 10."},
    {"OutOfBoundsEmptyMethod", [] { RaiseOutOfBoundsException(0, 0, 0, "index", ""); }, "OutOfBoundsException",
     "The parameter index  is too big. Range is 0 to -1, but value is 0."},
    {"OutOfBoundsMethod", [] { RaiseOutOfBoundsException(-3, -2, 9, nullptr, "Foo"); }, "OutOfBoundsException",
     "The parameter ? to method Foo is too small. Range is -2 to 8, but value is -3."},
    {"BadAlloc", [] { RaiseRuntimeException(std::bad_alloc()); }, "OutOfMemoryException",
     "Failed to allocate memory: std::bad_alloc"},
    {"OutOfRange", [] { RaiseRuntimeException(std::out_of_range("at 7")); }, "OutOfBoundsException",
     "C++ reports range error: at 7"},
    {"RangeError", [] { RaiseRuntimeException(std::range_error("r")); }, "OutOfBoundsException",
     "C++ reports range error: r"},
    {"DerivedOverflow", [] { RaiseRuntimeException(Derived()); }, "OutOfBoundsException",
     "C++ reports overflow error: deep"},
    {"Underflow", [] { RaiseRuntimeException(std::underflow_error("u")); }, "OutOfBoundsException",
     "C++ reports underflow error: u"},
    {"OtherEmptyWhat", [] { RaiseRuntimeException(Quiet()); }, "RuntimeException", "C++ Exception."},
    {"Logic", [] { RaiseRuntimeException(std::logic_error("l")); }, "RuntimeException", "C++ Exception: l"},
    {"ThreeTexts", [] { RaiseException("RuntimeException", "a", "\xC3\xA9", "c", kREALTextEncodingUTF8); },
     "RuntimeException", "a\xC3\xA9" "c"},
    {"Utf8Message", [] { RaiseException("RuntimeException", "\xC3\xA9", kREALTextEncodingASCII); }, "RuntimeException",
     "\xC3\xA9"},
    {"NullMessage", [] { RaiseRuntimeException(static_cast<const char *>(nullptr)); }, "RuntimeException", ""},
    {"UnknownClass", [] { RaiseException("NoSuchException", "still", kREALTextEncodingASCII); }, "RuntimeException",
     "still"},
};

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, Raisers, testing::ValuesIn(kRaised),
                         [](const testing::TestParamInfo<Raised> &info) { return std::string(info.param.name); });

// The table's raisers all give error number 0; this overload takes the number as a 64-bit argument
// and must pass it on.
TEST_F(TextTest, CoreRaiseKeepsTheErrorNumber) {
  RaiseException("RuntimeException", "n", kREALTextEncodingASCII, int64_t{42});
  EXPECT_EQ(host.takePendingException()->errorNumber, 42);
}

TEST_F(TextTest, NoExceptionClassAtAllRaisesNothing) {
  standin::HostConfig config;
  // Both the requested class and its fallback are made to fail, so no object is left to raise and
  // the call must return with nothing pending.
  config.failNewInstance = {"OutOfMemoryException", "RuntimeException"};
  Restart(config);
  RaiseOutOfMemoryException("lost");
  EXPECT_FALSE(host.takePendingException().has_value());
}

// Only the requested class fails here, so the fallback carries the message unchanged and just the
// class differs.
TEST_F(TextTest, FallbackWhenTheClassCannotBeMade) {
  standin::HostConfig config;
  config.failNewInstance = {"OutOfBoundsException"};
  // The configuration takes effect with the restart, so this has to come before the raise.
  Restart(config);
  RaiseOutOfBoundsException("edge");
  auto e = host.takePendingException();
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->className, "RuntimeException");
  EXPECT_EQ(e->message, "edge");
}

}  // namespace
