// Lets the library file run as a program: a program-interpreter entry and an
// ELF entry point that prints the banner and ends the process.
#include <unistd.h>

#include "REALexports.h"
#include "rb_plugin.h"

extern "C" {

ZKV_EXPORT extern const char elf_interpreter[];
[[gnu::used, gnu::section(".interp")]] const char elf_interpreter[] = ZKV_INTERPRETER;

// Entered straight from the kernel and the loader: no return address, no
// initialised C++ runtime. It only writes and ends the process.
#if defined(__x86_64__)
[[noreturn, gnu::force_align_arg_pointer]]
#else
[[noreturn]]
#endif
ZKV_EXPORT void libEntry(void) {
  static const char kBanner[] = "ZKV Plugin, version 23.5, built Nov 19 2023\n";
  static_assert(sizeof kBanner - 1 == 44);
  ssize_t written = write(STDOUT_FILENO, kBanner, sizeof kBanner - 1);
  (void)written;
  _exit(0);  // no exit handlers, no stdio flush
}
}
