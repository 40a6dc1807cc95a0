/*
 * Calls a native function that returns a structure and rebuilds the structure's bytes from where
 * the calling convention left them. leavesOf flattens the layout into scalars with offsets, and
 * the call function for the architecture uses them to choose between result registers and memory.
 * Either way the bytes end in storage that was zeroed before the call.
 */
#include "StructureResult.h"

#include <algorithm>
#include <cstring>

namespace plugin_host {

namespace hl = host_language;
using K = hl::Kind;

namespace {

// Bounds the recursion of leavesOf; scalars nested deeper are not listed.
constexpr int kMaxNesting = 16;
constexpr size_t kInRegisters = 16;  // bytes, on both platforms

// One scalar of the structure, nested structures and field arrays flattened.
struct Leaf {
  size_t offset;
  size_t width;
  bool real;
};

void leavesOf(const StructureModel &s, const Scope &scope, size_t base, int depth, std::vector<Leaf> &out) {
  if (!s.layout || depth > kMaxNesting) return;
  for (const hl::FieldLayout &f : s.layout->fields) {
    ValueType t = typeOf(f.field.type, scope);
    size_t count = f.field.isArray ? f.field.count : 1;
    // A 12-byte array field of 3 elements has step 4, so at base 8 and field offset 4 its elements
    // lie at 12, 16 and 20. A count of zero avoids the division and adds nothing.
    size_t step = count ? f.size / count : 0;
    for (size_t i = 0; i < count; ++i) {
      size_t at = base + f.offset + i * step;
      if (t.structure) leavesOf(*t.structure, scope, at, depth + 1, out);
      else out.push_back({at, t.info.width, t.info.kind == K::Real});
    }
  }
}

size_t sizeOf(const StructureModel &s) { return s.layout ? s.layout->size : 0; }

StructureStorage zeroed(size_t size) {
  StructureStorage storage;
  storage.words.assign(size / 8 + 1, 0);  // never empty
  return storage;
}

#if defined(__x86_64__)

// An eightbyte goes in an SSE register when every scalar in it is real.
bool sseEightbyte(const std::vector<Leaf> &leaves, size_t index) {
  // For two Singles and a 4-byte integer, eightbyte 0 is SSE and eightbyte 1 general. An eightbyte
  // in which no scalar starts counts as general.
  bool any = false;
  for (const Leaf &l : leaves)
    if (l.offset / 8 == index) {
      if (!l.real) return false;
      any = true;
    }
  return any;
}

StructureStorage call(REALproc f, const StructureModel &s, std::vector<NativeValue> args, const Scope &scope) {
  size_t size = sizeOf(s);
  StructureStorage storage = zeroed(size);
  if (size > kInRegisters) {
    // MEMORY: the caller's storage is the hidden first argument.
    args.insert(args.begin(), pointerValue(storage.data()));
    callNativeReturning(f, args, nullptr);
    return storage;
  }
  std::vector<Leaf> leaves;
  leavesOf(s, scope, 0, 0, leaves);
  NativeReturn r = callNativeReturning(f, args, nullptr);
  // Each register class is counted separately: an 8-byte integer followed by a Double comes from
  // general[0] and floating[0], not floating[1].
  size_t general = 0, floating = 0;
  for (size_t i = 0; i * 8 < size; ++i) {
    uint64_t word = sseEightbyte(leaves, i) ? r.floating[floating++] : r.general[general++];
    // The last eightbyte may be partial: a 12-byte structure takes 8 bytes, then 4.
    std::memcpy(storage.data() + i * 8, &word, std::min<size_t>(8, size - i * 8));
  }
  return storage;
}

#elif defined(__aarch64__)

// A homogeneous floating-point aggregate: one to four scalars, all Single or
// all Double, filling the structure.
bool homogeneous(const std::vector<Leaf> &leaves, size_t size) {
  if (leaves.empty() || leaves.size() > 4) return false;
  for (const Leaf &l : leaves)
    if (!l.real || l.width != leaves.front().width) return false;
  // The sum rules out padding: three Singles need a size of exactly 12.
  return leaves.size() * leaves.front().width == size;
}

StructureStorage call(REALproc f, const StructureModel &s, std::vector<NativeValue> args, const Scope &scope) {
  size_t size = sizeOf(s);
  StructureStorage storage = zeroed(size);
  std::vector<Leaf> leaves;
  leavesOf(s, scope, 0, 0, leaves);
  // This is tested before the size, because four Doubles take 32 bytes and still come back in
  // registers.
  if (homogeneous(leaves, size)) {
    NativeReturn r = callNativeReturning(f, args, nullptr);
    // Register i holds the i-th scalar in address order, so the leaves must be sorted by offset.
    std::sort(leaves.begin(), leaves.end(), [](const Leaf &a, const Leaf &b) { return a.offset < b.offset; });
    for (size_t i = 0; i < leaves.size(); ++i) std::memcpy(storage.data() + leaves[i].offset, &r.floating[i], leaves[i].width);
    return storage;
  }
  if (size > kInRegisters) {
    callNativeReturning(f, args, storage.data());  // x8: the callee writes the result there
    return storage;
  }
  NativeReturn r = callNativeReturning(f, args, nullptr);
  // At most 16 bytes remain here, which the first two general registers cover.
  std::memcpy(storage.data(), r.general, size);
  return storage;
}

#endif

}  // namespace

StructureStorage callForStructure(REALproc f, const StructureModel &s, std::vector<NativeValue> args,
                                  const Scope &scope) {
  return call(f, s, std::move(args), scope);
}

}  // namespace plugin_host
