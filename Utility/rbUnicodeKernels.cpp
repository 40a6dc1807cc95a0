// Which UTF-8 decoder the process uses: the fastest kernel the processor
// runs, decided when the library is loaded and kept.
#include "rbUnicodeKernels.h"

#include <atomic>
#include <cstring>

namespace rbunicode {
namespace {

constexpr DecoderKernel kPlain = {"plain", plain::DecodeUTF8ToUTF16, plain::DecodeUTF8ToUTF32};
#if defined(__x86_64__)
constexpr DecoderKernel kGeneric = {"sse2", generic::DecodeUTF8ToUTF16, generic::DecodeUTF8ToUTF32};
constexpr DecoderKernel kSsse3 = {"ssse3", ssse3::DecodeUTF8ToUTF16, ssse3::DecodeUTF8ToUTF32};
constexpr DecoderKernel kAvx2 = {"avx2", avx2::DecodeUTF8ToUTF16, avx2::DecodeUTF8ToUTF32};
#else
constexpr DecoderKernel kGeneric = {"generic", generic::DecodeUTF8ToUTF16, generic::DecodeUTF8ToUTF32};
#endif
#if defined(__aarch64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr DecoderKernel kNeon = {"neon", neon::DecodeUTF8ToUTF16, neon::DecodeUTF8ToUTF32};
#endif

struct KernelList {
  const DecoderKernel *items[4];
  size_t count;
};

KernelList FindKernels() {
  KernelList list = {{&kPlain, &kGeneric}, 2};
#if defined(__x86_64__)
  // glibc's own string functions choose by these features in the same way;
  // AVX2 counts only where the system saves the vector registers, which
  // the built-in checks.
  __builtin_cpu_init();
  if (__builtin_cpu_supports("ssse3")) list.items[list.count++] = &kSsse3;
  if (__builtin_cpu_supports("avx2")) list.items[list.count++] = &kAvx2;
#elif defined(__aarch64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  list.items[list.count++] = &kNeon;
#endif
  return list;
}

// Found when the library is loaded: a function-local static would take
// the C++ runtime's initialisation guard, which needs a newer glibc than the
// library's floor.
const KernelList gKernels = FindKernels();

const KernelList &Kernels() { return gKernels; }

std::atomic<const DecoderKernel *> gForced{nullptr};

}  // namespace

const DecoderKernel *const *SupportedKernels(size_t *count) {
  *count = Kernels().count;
  return Kernels().items;
}

const DecoderKernel &ActiveKernel() {
  if (const DecoderKernel *forced = gForced.load(std::memory_order_relaxed)) return *forced;
  const KernelList &list = Kernels();
  return *list.items[list.count - 1];
}

bool ForceKernel(const char *name) {
  if (!name) {
    gForced.store(nullptr, std::memory_order_relaxed);
    return true;
  }
  const KernelList &list = Kernels();
  for (size_t k = 0; k < list.count; ++k) {
    if (std::strcmp(list.items[k]->name, name) == 0) {
      gForced.store(list.items[k], std::memory_order_relaxed);
      return true;
    }
  }
  return false;
}

}  // namespace rbunicode
