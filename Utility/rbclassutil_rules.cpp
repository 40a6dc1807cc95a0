/*
 * Tests whether a record can be registered at all and logs broken count rules; the two tests
 * return false after one line, while LogCountFaults goes on through its whole list.
 */
#include "rbclassutil_rules.h"

#include "rbDebug.h"
#include "rbNonliteralFormat.h"

namespace rbclassutil {

bool StartedUp(const char *recordName) {
  if (gpartname) return true;
  LogMessageX("Error: gpartname is nil!? %s", LogText(recordName));
  return false;
}

bool RecordGiven(const void *record, const char *nilMessage) {
  if (record) return true;
  LogMessageX("%s", nilMessage);
  return false;
}

void LogCountFaults(const char *owner, std::span<const CountRule> rules) {
  for (const CountRule &rule : rules) {
    if (rule.ok) continue;
    // Every message has to take a string and then an int. Printed keeps the low 32 bits, so a
    // count of 4294967301 shows as 5.
    ZKV_NONLITERAL_FORMAT(LogMessageX(rule.message, LogText(owner), Printed(rule.count)));
  }
}

}  // namespace rbclassutil
