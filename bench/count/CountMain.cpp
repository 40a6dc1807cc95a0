// The program whose instructions make bench-arm counts under qemu: one
// measure of one kernel on one benchmark input, repeated a given number of
// times, and its result checked against the plain decoder's. The counts of
// two repetition numbers, differenced, cancel everything but the work.
//
//   zkv-count KERNEL MEASURE SCRIPT BYTES REPETITIONS
//
// MEASURE: decode16, decode32 (the kernel alone, into a buffer made
// beforehand), view16, view32 (a whole text object in the stand-in host:
// construct, ask the view, destroy, with the kernel forced in place).
// Exit status 0 when every repetition ran and the last one's result is the
// plain decoder's, 1 for a wrong result, 2 for wrong arguments.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Inputs.h"
#include "REALexports.h"
#include "REALplugin.h"
#include "StandinHost.h"
#include "rbText.h"
#include "rbUnicodeKernels.h"

namespace {

const rbunicode::DecoderKernel *FindKernel(const char *name) {
  size_t count = 0;
  const rbunicode::DecoderKernel *const *kernels = rbunicode::SupportedKernels(&count);
  for (size_t k = 0; k < count; ++k) {
    if (std::strcmp(kernels[k]->name, name) == 0) return kernels[k];
  }
  return nullptr;
}

bool FindScript(const char *name, zkv_bench::Script *script) {
  for (const zkv_bench::ScriptInfo &info : zkv_bench::Scripts()) {
    if (std::strcmp(info.name, name) == 0) {
      *script = info.script;
      return true;
    }
  }
  return false;
}

template <typename Unit>
std::vector<Unit> Expected(const std::string &utf8,
                           rbunicode::DecodeResult (*plain)(const unsigned char *, uint32_t, Unit *)) {
  std::vector<Unit> out(utf8.size() + 1);
  const rbunicode::DecodeResult r =
      plain(reinterpret_cast<const unsigned char *>(utf8.data()), static_cast<uint32_t>(utf8.size()), out.data());
  out.resize(r.complete ? r.written : 0);
  return out;
}

template <typename Unit>
bool Same(const Unit *units, uint64_t length, const std::vector<Unit> &expected) {
  return length == expected.size() && std::memcmp(units, expected.data(), expected.size() * sizeof(Unit)) == 0;
}

template <typename Unit>
bool Decode(const rbunicode::DecoderKernel &kernel, const std::string &utf8, long repetitions,
            rbunicode::DecodeResult (*decode)(const unsigned char *, uint32_t, Unit *),
            rbunicode::DecodeResult (*plain)(const unsigned char *, uint32_t, Unit *)) {
  (void)kernel;
  const std::vector<Unit> expected = Expected(utf8, plain);
  std::vector<Unit> out(utf8.size() + 1);
  const auto *bytes = reinterpret_cast<const unsigned char *>(utf8.data());
  const uint32_t n = static_cast<uint32_t>(utf8.size());
  rbunicode::DecodeResult last = {0, false, 0};
  for (long r = 0; r < repetitions; ++r) {
    last = decode(bytes, n, out.data());
    asm volatile("" : : "r"(out.data()) : "memory");
  }
  return last.complete && Same(out.data(), last.written, expected);
}

// One text object a repetition; the last one's view is compared before it
// goes, so the check costs the same at every repetition count.
template <typename Unit, typename View>
bool Views(REALstring string, long repetitions, const std::vector<Unit> &expected, View view) {
  bool right = false;
  for (long r = 0; r < repetitions; ++r) {
    rbText text(string);
    uint64_t length = 0;
    const Unit *units = view(text, &length);
    asm volatile("" : : "r"(units), "r"(length) : "memory");
    if (r == repetitions - 1) right = Same(units, length, expected);
  }
  return right;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s KERNEL MEASURE SCRIPT BYTES REPETITIONS\n", argv[0]);
    return 2;
  }
  const rbunicode::DecoderKernel *kernel = FindKernel(argv[1]);
  const std::string measure = argv[2];
  zkv_bench::Script script;
  const long bytes = std::atol(argv[4]), repetitions = std::atol(argv[5]);
  if (!kernel || !FindScript(argv[3], &script) || bytes <= 0 || repetitions < 1) {
    std::fprintf(stderr, "zkv-count: unknown kernel or script, or a bad number\n");
    return 2;
  }
  const std::string utf8 = zkv_bench::MakeProse(script, static_cast<size_t>(bytes));
  bool right = false;
  if (measure == "decode16") {
    right = Decode<uint16_t>(*kernel, utf8, repetitions, kernel->toUTF16, rbunicode::plain::DecodeUTF8ToUTF16);
  } else if (measure == "decode32") {
    right = Decode<wchar_t>(*kernel, utf8, repetitions, kernel->toUTF32, rbunicode::plain::DecodeUTF8ToUTF32);
  } else if (measure == "view16" || measure == "view32") {
    standin::Host::instance().reset(standin::HostConfig());
    REALPluginMain(&standin::Host::resolve);
    rbunicode::ForceKernel(kernel->name);
    REALstring string = standin::Host::instance().makeString(utf8, kREALTextEncodingUTF8);
    if (measure == "view16") {
      right = Views(string, repetitions, Expected(utf8, rbunicode::plain::DecodeUTF8ToUTF16),
                    [](rbText &t, uint64_t *length) {
                      const uint16_t *units = t.GetUTF16();
                      *length = static_cast<uint64_t>(t.LengthUTF16());
                      return units;
                    });
    } else {
      right = Views(string, repetitions, Expected(utf8, rbunicode::plain::DecodeUTF8ToUTF32),
                    [](rbText &t, uint64_t *length) {
                      const rbUTF32Unit *units = t.GetUTF32();
                      *length = static_cast<uint64_t>(t.LengthUTF32());
                      return units;
                    });
    }
    REALUnlockString(string);
  } else {
    std::fprintf(stderr, "zkv-count: unknown measure %s\n", measure.c_str());
    return 2;
  }
  if (!right) std::fprintf(stderr, "zkv-count: %s %s %s %ld: the result differs from the plain decoder's\n", argv[1],
                           argv[2], argv[3], bytes);
  return right ? 0 : 1;
}
