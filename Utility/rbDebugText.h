// The LogMessage overloads that print host strings and Text values with
// their handles. Like the rest of the family they do not test the flag.
#pragma once

#include "rb_plugin.h"

// Writes the string as UTF-8 and a newline to stderr, whatever the flag.
void DebugLog(REALstring s);

// "<prefix><handle>: <text as UTF-8>".
void LogMessage(REALstring s);
// "<prefix><label> <handle>: <text as UTF-8>".
void LogMessage(const char *label, REALstring s);
// "<prefix><label> <handle>: <text>", or "... <handle> and no text".
void LogMessage(const char *label, REALtext t);
