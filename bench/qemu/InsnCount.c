/* A TCG plug-in for qemu-user that counts the guest instructions a program
 * executes, and among them the AArch64 across-vector reductions (ADDV,
 * UMAXV, UADDLV and the rest) and the table lookups (TBL, TBX). Loaded with
 * -plugin FILE.so[,out=PATH]; at exit it writes one line
 * "insns N across N tbl N" to PATH, or to the standard error stream.
 *
 * Whole translation blocks are counted inline, as each runs; the classified
 * instructions each get an inline counter of their own. Debian ships no
 * header for the plug-in interface, so the few functions used are declared
 * here as qemu 7.2 exports them. */
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

typedef uint64_t qemu_plugin_id_t;
struct qemu_plugin_tb;
struct qemu_plugin_insn;
enum qemu_plugin_op { QEMU_PLUGIN_INLINE_ADD_U64 = 0 };
typedef void (*qemu_plugin_vcpu_tb_trans_cb_t)(qemu_plugin_id_t id, struct qemu_plugin_tb *tb);
typedef void (*qemu_plugin_udata_cb_t)(qemu_plugin_id_t id, void *userdata);

void qemu_plugin_register_vcpu_tb_trans_cb(qemu_plugin_id_t id, qemu_plugin_vcpu_tb_trans_cb_t cb);
void qemu_plugin_register_vcpu_tb_exec_inline(struct qemu_plugin_tb *tb, enum qemu_plugin_op op, void *ptr,
                                              uint64_t imm);
void qemu_plugin_register_vcpu_insn_exec_inline(struct qemu_plugin_insn *insn, enum qemu_plugin_op op, void *ptr,
                                                uint64_t imm);
size_t qemu_plugin_tb_n_insns(const struct qemu_plugin_tb *tb);
struct qemu_plugin_insn *qemu_plugin_tb_get_insn(const struct qemu_plugin_tb *tb, size_t idx);
const void *qemu_plugin_insn_data(const struct qemu_plugin_insn *insn);
size_t qemu_plugin_insn_size(const struct qemu_plugin_insn *insn);
void qemu_plugin_register_atexit_cb(qemu_plugin_id_t id, qemu_plugin_udata_cb_t cb, void *userdata);

__attribute__((visibility("default"))) int qemu_plugin_version = 1;

/* The guest runs one thread: plain counters, added to by inline code. */
static uint64_t insns, across, tables;
static char outPath[4096];

/* Advanced SIMD across lanes: 0 Q U 01110 size 11000 opcode 10 Rn Rd. */
static int IsAcrossVector(uint32_t word) { return (word & 0x9F3E0C00u) == 0x0E300800u; }
/* TBL and TBX: 0 Q 001110 000 Rm 0 len op 00 Rn Rd. */
static int IsTableLookup(uint32_t word) { return (word & 0xBFE08C00u) == 0x0E000000u; }

static void Translated(qemu_plugin_id_t id, struct qemu_plugin_tb *tb) {
  (void)id;
  const size_t n = qemu_plugin_tb_n_insns(tb);
  qemu_plugin_register_vcpu_tb_exec_inline(tb, QEMU_PLUGIN_INLINE_ADD_U64, &insns, n);
  for (size_t k = 0; k < n; ++k) {
    struct qemu_plugin_insn *insn = qemu_plugin_tb_get_insn(tb, k);
    if (qemu_plugin_insn_size(insn) != 4) continue;
    uint32_t word;
    memcpy(&word, qemu_plugin_insn_data(insn), sizeof word);
    if (IsAcrossVector(word)) qemu_plugin_register_vcpu_insn_exec_inline(insn, QEMU_PLUGIN_INLINE_ADD_U64, &across, 1);
    if (IsTableLookup(word)) qemu_plugin_register_vcpu_insn_exec_inline(insn, QEMU_PLUGIN_INLINE_ADD_U64, &tables, 1);
  }
}

static void Finished(qemu_plugin_id_t id, void *userdata) {
  (void)id;
  (void)userdata;
  FILE *out = outPath[0] ? fopen(outPath, "w") : stderr;
  if (!out) return;
  fprintf(out, "insns %llu across %llu tbl %llu\n", (unsigned long long)insns, (unsigned long long)across,
          (unsigned long long)tables);
  if (out != stderr) fclose(out);
}

__attribute__((visibility("default"))) int qemu_plugin_install(qemu_plugin_id_t id, const void *info, int argc,
                                                               char **argv) {
  (void)info;
  for (int k = 0; k < argc; ++k) {
    if (strncmp(argv[k], "out=", 4) != 0 || strlen(argv[k] + 4) >= sizeof outPath) {
      fprintf(stderr, "InsnCount: unknown argument %s (only out=PATH)\n", argv[k]);
      return -1;
    }
    strcpy(outPath, argv[k] + 4);
  }
  qemu_plugin_register_vcpu_tb_trans_cb(id, Translated);
  qemu_plugin_register_atexit_cb(id, Finished, NULL);
  return 0;
}
