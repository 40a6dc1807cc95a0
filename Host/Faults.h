// Faults a test arms at named host entries: the entry answers its neutral
// result, or throws the C++ exception a real host could throw. Checked at the
// top of every entry, outside the host's lock; self-contained so that entries
// on any thread may consult it.
#pragma once

#include <cstddef>
#include <string>

namespace standin {

// What an armed entry does instead of its work.
enum class FaultAction {
  Fail,               // the entry's neutral answer (nothing for a void entry)
  ThrowBadAlloc,      // throws std::bad_alloc, as under memory exhaustion
  ThrowRuntimeError,  // throws std::runtime_error naming the entry
};

// Which calls of the entry the fault hits, counted from arming (1 = the next).
enum class FaultRepeat {
  Once,     // only the nth call
  FromNth,  // the nth call and every one after it
};

void armFault(const std::string &entry, FaultAction action, int nth, FaultRepeat repeat);
void disarmFaults();
// Faults that fired since the last disarmFaults.
size_t injectedFaultCount();

// The hook of guarded and guardedVoid: counts the call of entry, throws for
// an armed Throw fault and answers true for an armed Fail fault.
bool faultAt(const char *entry);

}  // namespace standin
