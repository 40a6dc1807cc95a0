#include "rbException.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "mymemory.h"
#include "rbExceptionCommon.h"
#include "rbGuards.h"
#include "rbUtil.h"

void RaiseException(const char *className, REALstring message, int64_t errorNumber) {
  HostObjectRef exception(REALnewInstance(className));
  if (!exception) exception.reset(REALnewInstance("RuntimeException"));
  if (!exception) return;
  REALSetPropValueString(exception.get(), "Message", message);
  REALSetPropValueInteger(exception.get(), "ErrorNumber", errorNumber);
  REALRaiseException(exception.get());
}

void RaiseException(const char *className, REALstring message) { RaiseException(className, message, int64_t{0}); }

void RaiseException(const char *className, REALstring part1, REALstring part2, REALstring part3) {
  HostStringRef first(REALAddStrings(part1, part2));
  HostStringRef joined(REALAddStrings(first.get(), part3));
  RaiseException(className, joined.get());
}

void RaiseException(const char *className, const char *part1, const char *part2, const char *part3,
                    uint32_t encoding) {
  const uint64_t raisedBefore = BuildFailuresRaised();
  HostStringRef s1(CString2RB(part1, encoding));
  HostStringRef s2(CString2RB(part2, encoding));
  HostStringRef s3(CString2RB(part3, encoding));
  if (BuildFailuresRaised() != raisedBefore) return;  // a failed build raised already
  RaiseException(className, s1.get(), s2.get(), s3.get());
}

void RaiseException(const char *className, const char *message, uint32_t /*encoding*/, int64_t errorNumber) {
  // Every message of the library is ASCII, so reading it as UTF-8 is exact
  // and keeps callers that pass UTF-8 texts intact.
  const uint64_t raisedBefore = BuildFailuresRaised();
  HostStringRef text(CString2RB(message, kREALTextEncodingUTF8));
  // The host's exception from the failed build is the one the caller gets: a
  // second raise in the same frame would break the host's contract.
  if (BuildFailuresRaised() != raisedBefore) return;
  RaiseException(className, text.get(), errorNumber);
}

void RaiseException(const char *className, const char *message, uint32_t encoding) {
  RaiseException(className, message, encoding, int64_t{0});
}

void RaiseOutOfBoundsException(int64_t value, int64_t lowerBound, int64_t upperLimit, const char *parameterName,
                               const char *methodName) {
  const char *parameter = parameterName ? parameterName : "?";
  const char *method = methodName ? methodName : "";
  const char *prefix = (methodName && *methodName) ? "to method " : "";
  const size_t size = strlen(parameter) + 200 + (methodName ? strlen(methodName) : 0);
  char *buffer = static_cast<char *>(AllocateClearMemory(static_cast<int64_t>(size)));
  if (!buffer) {
    RaiseOutOfBoundsException("Out of Bounds");
    return;
  }
  fmFreeMemoryLater release(buffer);
  // Wrapping subtraction: an upper limit of INT64_MIN must not overflow.
  const int64_t highest = static_cast<int64_t>(static_cast<uint64_t>(upperLimit) - 1u);
  snprintf(buffer, size, "The parameter %s %s%s is too %s. Range is %lld to %lld, but value is %lld.", parameter,
           prefix, method, value < lowerBound ? "small" : "big", static_cast<long long>(lowerBound),
           static_cast<long long>(highest), static_cast<long long>(value));
  RaiseOutOfBoundsException(buffer);
}

void RaiseQuickTimeException() { RaiseUnsupportedOperationException("QuickTime not available on Linux."); }

namespace {

enum class HostClass { Runtime, OutOfMemory, OutOfBounds };

struct Translation {
  const char *prefix;
  HostClass hostClass;
};

Translation Translate(const std::exception &e) {
  if (dynamic_cast<const std::bad_alloc *>(&e)) return {"Failed to allocate memory", HostClass::OutOfMemory};
  if (dynamic_cast<const std::range_error *>(&e)) return {"C++ reports range error", HostClass::OutOfBounds};
  if (dynamic_cast<const std::out_of_range *>(&e)) return {"C++ reports range error", HostClass::OutOfBounds};
  if (dynamic_cast<const std::overflow_error *>(&e)) return {"C++ reports overflow error", HostClass::OutOfBounds};
  if (dynamic_cast<const std::underflow_error *>(&e)) return {"C++ reports underflow error", HostClass::OutOfBounds};
  return {"C++ Exception", HostClass::Runtime};
}

void RaiseAs(HostClass hostClass, const char *message) {
  switch (hostClass) {
    case HostClass::OutOfMemory: RaiseOutOfMemoryException(message); break;
    case HostClass::OutOfBounds: RaiseOutOfBoundsException(message); break;
    case HostClass::Runtime: RaiseRuntimeException(message); break;
  }
}

// prefix, then ": " and what, or "." when what is empty; cut to fit size.
// True if it had to be cut.
bool ComposeMessage(char *out, size_t size, const char *prefix, const char *what, size_t whatLength) {
  const int n = whatLength > 0 ? snprintf(out, size, "%s: %s", prefix, what) : snprintf(out, size, "%s.", prefix);
  return n < 0 || static_cast<size_t>(n) >= size;
}

// Drops a UTF-8 sequence cut short at the end of text.
void TrimCutSequence(char *text) {
  const size_t n = strlen(text);
  size_t lead = n;
  while (lead > 0 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80) --lead;
  if (lead == 0) return;
  const unsigned char first = static_cast<unsigned char>(text[--lead]);
  const size_t need = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
  if (n - lead < need) text[lead] = 0;
}

}  // namespace

void RaiseRuntimeException(const std::exception &exception) {
  const char *what = exception.what();
  const size_t whatLength = what ? strlen(what) : 0;
  const Translation t = Translate(exception);
  // Heap, not std::string: this often runs after a std::bad_alloc.
  const size_t size = strlen(t.prefix) + 2 + whatLength + 1;
  char *message = static_cast<char *>(AllocateClearMemory(static_cast<int64_t>(size)));
  if (!message) {
    // No heap left: the same form on the stack, an over-long text cut.
    char fallback[256];
    if (ComposeMessage(fallback, sizeof fallback, t.prefix, what, whatLength)) TrimCutSequence(fallback);
    RaiseAs(t.hostClass, fallback);
    return;
  }
  fmFreeMemoryLater release(message);
  ComposeMessage(message, size, t.prefix, what, whatLength);
  RaiseAs(t.hostClass, message);
}
