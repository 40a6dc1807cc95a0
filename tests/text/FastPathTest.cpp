// The fast paths of the UTF work (every decoder kernel the processor runs:
// the SSE2 or generic vector one, the SSSE3, AVX2 and NEON shuffles; the
// vector ASCII test and widening) against their plain one-at-a-time twins:
// the same units, the same stops, the same offsets, on text of every kind
// and on damaged text, at every alignment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "SplitMix64.h"
#include "rbUnicode.h"
#include "rbUnicodeKernels.h"

namespace {

using Random = zkv_test::SplitMix64;

void AppendUTF8(std::string &out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Code points of one kind of text; mix gives runs of several kinds.
uint32_t CodePoint(Random &r, int kind) {
  switch (kind) {
    case 0: return 0x20 + r.Below(0x5F);                        // ASCII
    case 1: return r.Below(4) ? 0x430 + r.Below(0x20) : 0x20;   // Cyrillic words
    case 2: return r.Below(5) ? 0x80 + r.Below(0x780) : 0x61;   // any two-byte
    case 3: return 0x4E00 + r.Below(0x5000);                    // CJK
    case 4: return 0x800 + r.Below(0xF800 - 0x800);             // any three-byte
    case 5: return 0x10000 + r.Below(0x100000);                 // four-byte
    default: {
      // the marks and edges the decoder treats apart
      static const uint32_t edges[] = {0xFEFF, 0xFFFE, 0xFFFF, 0xD7FF, 0xE000, 0x7FF, 0x800, 0x80, 0x7F, 0x10FFFF, 0x10000, 0};
      return edges[r.Below(sizeof edges / sizeof edges[0])];
    }
  }
}

std::string MakeText(Random &r, size_t chars) {
  std::string out;
  int kind = static_cast<int>(r.Below(7));
  for (size_t i = 0; i < chars; ++i) {
    if (r.Below(12) == 0) kind = static_cast<int>(r.Below(7));
    AppendUTF8(out, CodePoint(r, kind));
  }
  return out;
}

// One damage: a stray byte, a cut sequence, an overlong or surrogate form.
void Damage(Random &r, std::string &text) {
  static const char *const bad[] = {"\x80", "\xBF", "\xC0\x80", "\xC1\xBF", "\xED\xA0\x80", "\xED\xBF\xBF",
                                    "\xE0\x80\x80", "\xF0\x80\x80\x80", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80",
                                    "\xF8\x88\x80\x80\x80", "\xFC\x84\x80\x80\x80\x80", "\xFE", "\xFF", "\xC3",
                                    "\xE2\x82", "\xF0\x9F\x98", "\xC3\x41", "\xE2\x41\x80", "\xED\x41\x80"};
  const std::string piece = bad[r.Below(sizeof bad / sizeof bad[0])];
  const size_t at = text.empty() ? 0 : r.Below(static_cast<uint32_t>(text.size() + 1));
  if (r.Below(3) == 0) {
    text.resize(at);  // cut at an arbitrary byte, maybe inside a sequence
    text += piece;
  } else {
    text.insert(at, piece);
  }
}

// Decodes with both forms into buffers of exactly count units followed by a
// guard, and compares results, units and the guard.
template <typename Unit>
void ExpectSameDecoding(const std::string &text, size_t offset,
                        rbunicode::DecodeResult (*fast)(const unsigned char *, uint32_t, Unit *),
                        rbunicode::DecodeResult (*plain)(const unsigned char *, uint32_t, Unit *)) {
  // Continuation bytes after the count: a decoder that reads past it would
  // complete a sequence cut at the end (and never is data() then null).
  std::vector<unsigned char> storage(offset + text.size() + 4, 0xBF);
  std::memcpy(storage.data() + offset, text.data(), text.size());
  const unsigned char *bytes = storage.data() + offset;
  const uint32_t n = static_cast<uint32_t>(text.size());
  constexpr Unit kGuard = static_cast<Unit>(0x5A5A);
  std::vector<Unit> a(n + 8, kGuard), b(n + 8, kGuard);
  const rbunicode::DecodeResult ra = fast(bytes, n, a.data());
  const rbunicode::DecodeResult rb = plain(bytes, n, b.data());
  ASSERT_EQ(ra.written, rb.written);
  ASSERT_EQ(ra.complete, rb.complete);
  ASSERT_EQ(ra.badOffset, rb.badOffset);
  for (uint32_t k = 0; k < rb.written; ++k) ASSERT_EQ(a[k], b[k]) << "unit " << k;
  for (size_t k = n; k < a.size(); ++k) ASSERT_EQ(a[k], kGuard) << "written past the count at " << k;
}

void ExpectSameEverywhere(const rbunicode::DecoderKernel &kernel, const std::string &text) {
  for (size_t offset = 0; offset < 4; ++offset) {
    ExpectSameDecoding<uint16_t>(text, offset, kernel.toUTF16, rbunicode::plain::DecodeUTF8ToUTF16);
    ExpectSameDecoding<wchar_t>(text, offset, kernel.toUTF32, rbunicode::plain::DecodeUTF8ToUTF32);
  }
}

// The decoder tests run once for every kernel but the plain one, named by
// the kernel.
std::vector<std::string> FastKernels() {
  size_t count = 0;
  const rbunicode::DecoderKernel *const *kernels = rbunicode::SupportedKernels(&count);
  std::vector<std::string> names;
  for (size_t k = 1; k < count; ++k) names.push_back(kernels[k]->name);
  return names;
}

const rbunicode::DecoderKernel &KernelNamed(const std::string &name) {
  size_t count = 0;
  const rbunicode::DecoderKernel *const *kernels = rbunicode::SupportedKernels(&count);
  for (size_t k = 0; k < count; ++k)
    if (name == kernels[k]->name) return *kernels[k];
  return *kernels[0];  // not reached: the names come from the same list
}

class DecoderKernelTest : public testing::TestWithParam<std::string> {
 protected:
  void Expect(const std::string &text) { ExpectSameEverywhere(KernelNamed(GetParam()), text); }
};

TEST_P(DecoderKernelTest, AgreesOnMixedText) {
  Random r(1);
  for (int round = 0; round < 3000; ++round) {
    SCOPED_TRACE(round);
    Expect(MakeText(r, r.Below(120)));
  }
}

// Long texts: many blocks in a row, the state between them carried right.
TEST_P(DecoderKernelTest, AgreesOnLongText) {
  Random r(4);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    std::string text = MakeText(r, 500 + r.Below(1500));
    if (round % 2) Damage(r, text);
    Expect(text);
  }
}

TEST_P(DecoderKernelTest, StopsAtTheSameBadSequence) {
  Random r(2);
  for (int round = 0; round < 3000; ++round) {
    std::string text = MakeText(r, r.Below(80));
    Damage(r, text);
    if (r.Below(2)) Damage(r, text);
    SCOPED_TRACE(round);
    Expect(text);
  }
}

// Every bad piece at every position of runs that enter each fast path.
TEST_P(DecoderKernelTest, StopsAtEveryPositionOfEveryRun) {
  const std::string runs[] = {std::string(40, 'a'),
                              "абвгдежзийклмнопрстуф",
                              "漢字漢字漢字漢字漢字漢字漢字",
                              "ab вг de жз ik лм no пр",
                              "слово и ещё слово, и другое",
                              "élève à côté de la forêt près",
                              "一二三四五六七八九十，百千",
                              "😀😁😂🤣😃😄😅",
                              "a 😀 b 👨‍👩‍👧 c ⚽️ d"};
  const char *const bad[] = {"\x80", "\xC1\x81", "\xD0", "\xE6\xBC", "\xED\xA0\x80", "\xEF\xBB\xBF", "\xEF\xBF\xBE",
                             "\xC0\xAF", "\xE0\x9F\xBF", "\xF0\x8F\xBF\xBF", "\xF4\x90\x80\x80", "\xBF\xBF", "\xF0\x9F",
                             "\xF5\x80\x80\x80", "\xFF", "\xE2\x82\x41", "\xF0\x9F\x98\x41"};
  for (const std::string &run : runs) {
    for (const char *piece : bad) {
      for (size_t at = 0; at <= run.size(); ++at) {
        std::string text = run;
        text.insert(at, piece);
        SCOPED_TRACE(text);
        Expect(text);
      }
    }
  }
}

// Sequences that cross the end of a block (sixteen or thirty-two bytes) at
// every byte, and groups of characters at every phase, each with a mark or
// a bad sequence at each place of the group.
TEST_P(DecoderKernelTest, AgreesAcrossBlockEnds) {
  const std::string tails[] = {"жжжжжжжжжжжжжжжжжжжжжжжжжжжжжжжж", "ظظظظظظظظظظظظظظظظظظظظظظظظ",
                               "漢漢漢漢漢漢漢漢漢漢漢漢漢漢漢漢漢漢漢漢", "😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀",
                               "жж漢жж漢жж😀жж漢😀ж😀漢ж"};
  const char *const inserts[] = {"", "\xEF\xBB\xBF", "\xEF\xBF\xBE", "\xE0\x80\x80", "\xED\xA0\x80", "\xC1\xBF", "\x80"};
  for (size_t lead = 0; lead < 36; ++lead) {
    for (const std::string &tail : tails) {
      for (const char *insert : inserts) {
        for (size_t at = 0; at <= 36; at += 3) {
          std::string text = std::string(lead, 'x') + tail;
          text.insert(std::min(text.size(), lead + at), insert);
          SCOPED_TRACE(testing::Message() << lead << " " << at << " " << text);
          Expect(text);
        }
      }
    }
  }
}

// Characters among long ASCII, at every place of a sixty-four-byte step:
// the ASCII steps, the ASCII before and after a character widened around
// it, runs of characters up to the next ASCII byte, and bad sequences in
// each of those places.
TEST_P(DecoderKernelTest, AgreesOnCharactersAmongAscii) {
  const char *const characters[] = {"\xC3\xA9",          "\xE2\x80\x99",     "\xF0\x9F\x98\x80", "\xEF\xBB\xBF",
                                    "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9", "\xE2\x9D\xA4\xEF\xB8\x8F",
                                    "\xC3\xA9\xC3\xA8", "\xE2\x80\x41",     "\xF0\x9F\x98",       "\xC3",
                                    "\x80",                "\xC0\xAF",          "\xED\xA0\x80",       "\xF5\x80\x80\x80",
                                    // pairs decoded alone, a bad second, and three in a row
                                    "\xE2\x80\x99\xC3\xA9", "\xC3\xA9\x80", "\xE2\x80\x99\xED\xA0\x80",
                                    "\xC3\xA9\xE2\x80\x99\xC3\xA8", "\xC3\xA9\xC3\xA8\xC3", "\xF0\x9F\x98\x80\xEF\xBB\xBF"};
  const std::string ascii(200, 'a');
  for (const char *c : characters) {
    for (size_t at = 0; at <= 96; ++at) {
      for (size_t gap : {1u, 3u, 4u, 5u, 17u}) {
        std::string text = ascii.substr(0, at) + c + ascii.substr(0, gap) + c + ascii;
        SCOPED_TRACE(testing::Message() << at << " " << gap << " " << testing::PrintToString(std::string(c)));
        Expect(text);
      }
    }
  }
}

// The same characters after long ASCII and near the end of the text, where
// the steps over ASCII give way to the last bytes.
TEST_P(DecoderKernelTest, AgreesOnCharactersNearTheEnd) {
  const char *const characters[] = {"\xC3\xA9", "\xE2\x80\x99", "\xF0\x9F\x98\x80", "\xEF\xBB\xBF",
                                    "\xEF\xBF\xBE", "\xE2\x80", "\xC3", "\xE2\x80\x99\xC3\xA9"};
  for (const char *c : characters) {
    for (size_t before : {32u, 63u, 64u, 100u}) {
      for (size_t after = 0; after <= 72; ++after) {
        const std::string text = std::string(before, 'a') + c + std::string(after, 'b');
        SCOPED_TRACE(testing::Message() << before << " " << after << " " << testing::PrintToString(std::string(c)));
        Expect(text);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryKernel, DecoderKernelTest, testing::ValuesIn(FastKernels()),
                         [](const testing::TestParamInfo<std::string> &info) { return info.param; });

// Puts back the kernel in use when a test began (the suite may run with one
// forced).
class KernelRestorer {
 public:
  KernelRestorer() : name_(rbunicode::ActiveKernel().name) {}
  ~KernelRestorer() { rbunicode::ForceKernel(name_); }
  KernelRestorer(const KernelRestorer &) = delete;
  KernelRestorer &operator=(const KernelRestorer &) = delete;

 private:
  const char *name_;
};

// The decoders use the last kernel the processor runs, and only the kernels
// it runs can be forced.
TEST(DecoderKernelChoice, DecodersUseTheFastestKernelTheProcessorRuns) {
  KernelRestorer restorer;
  ASSERT_TRUE(rbunicode::ForceKernel(nullptr));
  size_t count = 0;
  const rbunicode::DecoderKernel *const *kernels = rbunicode::SupportedKernels(&count);
  ASSERT_GE(count, 2u);
  EXPECT_EQ(&rbunicode::ActiveKernel(), kernels[count - 1]);
  std::vector<std::string> names;
  for (size_t k = 0; k < count; ++k) names.push_back(kernels[k]->name);
#if defined(__x86_64__)
  std::vector<std::string> expected = {"plain", "sse2"};
  if (__builtin_cpu_supports("ssse3")) expected.push_back("ssse3");
  if (__builtin_cpu_supports("avx2")) expected.push_back("avx2");
#elif defined(__aarch64__)
  const std::vector<std::string> expected = {"plain", "generic", "neon"};
#else
  const std::vector<std::string> expected = {"plain", "generic"};
#endif
  EXPECT_EQ(names, expected);
}

TEST(DecoderKernelChoice, ForcingAKernelChangesTheDecoderUntilCleared) {
  KernelRestorer restorer;
  ASSERT_TRUE(rbunicode::ForceKernel(nullptr));
  const rbunicode::DecoderKernel *chosen = &rbunicode::ActiveKernel();
  EXPECT_FALSE(rbunicode::ForceKernel("no-such-kernel"));
  EXPECT_EQ(&rbunicode::ActiveKernel(), chosen);
#if defined(__x86_64__)
  EXPECT_FALSE(rbunicode::ForceKernel("neon"));
#else
  EXPECT_FALSE(rbunicode::ForceKernel("avx2"));
#endif
  ASSERT_TRUE(rbunicode::ForceKernel("plain"));
  EXPECT_STREQ(rbunicode::ActiveKernel().name, "plain");
  // The public entries follow the forced kernel: the plain one writes
  // nothing past the units it counts.
  const char text[] = "abc\xD0\xB6 and some more ASCII text, past a block";
  const uint32_t n = sizeof text - 1;
  std::vector<uint16_t> out(n, 0x5A5A);
  const rbunicode::DecodeResult r = rbunicode::DecodeUTF8ToUTF16(reinterpret_cast<const unsigned char *>(text), n, out.data());
  EXPECT_TRUE(r.complete);
  EXPECT_EQ(r.written, n - 1);
  EXPECT_EQ(out[3], 0x436);
  EXPECT_EQ(out[n - 1], 0x5A5A);
  EXPECT_TRUE(rbunicode::ForceKernel(nullptr));
  EXPECT_EQ(&rbunicode::ActiveKernel(), chosen);
}

TEST(FastPathTest, AsciiTestAgreesAtEveryLengthAndPosition) {
  std::vector<unsigned char> bytes(300 + 16, 'x');
  for (size_t offset = 0; offset < 16; offset += 5) {
    for (size_t count = 0; count <= 300; ++count) {
      const unsigned char *p = bytes.data() + offset;
      ASSERT_TRUE(rbunicode::AllASCII(p, count));
      for (size_t at = 0; at < count; ++at) {
        bytes[offset + at] = static_cast<unsigned char>(0x80 | at);
        ASSERT_EQ(rbunicode::AllASCII(p, count), rbunicode::plain::AllASCII(p, count)) << count << " " << at;
        ASSERT_FALSE(rbunicode::AllASCII(p, count));
        bytes[offset + at] = 'x';
      }
      // A high byte just past the end is not read as part of the text.
      if (offset + count < bytes.size()) {
        bytes[offset + count] = 0xFF;
        ASSERT_TRUE(rbunicode::AllASCII(p, count));
        bytes[offset + count] = 'x';
      }
    }
  }
  EXPECT_TRUE(rbunicode::AllASCII(nullptr, 5));
}

TEST(FastPathTest, WideningAgreesAtEveryLength) {
  Random r(3);
  std::vector<unsigned char> bytes(200);
  for (auto &b : bytes) b = static_cast<unsigned char>(r.Below(0x80));
  for (size_t count = 0; count < 150; ++count) {
    std::vector<uint16_t> a16(count + 4, 0x5A5A), b16(count + 4, 0x5A5A);
    std::vector<wchar_t> a32(count + 4, 0x5A5A), b32(count + 4, 0x5A5A);
    rbunicode::WidenASCII(bytes.data() + 1, count, a16.data());
    rbunicode::plain::WidenASCII(bytes.data() + 1, count, b16.data());
    rbunicode::WidenASCII(bytes.data() + 1, count, a32.data());
    rbunicode::plain::WidenASCII(bytes.data() + 1, count, b32.data());
    ASSERT_EQ(a16, b16) << count;
    ASSERT_EQ(a32, b32) << count;
  }
}

}  // namespace
