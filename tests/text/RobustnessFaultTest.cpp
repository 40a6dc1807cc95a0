// Faults the fuzz targets and the sweeps found in the support library, one
// regression test each, named after what went wrong.
#include <string>

#include "REALtextEncodings.h"
#include "TextTestSupport.h"
#include "rbData.h"
#include "rbException.h"

namespace text_test {
namespace {

class RobustnessFaults : public TextTest {};

// A copy reconverted the UTF-8 view of an ASCII-tagged string through the
// host, which rejects the string's bytes above 0x7F: the copy's UTF-8 view
// (and the UTF-16 and UTF-32 views decoded from it) came out empty, where the
// original serves the bytes themselves.
TEST_F(RobustnessFaults, CopyOfTaggedTextLostTheBytesTheOriginalServesItself) {
  const std::string bytes("a\xC3\xA9 \xD2n", 6);
  for (uint32_t code : {kREALTextEncodingASCII, kREALTextEncodingUTF8}) {
    REALstring s = host.makeString(bytes, code);
    rbText original(s);
    REALUnlockString(s);
    EXPECT_EQ(std::string(original.GetUTF8(), size_t(original.LengthUTF8())), bytes) << code;
    rbText copy(original);
    EXPECT_EQ(std::string(copy.GetUTF8(), size_t(copy.LengthUTF8())), bytes) << code;
    EXPECT_EQ(View16(copy), View16(original)) << code;
    EXPECT_EQ(View32(copy), View32(original)) << code;
    EXPECT_EQ(View16(copy), u"a\u00E9 ") << code;  // decoding stops at the bad 0xD2 0x6E
    if (code == kREALTextEncodingASCII) {
      EXPECT_EQ(std::string(copy.GetASCII(), size_t(copy.LengthASCII())), bytes);
    }
  }
}

// Without LenB the glue gave a byte count of 0 beside the text: the ASCII
// test saw no bytes and marked UTF-8 text ASCII only, so the wide views were
// its bytes widened one by one instead of its characters.
TEST_F(RobustnessFaults, TextWithoutLenBReadAsAsciiAndWidenedByteByByte) {
  standin::HostConfig noLenB;
  noLenB.removed = {"LenB( s as string ) as integer"};
  Restart(noLenB);
  REALstring s = host.makeString("Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80", kREALTextEncodingUTF8);
  {
    rbText t(s);
    EXPECT_EQ(View32(t), U"Gr\u00FC\u00DFe \U0001F600");
    EXPECT_EQ(View16(t), u"Gr\u00FC\u00DFe \U0001F600");
    EXPECT_EQ(t.getASCIIOnlyState(), kASCIINot);
    EXPECT_EQ(t.LengthUTF8(), 12);
  }
  REALUnlockString(s);
}

// A release entry that threw (the host out of memory while it gave back a
// string's data) left the text object's destructor by exception: the
// process ended in std::terminate.
TEST_F(RobustnessFaults, HostThrowingFromAReleaseEndedTheProcessInADestructor) {
  REALstring s = host.makeString("caf\xE9", kREALTextEncodingLatin1);
  for (const char *entry : {"PluginDisposeStringData", "REALUnlockString"}) {
    {
      rbText t(s);
      EXPECT_EQ(t.LengthWindows(), 4);  // a view borrowed through REALGetStringData
      host.injectFault(entry, standin::FaultAction::ThrowBadAlloc, 1, standin::FaultRepeat::FromNth);
    }
    EXPECT_EQ(host.injectedFaults(), 1u) << entry;
    host.clearFaults();
  }
  REALUnlockString(s);
  // The host kept what it refused to give back; nothing else is left.
  EXPECT_EQ(host.live(standin::Kind::StringData), 1u);
  EXPECT_EQ(host.live(standin::Kind::String), 1u);
  Restart(standin::HostConfig());
}

// The data buffer locked the string and then asked for its bytes; when the
// host threw there, the constructor left without a destructor to run and the
// lock stayed: NewData answered null and the string never died.
TEST_F(RobustnessFaults, DataLeftItsStringLockedWhenTheHostThrewGivingTheBytes) {
  REALstring s = host.makeString("bytes", kREALTextEncodingUTF8);
  host.injectFault("StringGetCString", standin::FaultAction::ThrowRuntimeError, 1, standin::FaultRepeat::Once);
  EXPECT_EQ(NewData(s), nullptr);
  EXPECT_EQ(host.injectedFaults(), 1u);
  host.clearFaults();
  EXPECT_EQ(host.refCount(s), 1);  // only the test's own reference
  REALUnlockString(s);
}

// The out-of-bounds raiser built its message, and the build, when the host
// threw, raised the translated exception itself; the raiser then raised its
// own in the same frame, which the host's contract forbids.
TEST_F(RobustnessFaults, OutOfBoundsRaisedASecondExceptionAfterItsMessageBuildRaised) {
  host.injectFault("REALBuildStringWithEncoding", standin::FaultAction::ThrowBadAlloc, 1,
                   standin::FaultRepeat::Once);
  RaiseOutOfBoundsException(12, 0, 10, "index", "ItemZKV");
  host.clearFaults();
  EXPECT_THAT(host.takeViolations(), testing::IsEmpty());
  std::optional<standin::RaisedException> raised = host.takePendingException();
  ASSERT_TRUE(raised.has_value());
  EXPECT_EQ(raised->className, "OutOfMemoryException");
}

}  // namespace
}  // namespace text_test
