// The host's array object read in place, and the self-test that decides
// once per process whether that may be done. The layout differs from host
// version 2021.0 on; the self-test compares what the host's services answer
// with what the object's memory says before direct access is switched on.
#include <atomic>
#include <cstring>

#include "REALhostVersions.h"
#include "rbArray.h"
#include "rbDebug.h"

namespace {

// Read from any thread: relaxed atomics. The test-done flag is set as the
// test starts, so a caller during the test (the test's own gets and sets, or
// another thread) finds direct access off and takes the host path.
std::atomic<bool> gArrayTestDone{false};
std::atomic<bool> gDirectAccess{false};

constexpr size_t kRefCountOffset = 24;
constexpr size_t kDataOffset = 56;
constexpr size_t kDimensionCountOffset = 64;
constexpr size_t kNarrowAllocatedSizeOffset = 68;
constexpr size_t kWideAllocatedSizeOffset = 72;
constexpr size_t kNarrowUBoundOffset = 76;
constexpr size_t kWideUBoundOffset = 84;

constexpr int64_t kTestUBound = 1234;
constexpr int64_t kTestValue0 = 12345;
constexpr int64_t kTestValue9 = 123456;

template <typename T>
T Field(REALarray a, size_t offset) {
  T value;
  std::memcpy(&value, reinterpret_cast<const char *>(a) + offset, sizeof value);
  return value;
}

bool WideLayout() { return REALHostVersion() >= kHostWideArrays; }

int64_t RefCountField(REALarray a) { return Field<int64_t>(a, kRefCountOffset); }
void *DataField(REALarray a) { return Field<void *>(a, kDataOffset); }
// 32-bit fields widen with their sign.
int64_t DimensionCountField(REALarray a) {
  return WideLayout() ? Field<int64_t>(a, kDimensionCountOffset) : Field<int32_t>(a, kDimensionCountOffset);
}
int64_t AllocatedSizeField(REALarray a) {
  return WideLayout() ? Field<int64_t>(a, kWideAllocatedSizeOffset) : Field<int32_t>(a, kNarrowAllocatedSizeOffset);
}
int64_t UBoundField(REALarray a) { return Field<int32_t>(a, WideLayout() ? kWideUBoundOffset : kNarrowUBoundOffset); }

// Direct access may be used for a (runs the self-test on first use).
bool Direct(REALarray a) {
  if (!gArrayTestDone.load(std::memory_order_relaxed)) TestArray();
  return a && gDirectAccess.load(std::memory_order_relaxed);
}

// A failed check: its line while debugging, and false.
bool Failed(const char *label) {
  if (getDebugging()) LogMessage(label);
  return false;
}
bool Failed(const char *label, int64_t value) {
  if (getDebugging()) LogMessage(label, value);
  return false;
}

// The checks in order; the first that fails ends the test.
bool Passes(REALarrayInteger a) {
  if (!a) return Failed("Failed to allocate array");
  const int64_t ubound = REALGetArrayUBound(a);
  if (ubound != kTestUBound) return Failed("ubound failed", ubound);
  // Through the host: direct access is off while the test runs.
  REALSetArrayValue(a, 0, kTestValue0);
  REALSetArrayValue(a, 9, kTestValue9);
  int64_t value0 = 0, value1 = 0, value9 = 0;
  REALGetArrayValue(a, 0, &value0);
  REALGetArrayValue(a, 1, &value1);
  REALGetArrayValue(a, 9, &value9);
  if (value0 != kTestValue0) return Failed("Index 0 failed", value0);
  if (value1 != 0) return Failed("Index 1 failed", value1);
  if (value9 != kTestValue9) return Failed("Index 9 failed", value9);
  // The same facts from the object's memory.
  const int64_t refCount = RefCountField(AsArray(a));
  const int64_t dimensionCount = DimensionCountField(AsArray(a));
  const int64_t uboundField = UBoundField(AsArray(a));
  if (refCount != 1) return Failed("refCount wrong", refCount);
  if (dimensionCount != 1) return Failed("DimensionCount wrong", dimensionCount);
  if (uboundField != kTestUBound) return Failed("ubound wrong", uboundField);
  const void *data = DataField(AsArray(a));
  if (!data) return Failed("data is nil");
  int64_t element0, element9;
  std::memcpy(&element0, data, sizeof element0);
  std::memcpy(&element9, static_cast<const char *>(data) + 9 * sizeof(int64_t), sizeof element9);
  if (element0 != kTestValue0) return Failed("Index 0 failed", element0);
  if (element9 != kTestValue9) return Failed("Index 9 failed", element9);
  return true;
}

}  // namespace

void *GetArrayBasePointerInternal(REALarray a) { return Direct(a) ? DataField(a) : nullptr; }

int64_t GetArrayReferenceCount(REALarray a) { return Direct(a) ? RefCountField(a) : 0; }

int64_t GetArrayAllocatedSize(REALarray a) { return Direct(a) ? AllocatedSizeField(a) : 0; }

void TestArray() {
  // Started at most once, even when two threads get here together.
  if (gArrayTestDone.exchange(true, std::memory_order_relaxed)) return;
  if (getDebugging()) LogMessage("TestArray", REALHostVersion());
  gDirectAccess.store(false, std::memory_order_relaxed);
  REALarrayInteger a = REALCreateArrayInteger(kTestUBound);
  TestArray(a);
  if (a) REALUnlockObject(AsObject(AsArray(a)));
}

// The checks decide, once and for the process: with the test marked done no
// reader starts the self-test inside them or after them, and with direct
// access off meanwhile their gets and sets go through the host. A failed
// check leaves direct access off.
void TestArray(REALarrayInteger a) {
  gArrayTestDone.store(true, std::memory_order_relaxed);
  gDirectAccess.store(false, std::memory_order_relaxed);
  if (Passes(a)) gDirectAccess.store(true, std::memory_order_relaxed);
}
