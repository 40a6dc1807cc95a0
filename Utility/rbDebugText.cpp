/*
 * Prints host strings and Text values with their handles. The string forms keep an rbText alive
 * for the whole call, so its UTF-8 pointer stays usable while the line is written; the Text form
 * fetches its bytes from the host and gives them back itself.
 */
#include "rbDebugText.h"

#include <climits>
#include <cstdio>

#include "rbDebug.h"
#include "rbText.h"

void LogMessage(REALstring s) {
  rbText text(s);
  LogMessageX("%s%p: %s", kLogPrefix, static_cast<void *>(s), LogText(text.GetUTF8()));
}

void LogMessage(const char *label, REALstring s) {
  rbText text(s);
  LogMessageX("%s%s %p: %s", kLogPrefix, LogText(label), static_cast<void *>(s), LogText(text.GetUTF8()));
}

void LogMessage(const char *label, REALtext t) {
  REALtextData *bytes = t ? REALGetTextData(t, "utf-8", true) : nullptr;
  if (!bytes) {
    LogMessageX("%s%s %p and no text", kLogPrefix, LogText(label), static_cast<const void *>(t));
    return;
  }
  // The bytes need not end in a zero: print exactly size of them.
  const int shown = bytes->size > INT_MAX ? INT_MAX : static_cast<int>(bytes->size);
  LogMessageX("%s%s %p: %.*s", kLogPrefix, LogText(label), static_cast<const void *>(t), shown,
              bytes->data ? static_cast<const char *>(bytes->data) : "");
  // Both null cases returned above, so bytes is set here; LogMessageX must be done with the data
  // first.
  REALDisposeTextData(bytes);
}

void DebugLog(REALstring s) {
  rbText text(s);
  fprintf(stderr, "%s\n", LogText(text.GetUTF8()));
  fflush(stderr);
}
