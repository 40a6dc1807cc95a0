// UTF-8 to UTF-16 and UTF-32 through whole text objects (construct, ask the
// view, destroy) against ICU, glibc iconv and memcpy on the same inputs;
// UTF-16 joining, ASCII widening, the ASCII test and the borrowed
// single-byte views. Every converter is checked once against ICU before it
// is timed, so that the table compares the same work.
#include "TextBench.h"

#include <iconv.h>
#include <unicode/ustring.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Inputs.h"
#include "StandinHost.h"
#include "Table.h"
#include "rbText.h"
#include "rbUnicode.h"
#include "rbUnicodeKernels.h"
#include "rbUtil.h"

namespace zkv_bench {
namespace {

constexpr bool kLittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
const char *const kIconvUTF16 = kLittleEndian ? "UTF-16LE" : "UTF-16BE";
const char *const kIconvUTF32 = kLittleEndian ? "UTF-32LE" : "UTF-32BE";

// One input in every form a benchmark needs; made once, kept for the run.
struct Input {
  std::string name;
  size_t size = 0;
  std::string utf8;
  std::u16string utf16;
  std::u32string utf32;
  REALstring string = nullptr;  // UTF-8-tagged host string of utf8
};

std::vector<Input> &Inputs() {
  static std::vector<Input> inputs;
  return inputs;
}

std::u16string ToUTF16(const std::string &utf8) {
  std::u16string out(utf8.size() + 1, u'\0');
  int32_t length = 0;
  UErrorCode error = U_ZERO_ERROR;
  u_strFromUTF8(reinterpret_cast<UChar *>(out.data()), static_cast<int32_t>(out.size()), &length, utf8.data(),
                static_cast<int32_t>(utf8.size()), &error);
  out.resize(U_SUCCESS(error) ? static_cast<size_t>(length) : 0);
  return out;
}

std::u32string ToUTF32(const std::u16string &utf16) {
  std::u32string out(utf16.size() + 1, U'\0');
  int32_t length = 0;
  UErrorCode error = U_ZERO_ERROR;
  u_strToUTF32(reinterpret_cast<UChar32 *>(out.data()), static_cast<int32_t>(out.size()), &length,
               reinterpret_cast<const UChar *>(utf16.data()), static_cast<int32_t>(utf16.size()), &error);
  out.resize(U_SUCCESS(error) ? static_cast<size_t>(length) : 0);
  return out;
}

std::string Key(const Input &in) { return in.name + "/" + SizeName(in.size); }

template <typename Unit>
bool Same(const Unit *units, int64_t length, const std::basic_string<Unit> &expected) {
  return length == static_cast<int64_t>(expected.size()) &&
         std::memcmp(units, expected.data(), expected.size() * sizeof(Unit)) == 0;
}

// --- Text objects ---

void ViewUTF16(benchmark::State &state, const Input &in) {
  {
    rbText check(in.string);
    const uint16_t *units = check.GetUTF16();
    if (!Same(reinterpret_cast<const char16_t *>(units), check.LengthUTF16(), in.utf16))
      return state.SkipWithError("the UTF-16 view differs from ICU's result");
  }
  for (auto _ : state) {
    rbText text(in.string);
    benchmark::DoNotOptimize(text.GetUTF16());
    benchmark::DoNotOptimize(text.LengthUTF16());
  }
}

void ViewUTF32(benchmark::State &state, const Input &in) {
  {
    rbText check(in.string);
    const rbUTF32Unit *units = check.GetUTF32();
    if (!Same(reinterpret_cast<const char32_t *>(units), check.LengthUTF32(), in.utf32))
      return state.SkipWithError("the UTF-32 view differs from ICU's result");
  }
  for (auto _ : state) {
    rbText text(in.string);
    benchmark::DoNotOptimize(text.GetUTF32());
    benchmark::DoNotOptimize(text.LengthUTF32());
  }
}

// Both wide views of one object: the fixed cost of a small text.
void ViewsBoth(benchmark::State &state, const Input &in) {
  for (auto _ : state) {
    rbText text(in.string);
    benchmark::DoNotOptimize(text.GetUTF16());
    benchmark::DoNotOptimize(text.GetUTF32());
  }
}

// A single-byte view of an ASCII-only text: borrowed after the ASCII test.
void ViewWindows(benchmark::State &state, const Input &in) {
  for (auto _ : state) {
    rbText text(in.string);
    benchmark::DoNotOptimize(text.GetWindows());
    benchmark::DoNotOptimize(text.LengthWindows());
  }
}

// The same view of a text whose ASCII state is known: a copy of a text
// that has made its ASCII test takes the state along, so this is the cost
// of the view itself (object, host calls, the borrowed bytes).
void ViewWindowsKnown(benchmark::State &state, const Input &in) {
  rbText tested(in.string);
  if (!tested.GetWindows() || tested.getASCIIOnlyState() != kASCIIOnly)
    return state.SkipWithError("the text is not marked ASCII only");
  for (auto _ : state) {
    rbText text(tested);
    benchmark::DoNotOptimize(text.GetWindows());
    benchmark::DoNotOptimize(text.LengthWindows());
  }
}

// --- ICU, into buffers made beforehand ---

void IcuUTF16(benchmark::State &state, const Input &in) {
  std::vector<UChar> out(in.utf8.size() + 16);
  for (auto _ : state) {
    int32_t length = 0;
    UErrorCode error = U_ZERO_ERROR;
    u_strFromUTF8(out.data(), static_cast<int32_t>(out.size()), &length, in.utf8.data(),
                  static_cast<int32_t>(in.utf8.size()), &error);
    benchmark::DoNotOptimize(length);
    benchmark::ClobberMemory();
  }
}

// ICU has no direct UTF-8 to UTF-32 function: its way is through UTF-16,
// so this gives both wide forms.
void IcuUTF32(benchmark::State &state, const Input &in) {
  std::vector<UChar> middle(in.utf8.size() + 16);
  std::vector<UChar32> out(in.utf8.size() + 16);
  for (auto _ : state) {
    int32_t length = 0;
    UErrorCode error = U_ZERO_ERROR;
    u_strFromUTF8(middle.data(), static_cast<int32_t>(middle.size()), &length, in.utf8.data(),
                  static_cast<int32_t>(in.utf8.size()), &error);
    int32_t points = 0;
    u_strToUTF32(out.data(), static_cast<int32_t>(out.size()), &points, middle.data(), length, &error);
    benchmark::DoNotOptimize(points);
    benchmark::ClobberMemory();
  }
}

void IcuJoin(benchmark::State &state, const Input &in) {
  std::vector<UChar32> out(in.utf16.size() + 16);
  for (auto _ : state) {
    int32_t points = 0;
    UErrorCode error = U_ZERO_ERROR;
    u_strToUTF32(out.data(), static_cast<int32_t>(out.size()), &points,
                 reinterpret_cast<const UChar *>(in.utf16.data()), static_cast<int32_t>(in.utf16.size()), &error);
    benchmark::DoNotOptimize(points);
    benchmark::ClobberMemory();
  }
}

// --- glibc iconv, its descriptor opened beforehand ---

void Iconv(benchmark::State &state, const char *to, const char *from, const void *bytes, size_t count,
           size_t outBytes) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return state.SkipWithError("iconv_open failed");
  std::vector<char> out(outBytes + 64);
  for (auto _ : state) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char *source = const_cast<char *>(static_cast<const char *>(bytes));
    size_t sourceLeft = count;
    char *target = out.data();
    size_t targetLeft = out.size();
    benchmark::DoNotOptimize(iconv(cd, &source, &sourceLeft, &target, &targetLeft));
    benchmark::ClobberMemory();
  }
  iconv_close(cd);
}

// --- Physical references and the library's own loops ---

// Page-aligned bytes: memcpy at its best (glibc's copy slows down many
// times over for some distances between source and target).
struct PageBuffer {
  explicit PageBuffer(size_t bytes) : data(static_cast<char *>(std::aligned_alloc(4096, (bytes + 4095) / 4096 * 4096))) {
    std::memset(data, 'a', bytes);
  }
  ~PageBuffer() { std::free(data); }
  PageBuffer(const PageBuffer &) = delete;
  PageBuffer &operator=(const PageBuffer &) = delete;
  char *data;
};

void Memcpy(benchmark::State &state, size_t bytes) {
  PageBuffer source(bytes), target(bytes);
  for (auto _ : state) {
    std::memcpy(target.data, source.data, bytes);
    benchmark::ClobberMemory();
  }
}

void IsAsciiTest(benchmark::State &state, const Input &in) {
  for (auto _ : state) benchmark::DoNotOptimize(IsASCII(in.utf8.data(), in.utf8.size()));
}

void Join(benchmark::State &state, const Input &in) {
  std::vector<rbUTF32Unit> out(in.utf16.size() + 16);
  const uint32_t n = static_cast<uint32_t>(in.utf16.size());
  const auto *units = reinterpret_cast<const uint16_t *>(in.utf16.data());
  if (rbunicode::JoinUTF16ToUTF32(units, n, out.data()) != in.utf32.size() ||
      std::memcmp(out.data(), in.utf32.data(), in.utf32.size() * 4) != 0)
    return state.SkipWithError("the joined UTF-32 differs from ICU's result");
  for (auto _ : state) {
    benchmark::DoNotOptimize(rbunicode::JoinUTF16ToUTF32(units, n, out.data()));
    benchmark::ClobberMemory();
  }
}

template <typename F>
void AddCase(const std::string &name, const Input &in, F fn) {
  const Input *input = &in;
  Add(name + "/" + Key(in), [fn, input](benchmark::State &state) { fn(state, *input); });
}

// The goal against ICU: for the texts beyond ASCII at 64 KiB and 4 MiB a
// third of what the best published AVX2 decoder reaches against ICU on the
// machine of the first measurement; 1.5 for the rest (the 1 KiB rows pay
// the text object's fixed cost).
double IcuGoal(const Input &in) {
  if (in.size < 64 * 1024) return 1.5;
  if (in.name == "French" || in.name == "Russian" || in.name == "Arabic") return 3.0;
  if (in.name == "Chinese") return 2.5;
  if (in.name == "Emoji") return 1.7;
  return 1.5;
}

void AddViewRows(const std::string &what, const char *ours, const char *icu, const char *iconv, const Input &in) {
  const double bytes = static_cast<double>(in.size);
  const std::string size = SizeName(in.size);
  const std::string key = "/" + Key(in);
  AddThroughputRow(what, in.name, size, ours + key, "ICU", icu + key, bytes, IcuGoal(in));
  AddThroughputRow(what, in.name, size, ours + key, "iconv", iconv + key, bytes, 3.0);
}

// One kernel's decoder alone (no text object), into a buffer made
// beforehand: how the kernels compare with each other.
template <typename Unit>
void Kernel(benchmark::State &state, const Input &in, rbunicode::DecodeResult (*decode)(const unsigned char *, uint32_t, Unit *),
            size_t expected) {
  std::vector<Unit> out(in.utf8.size() + 1);
  const auto *bytes = reinterpret_cast<const unsigned char *>(in.utf8.data());
  const uint32_t n = static_cast<uint32_t>(in.utf8.size());
  const rbunicode::DecodeResult check = decode(bytes, n, out.data());
  if (!check.complete || check.written != expected) return state.SkipWithError("the kernel's result differs from ICU's");
  for (auto _ : state) {
    benchmark::DoNotOptimize(decode(bytes, n, out.data()));
    benchmark::ClobberMemory();
  }
}

}  // namespace

void AddTextBenchmarks() {
  for (const ScriptInfo &script : Scripts()) {
    for (size_t size : Sizes()) {
      Input in;
      in.name = script.name;
      in.size = size;
      in.utf8 = MakeProse(script.script, size);
      in.utf16 = ToUTF16(in.utf8);
      in.utf32 = ToUTF32(in.utf16);
      in.string = standin::Host::instance().makeString(in.utf8, kREALTextEncodingUTF8);
      Inputs().push_back(std::move(in));
    }
  }
  // Registered only after the vector is complete: the cases keep pointers.
  for (const Input &in : Inputs()) {
    const bool ascii = in.name == "ASCII";
    AddCase("view16/rbText", in, ViewUTF16);
    AddCase("view16/ICU", in, IcuUTF16);
    AddCase("view16/iconv", in, [](benchmark::State &s, const Input &i) {
      Iconv(s, kIconvUTF16, "UTF-8", i.utf8.data(), i.utf8.size(), 2 * i.utf8.size());
    });
    AddCase("view32/rbText", in, ViewUTF32);
    AddCase("view32/ICU", in, IcuUTF32);
    AddCase("view32/iconv", in, [](benchmark::State &s, const Input &i) {
      Iconv(s, kIconvUTF32, "UTF-8", i.utf8.data(), i.utf8.size(), 4 * i.utf8.size());
    });
    AddCase("join/rbText", in, Join);
    AddCase("join/ICU", in, IcuJoin);
    Add("memcpy/" + Key(in), [size = in.size](benchmark::State &s) { Memcpy(s, size); });
    if (in.size == 1024 * 1024) {
      // A copy of each view's output: how each rate reads against the
      // machine's copy speed.
      Add("memcpy-out16/" + Key(in), [size = 2 * in.utf16.size()](benchmark::State &s) { Memcpy(s, size); });
      Add("memcpy-out32/" + Key(in), [size = 4 * in.utf32.size()](benchmark::State &s) { Memcpy(s, size); });
    }
    if (ascii) {
      Add("memcpy-x2/" + Key(in), [size = in.size](benchmark::State &s) { Memcpy(s, 2 * size); });
      Add("memcpy-x4/" + Key(in), [size = in.size](benchmark::State &s) { Memcpy(s, 4 * size); });
      AddCase("isascii/rbUtil", in, IsAsciiTest);
      AddCase("view8/rbText", in, ViewWindows);
      AddCase("view8-known/rbText", in, ViewWindowsKnown);
    }
    if (in.size == 1024 && in.name == "English") {
      AddCase("views/rbText", in, ViewsBoth);
      AddCase("views/ICU", in, IcuUTF32);  // its UTF-32 route makes both
    }
  }

  size_t kernelCount = 0;
  const rbunicode::DecoderKernel *const *kernels = rbunicode::SupportedKernels(&kernelCount);
  for (const Input &in : Inputs()) {
    if (in.size != 64 * 1024) continue;
    for (size_t k = 0; k < kernelCount; ++k) {
      const rbunicode::DecoderKernel *kernel = kernels[k];
      AddCase(std::string("kernel16/") + kernel->name, in, [kernel](benchmark::State &s, const Input &i) {
        Kernel<uint16_t>(s, i, kernel->toUTF16, i.utf16.size());
      });
      AddCase(std::string("kernel32/") + kernel->name, in, [kernel](benchmark::State &s, const Input &i) {
        Kernel<wchar_t>(s, i, kernel->toUTF32, i.utf32.size());
      });
    }
  }

  // The rows, grouped by measure; the views name the kernel they ran.
  const std::string active = rbunicode::ActiveKernel().name;
  for (const Input &in : Inputs())
    AddViewRows("UTF-8 to UTF-16 view (" + active + ")", "view16/rbText", "view16/ICU", "view16/iconv", in);
  for (const Input &in : Inputs())
    AddViewRows("UTF-8 to UTF-32 view (" + active + ")", "view32/rbText", "view32/ICU", "view32/iconv", in);
  for (const char *form : {"16", "32"}) {
    for (const Input &in : Inputs()) {
      if (in.size != 64 * 1024) continue;
      for (size_t k = 0; k < kernelCount; ++k) {
        const std::string name = std::string("kernel") + form + "/" + kernels[k]->name + "/" + Key(in);
        AddThroughputRow(std::string("UTF-8 to UTF-") + form + " decoder alone, " + kernels[k]->name, in.name,
                         SizeName(in.size), name, "ICU", std::string("view") + form + "/ICU/" + Key(in),
                         static_cast<double>(in.size), 0);
      }
    }
  }
  for (const Input &in : Inputs()) {
    if (in.name != "ASCII") continue;
    const double bytes = static_cast<double>(in.size);
    const std::string key = "/" + Key(in);
    AddThroughputRow("ASCII widened, UTF-16 view", in.name, SizeName(in.size), "view16/rbText" + key,
                     "memcpy of the output", "memcpy-x2" + key, bytes, 0.4);
    AddThroughputRow("ASCII widened, UTF-32 view", in.name, SizeName(in.size), "view32/rbText" + key,
                     "memcpy of the output", "memcpy-x4" + key, bytes, 0.4);
  }
  for (const char *form : {"16", "32"}) {
    for (const Input &in : Inputs()) {
      if (in.size != 1024 * 1024) continue;
      const std::string key = "/" + Key(in);
      AddThroughputRow(std::string("UTF-8 to UTF-") + form + " view (" + active + "), against a copy of its output",
                       in.name, SizeName(in.size), std::string("view") + form + "/rbText" + key,
                       "memcpy of the output", std::string("memcpy-out") + form + key, static_cast<double>(in.size), 0);
    }
  }
  for (const Input &in : Inputs()) {
    if (in.name != "ASCII") continue;
    const std::string key = "/" + Key(in);
    AddThroughputRow("IsASCII", in.name, SizeName(in.size), "isascii/rbUtil" + key, "memcpy", "memcpy" + key,
                     static_cast<double>(in.size), 1.0);
  }
  for (const Input &in : Inputs()) {
    const std::string key = "/" + Key(in);
    AddThroughputRow("UTF-16 to UTF-32 joining", in.name, SizeName(in.size), "join/rbText" + key, "ICU",
                     "join/ICU" + key, static_cast<double>(in.size), 0);
  }
  for (const Input &in : Inputs()) {
    if (in.name != "ASCII" || in.size == 64 * 1024) continue;
    const std::string key = "/" + Key(in);
    AddTimeRow("Single-byte view, ASCII-only text", in.name, SizeName(in.size), "view8/rbText" + key,
               "its ASCII test", "isascii/rbUtil" + key, 1, "ns", 0);
  }
  AddRow([](const Times &t) -> std::optional<Row> {
    auto big = t.find("view8-known/rbText/ASCII/4 MiB"), small = t.find("view8-known/rbText/ASCII/1 KiB");
    if (big == t.end() || small == t.end()) return std::nullopt;
    const double ratio = big->second / small->second;
    return Row{"Single-byte view, ASCII state known", "ASCII", "4 MiB / 1 KiB", Fixed(big->second, 0) + " ns",
               "the same at 1 KiB", Fixed(small->second, 0) + " ns", ratio, "<= 1.20", ratio <= 1.2};
  });
  // What a short view costs beyond its bytes: the 1 KiB time less 1 KiB at
  // the 64 KiB rate. The budget is 200 ns; the ratio is the budget over
  // the cost, met from 1.
  for (const char *form : {"16", "32"}) {
    for (const ScriptInfo &script : Scripts()) {
      const std::string name = script.name;
      const std::string small = std::string("view") + form + "/rbText/" + name + "/1 KiB";
      const std::string big = std::string("view") + form + "/rbText/" + name + "/64 KiB";
      const std::string what = std::string("UTF-") + form + " view of 1 KiB, beyond its bytes";
      AddRow([small, big, what, name](const Times &t) -> std::optional<Row> {
        auto s = t.find(small), b = t.find(big);
        if (s == t.end() || b == t.end()) return std::nullopt;
        const double bytes = b->second / 64, beyond = s->second - bytes;
        const double ratio = beyond > 0 ? 200.0 / beyond : 0;
        return Row{what, name, "1 KiB", Fixed(beyond, 0) + " ns", "its bytes at the 64 KiB rate",
                   Fixed(bytes, 0) + " ns", ratio, ">= 1.00 (200 ns)", ratio >= 1.0};
      });
    }
  }
  AddTimeRow("1 KiB text, UTF-16 and UTF-32 views", "English", "1 KiB", "views/rbText/English/1 KiB",
             "ICU, both conversions", "views/ICU/English/1 KiB", 1, "ns", 1.5);
}

}  // namespace zkv_bench
