#include "EventRecorder.h"

#include <cstring>
#include <utility>

// calls, general[8], floating[8], answer word, answer bits: written by the
// handler below, read by plugin-host after plug-in code returned.
extern "C" {
__attribute__((visibility("hidden"))) uint64_t zkv_event_state[19];
void zkv_event_handler();
__attribute__((visibility("hidden"))) void zkv_event_during() noexcept;
}

// Each routine pushes and pops its sections: the compiler goes on in the
// section it thinks it is in (its statics would land in .text otherwise).
#if defined(__x86_64__)
asm(R"(
  .pushsection .text
  .p2align 4
  .globl zkv_event_handler
  .hidden zkv_event_handler
  .type zkv_event_handler, @function
zkv_event_handler:
  .cfi_startproc
  leaq zkv_event_state(%rip), %r11
  incq (%r11)
  movq %rdi, 8(%r11)
  movq %rsi, 16(%r11)
  movq %rdx, 24(%r11)
  movq %rcx, 32(%r11)
  movq %r8, 40(%r11)
  movq %r9, 48(%r11)
  movsd %xmm0, 72(%r11)
  movsd %xmm1, 80(%r11)
  movsd %xmm2, 88(%r11)
  movsd %xmm3, 96(%r11)
  movsd %xmm4, 104(%r11)
  movsd %xmm5, 112(%r11)
  movsd %xmm6, 120(%r11)
  movsd %xmm7, 128(%r11)
  subq $8, %rsp
  .cfi_adjust_cfa_offset 8
  call zkv_event_during
  addq $8, %rsp
  .cfi_adjust_cfa_offset -8
  leaq zkv_event_state(%rip), %r11
  movq 136(%r11), %rax
  movsd 144(%r11), %xmm0
  ret
  .cfi_endproc
  .size zkv_event_handler, .-zkv_event_handler
  .popsection
  .pushsection .note.GNU-stack,"",@progbits
  .popsection
)");
#elif defined(__aarch64__)
asm(R"(
  .pushsection .text
  .p2align 2
  .globl zkv_event_handler
  .hidden zkv_event_handler
  .type zkv_event_handler, %function
zkv_event_handler:
  .cfi_startproc
  adrp x9, zkv_event_state
  add x9, x9, :lo12:zkv_event_state
  ldr x10, [x9]
  add x10, x10, #1
  str x10, [x9]
  stp x0, x1, [x9, #8]
  stp x2, x3, [x9, #24]
  stp x4, x5, [x9, #40]
  stp x6, x7, [x9, #56]
  stp d0, d1, [x9, #72]
  stp d2, d3, [x9, #88]
  stp d4, d5, [x9, #104]
  stp d6, d7, [x9, #120]
  stp x29, x30, [sp, #-16]!
  .cfi_def_cfa_offset 16
  .cfi_offset x29, -16
  .cfi_offset x30, -8
  mov x29, sp
  bl zkv_event_during
  ldp x29, x30, [sp], #16
  .cfi_def_cfa_offset 0
  .cfi_restore x29
  .cfi_restore x30
  adrp x9, zkv_event_state
  add x9, x9, :lo12:zkv_event_state
  ldr x0, [x9, #136]
  ldr d0, [x9, #144]
  ret
  .cfi_endproc
  .size zkv_event_handler, .-zkv_event_handler
  .popsection
  .pushsection .note.GNU-stack,"",%progbits
  .popsection
)");
#else
#error "plugin-host handles events on x86-64 and AArch64 only"
#endif

namespace plugin_host {

namespace {

DuringEvent &during() {
  static DuringEvent f;
  return f;
}

RecordedEvent recorded() {
  RecordedEvent r;
  r.calls = zkv_event_state[0];
  std::memcpy(r.general, &zkv_event_state[1], sizeof r.general);
  std::memcpy(r.floating, &zkv_event_state[9], sizeof r.floating);
  return r;
}

}  // namespace

void duringEvents(DuringEvent f) { during() = std::move(f); }

void *eventRecorder() { return reinterpret_cast<void *>(&zkv_event_handler); }

void answerEvents(uint64_t word, uint64_t realBits) {
  zkv_event_state[17] = word;
  zkv_event_state[18] = realBits;
}

RecordedEvent takeRecordedEvent() {
  RecordedEvent r = recorded();
  zkv_event_state[0] = 0;
  return r;
}

}  // namespace plugin_host

// Called by the handler after it recorded the registers, while the
// arguments are still lent to it. Nothing may unwind into plug-in code.
void zkv_event_during() noexcept {
  try {
    if (plugin_host::during()) plugin_host::during()(plugin_host::recorded());
  } catch (...) {
  }
}
