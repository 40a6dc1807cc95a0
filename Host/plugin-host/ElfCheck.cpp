/*
 * Rejects a file step by step, from its presence to its ELF type, and returns the first reason
 * found. The order matters: each header field is read only after the checks that give it meaning.
 */
#include "ElfCheck.h"

#include <elf.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>

namespace plugin_host {
namespace {

constexpr uint16_t kOwnMachine =
#if defined(__aarch64__)
    EM_AARCH64;
#elif defined(__x86_64__)
    EM_X86_64;
#else
#error "no ELF machine known for this architecture"
#endif

std::string machineName(uint16_t machine) {
  switch (machine) {
    case EM_X86_64: return "x86-64";
    case EM_AARCH64: return "AArch64";
    case EM_386: return "i386";
    case EM_ARM: return "ARM";
    case EM_RISCV: return "RISC-V";
    default: return "machine " + std::to_string(machine);
  }
}

}  // namespace

std::optional<std::string> checkLibrary(const std::string &path) {
  struct stat info {};
  // stat follows symbolic links, so a link to a library is judged by its target.
  if (stat(path.c_str(), &info) != 0) return path + ": no such file";
  if (!S_ISREG(info.st_mode)) return path + ": not a regular file";
  std::ifstream in(path, std::ios::binary);
  Elf64_Ehdr header{};
  // A full 64-bit header is read before the class is known; e_ident comes first in either class,
  // so the next two checks can rely on it.
  if (!in.read(reinterpret_cast<char *>(&header), sizeof header))
    return path + ": not a shared library (too short for an ELF header)";
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return path + ": not a shared library (no ELF header)";
  if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB)
    return path + ": not a shared library for this machine (not 64-bit little-endian ELF)";
  // Comes after the byte order check, because e_machine is a two-byte field read in this machine's
  // order.
  if (header.e_machine != kOwnMachine)
    return path + ": built for " + machineName(header.e_machine) + ", this program runs on " + machineName(kOwnMachine);
  if (header.e_type != ET_DYN) return path + ": not a shared library (ELF type " + std::to_string(header.e_type) + ")";
  return std::nullopt;
}

}  // namespace plugin_host
