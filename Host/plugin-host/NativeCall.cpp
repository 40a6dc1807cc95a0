#include "NativeCall.h"

#include <cstring>

// zkv_call_native(fn, gp[8], fp[8], stack, stackWords, results[6], indirect):
// loads the general and floating-point argument registers from gp and fp (a
// float in the low half of its slot), copies stackWords 8-byte slots to the
// stack, on AArch64 puts indirect in x8 (where a large result is written),
// calls fn and stores the result registers: results[0] and [2] the first two
// general ones, [1], [3], [4], [5] the first four floating-point ones
// (x86-64 has two of each).
extern "C" void zkv_call_native(const void *fn, const uint64_t *gp, const uint64_t *fp, const uint64_t *stack,
                                size_t stackWords, uint64_t *results, void *indirect);

// Each routine pushes and pops its sections: the compiler goes on in the
// section it thinks it is in (its statics would land in .text otherwise).
#if defined(__x86_64__)
asm(R"(
  .pushsection .text
  .p2align 4
  .globl zkv_call_native
  .hidden zkv_call_native
  .type zkv_call_native, @function
zkv_call_native:
  .cfi_startproc
  pushq %rbp
  .cfi_def_cfa_offset 16
  .cfi_offset %rbp, -16
  movq %rsp, %rbp
  .cfi_def_cfa_register %rbp
  pushq %rbx
  pushq %r12
  pushq %r13
  pushq %r14
  .cfi_offset %rbx, -24
  .cfi_offset %r12, -32
  .cfi_offset %r13, -40
  .cfi_offset %r14, -48
  movq %r9, %rbx
  movq %rdi, %r12
  movq %rsi, %r13
  movq %r8, %rax
  shlq $3, %rax
  addq $15, %rax
  andq $-16, %rax
  subq %rax, %rsp
  xorq %r10, %r10
1:
  cmpq %r8, %r10
  jae 2f
  movq (%rcx,%r10,8), %r11
  movq %r11, (%rsp,%r10,8)
  incq %r10
  jmp 1b
2:
  movq 0(%rdx), %xmm0
  movq 8(%rdx), %xmm1
  movq 16(%rdx), %xmm2
  movq 24(%rdx), %xmm3
  movq 32(%rdx), %xmm4
  movq 40(%rdx), %xmm5
  movq 48(%rdx), %xmm6
  movq 56(%rdx), %xmm7
  movq 0(%r13), %rdi
  movq 8(%r13), %rsi
  movq 16(%r13), %rdx
  movq 24(%r13), %rcx
  movq 32(%r13), %r8
  movq 40(%r13), %r9
  movl $8, %eax
  callq *%r12
  movq %rax, 0(%rbx)
  movq %xmm0, 8(%rbx)
  movq %rdx, 16(%rbx)
  movq %xmm1, 24(%rbx)
  leaq -32(%rbp), %rsp
  popq %r14
  popq %r13
  popq %r12
  popq %rbx
  popq %rbp
  .cfi_def_cfa %rsp, 8
  ret
  .cfi_endproc
  .size zkv_call_native, .-zkv_call_native
  .popsection
  .pushsection .note.GNU-stack,"",@progbits
  .popsection
)");
constexpr size_t kGeneralRegisters = 6;
#elif defined(__aarch64__)
asm(R"(
  .pushsection .text
  .p2align 2
  .globl zkv_call_native
  .hidden zkv_call_native
  .type zkv_call_native, %function
zkv_call_native:
  .cfi_startproc
  stp x29, x30, [sp, -32]!
  .cfi_def_cfa_offset 32
  .cfi_offset x29, -32
  .cfi_offset x30, -24
  mov x29, sp
  .cfi_def_cfa_register x29
  stp x19, x20, [sp, 16]
  .cfi_offset x19, -16
  .cfi_offset x20, -8
  mov x19, x5
  mov x20, x6
  mov x9, x0
  lsl x10, x4, 3
  add x10, x10, 15
  and x10, x10, -16
  sub sp, sp, x10
  mov x11, 0
1:
  cmp x11, x4
  b.hs 2f
  ldr x12, [x3, x11, lsl 3]
  str x12, [sp, x11, lsl 3]
  add x11, x11, 1
  b 1b
2:
  ldp d0, d1, [x2]
  ldp d2, d3, [x2, 16]
  ldp d4, d5, [x2, 32]
  ldp d6, d7, [x2, 48]
  mov x10, x1
  ldp x0, x1, [x10]
  ldp x2, x3, [x10, 16]
  ldp x4, x5, [x10, 32]
  ldp x6, x7, [x10, 48]
  mov x8, x20
  blr x9
  str x0, [x19]
  str d0, [x19, 8]
  str x1, [x19, 16]
  str d1, [x19, 24]
  stp d2, d3, [x19, 32]
  mov sp, x29
  ldp x19, x20, [sp, 16]
  ldp x29, x30, [sp], 32
  .cfi_def_cfa sp, 0
  ret
  .cfi_endproc
  .size zkv_call_native, .-zkv_call_native
  .popsection
  .pushsection .note.GNU-stack,"",%progbits
  .popsection
)");
constexpr size_t kGeneralRegisters = 8;
#else
#error "plugin-host calls handlers on x86-64 and AArch64 only"
#endif

namespace plugin_host {
namespace {

constexpr size_t kFloatRegisters = 8;

// 1.5f becomes 0x000000003FC00000: the upper half stays zero.
template <typename T>
uint64_t bitsOf(T value) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof value);  // a float in the low half
  return bits;
}

}  // namespace

NativeValue wordValue(uint64_t word) {
  NativeValue v;
  v.type = Native::Word;
  v.word = word;
  return v;
}

NativeValue pointerValue(const void *p) { return wordValue(uint64_t(reinterpret_cast<uintptr_t>(p))); }

NativeReturn callNativeReturning(REALproc f, const std::vector<NativeValue> &args, void *indirect) {
  uint64_t gp[8] = {}, fp[8] = {};
  std::vector<uint64_t> stack;
  size_t general = 0, floating = 0;
  for (const NativeValue &a : args) {
    if (a.type == Native::Word) {
      if (general < kGeneralRegisters)
        gp[general++] = a.word;
      else
        stack.push_back(a.word);
      continue;
    }
    uint64_t bits = a.type == Native::F64 ? bitsOf(a.f64) : bitsOf(a.f32);
    if (floating < kFloatRegisters)
      fp[floating++] = bits;
    else
      stack.push_back(bits);
  }
  uint64_t results[6] = {};
  zkv_call_native(reinterpret_cast<const void *>(f), gp, fp, stack.data(), stack.size(), results, indirect);
  return NativeReturn{{results[0], results[2]}, {results[1], results[3], results[4], results[5]}};
}

NativeValue callNative(REALproc f, Native result, const std::vector<NativeValue> &args) {
  NativeReturn r = callNativeReturning(f, args, nullptr);
  NativeValue out;
  out.type = result;
  out.word = r.general[0];
  std::memcpy(&out.f64, &r.floating[0], sizeof out.f64);
  std::memcpy(&out.f32, &r.floating[0], sizeof out.f32);
  return out;
}

}  // namespace plugin_host
