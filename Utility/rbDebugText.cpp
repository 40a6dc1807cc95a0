#include "rbDebugText.h"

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

void LogMessage(const char *label, RuntimeText t) {
  REALtextData *bytes = t ? REALGetTextData(t, "utf-8", true) : nullptr;
  if (!bytes) {
    LogMessageX("%s%s %p and no text", kLogPrefix, LogText(label), static_cast<void *>(t));
    return;
  }
  LogMessageX("%s%s %p: %s", kLogPrefix, LogText(label), static_cast<void *>(t), LogText(bytes->data));
  REALDisposeTextData(bytes);
}
