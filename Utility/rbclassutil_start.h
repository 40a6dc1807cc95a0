// Start-up of the registration layer.
#pragma once

// The part name, "MacOSX"; null until MyPluginStart. Registration refuses
// to run without it.
extern const char *gpartname;

// Sets the part name, reads ZKVDEBUG, writes the "Loading" line and the
// space warnings. Must run before any registration routine.
void MyPluginStart(const char *partName);
// Ends start-up; does nothing.
void MyPluginEnde();
