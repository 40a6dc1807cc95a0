// Random mutations of real declarations: no text may crash the reader, and
// whatever it accepts it must read again, unchanged, from its own spelling.
#include <gtest/gtest.h>

#include <string>

#include "SplitMix64.h"
#include "language/Layout.h"
#include "language/Syntax.h"

namespace hl = host_language;

namespace {

const char *const kSeeds[] = {
    "Fill(a() as Integer, n as Integer)",
    "Grid(m(,) as Double) as Double(,)",
    "Say(s as String = \"a \"\"b\"\", (c)\", optional c as Color = &cFF008040) as Boolean",
    "Set(extends o as Thing, byref n as Int32 = -3, assigns v as String)",
    "Sum(ParamArray values as UInt64) as Currency",
    "Größe(wert as Integer = &hFF) as Text",
    "kDemangled = \"foo(int)\"",
    "Name(9) As String*16",
    "Fast = &b101",
};

// Bytes a mutation inserts: the syntax's own characters and a few hostile ones.
const char kAlphabet[] = "()=,.*-+&\"`' \tAsbyrefhc0123456789\n\r\x01\x7f\xc3\xa4\xff\xed\xa0";

std::string mutate(std::string s, zkv_test::SplitMix64 &rng) {
  unsigned steps = 1 + rng.Below(4);
  for (unsigned i = 0; i < steps; ++i) {
    size_t at = s.empty() ? 0 : rng.Below(s.size() + 1);
    switch (rng.Below(5)) {
      case 0:  // delete a byte
        if (!s.empty() && at < s.size()) s.erase(at, 1);
        break;
      case 1:  // insert a byte
        s.insert(at, 1, kAlphabet[rng.Below(sizeof kAlphabet - 1)]);
        break;
      case 2:  // duplicate a run
        if (!s.empty() && at < s.size()) s.insert(at, s.substr(at, 1 + rng.Below(8)));
        break;
      case 3:  // truncate
        s.resize(at);
        break;
      default:  // overwrite a byte
        if (at < s.size()) s[at] = kAlphabet[rng.Below(sizeof kAlphabet - 1)];
        break;
    }
  }
  return s;
}

TEST(Mutation, NothingCrashesAndAcceptedTextsReadBackUnchanged) {
  zkv_test::SplitMix64 rng(0x5EEDu);
  size_t accepted = 0;
  for (const char *seed : kSeeds) {
    for (int round = 0; round < 2000; ++round) {
      std::string text = mutate(seed, rng);
      if (auto s = hl::parseSignature(text)) {
        ++accepted;
        std::string once = hl::spell(*s);
        auto again = hl::parseSignature(once);
        ASSERT_TRUE(again) << "accepted \"" << text << "\" but not its spelling \"" << once
                           << "\": " << again.error.describe();
        EXPECT_EQ(hl::spell(*again), once) << text;
      } else {
        EXPECT_FALSE(s.error.message.empty()) << text;
        EXPECT_LE(s.error.offset, text.size()) << text;
      }
      (void)hl::parseConstant(text);
      (void)hl::parseProperty(text);
      (void)hl::parseEnumMember(text);
      (void)hl::parseType(text);
      if (auto f = hl::parseField(text)) {
        auto l = hl::layOut({*f}, nullptr);
        if (l.layout) {
          EXPECT_GE(l.layout->size, l.layout->fields[0].size) << text;
        }
      }
    }
  }
  // The mutations must leave enough valid texts for the round trip to mean something.
  EXPECT_GT(accepted, 100u);
}

}  // namespace
