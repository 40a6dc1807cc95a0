// The bit-level Unicode work of the support library: UTF-8 decoding, UTF-16
// encoding and joining, the ASCII test. Plain functions without host, heap or
// state, built as a library of their own (zkv_unicode) so that a fuzz target
// or a benchmark can link them alone.
#pragma once

#include <cstdint>

#include "rbUnicodeResult.h"

namespace rbunicode {

// RFC 3629 UTF-8 to UTF-16 or UTF-32; U+FEFF and U+FFFE are dropped. out
// holds at least count units. Decoded by the kernel chosen for the process
// (rbUnicodeKernels.h); every kernel gives the plain one's results.
DecodeResult DecodeUTF8ToUTF16(const unsigned char *bytes, uint32_t count, uint16_t *out);
DecodeResult DecodeUTF8ToUTF32(const unsigned char *bytes, uint32_t count, wchar_t *out);
// True when the decoders above would take all count bytes: every sequence
// well-formed and none cut short.
bool IsCompleteUTF8(const unsigned char *bytes, uint64_t count);
// Joins surrogate pairs; broken pairs are dropped. out holds count units.
uint32_t JoinUTF16ToUTF32(const uint16_t *units, uint32_t count, wchar_t *out);

// Writes one code point as UTF-16 and returns the end: nothing for a
// surrogate code point, U+FFFD above U+10FFFF.
uint16_t *EncodeUTF16(uint32_t c, uint16_t *out);
// count 32-bit units in machine order (bytes need not be aligned) as UTF-16
// by EncodeUTF16; out holds 2 * count units. Returns the units written.
uint64_t UTF32ToUTF16(const unsigned char *bytes, uint64_t count, uint16_t *out);

// True if every byte is below 0x80 (null bytes count as none).
bool AllASCII(const void *bytes, uint64_t count);

// Each of count bytes (ASCII) becomes one unit; out holds count units.
void WidenASCII(const unsigned char *bytes, uint64_t count, uint16_t *out);
void WidenASCII(const unsigned char *bytes, uint64_t count, wchar_t *out);

// The plain one-at-a-time forms of the ASCII functions above: the same
// results, the reference their fast paths are tested against. (The plain
// decoders are the plain kernel, rbUnicodeKernels.h.)
namespace plain {
bool AllASCII(const void *bytes, uint64_t count);
void WidenASCII(const unsigned char *bytes, uint64_t count, uint16_t *out);
void WidenASCII(const unsigned char *bytes, uint64_t count, wchar_t *out);
}  // namespace plain

}  // namespace rbunicode
