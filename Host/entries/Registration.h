// Host entries of the family "Registration": every name the SDK's Linux glue asks for
// in it, with the C type the glue calls it as.
//
//   X(Name, Status, CType, AltCType)
//
// Status: Answered (the host has the entry, with exactly CType), Headless
// (deliberately unanswered: a headless host has no drawing, pictures,
// sockets, windows or IDE dialogs), Later (not answered yet). AltCType is
// the second type the glue casts the same answer to, or none.
//
// What the host does: every registration is recorded in order, with the
// version its record carried (Host::registrations). Classes, controls and
// modules become reachable (Registration.cpp); structures and enumerations
// registered alone are recorded and checked (their field lists present);
// a background task gets an id and is never run, for a headless host has no
// event loop to run it in (PluginUnregisterBackgroundTask forgets it).
// RegisterPluginVersion records the announced record version and notes what
// this host version would call for. The data-source entries serve the IDE's
// design surface, which a headless host has none of.
#pragma once

#define ZKV_REGISTRATION_ENTRIES(X) \
  X(PluginRegisterBackgroundTask, Answered, int32_t(*)(BackgroundTaskProc, uint32_t, void *), none) \
  X(PluginRegisterClass, Answered, void (*)(REALclassDefinition *), none) \
  X(PluginRegisterClassExtension, Answered, void (*)(REALclassDefinition *), none) \
  X(PluginRegisterEnum, Answered, void (*)(REALenum *), none) \
  X(PluginRegisterInterface, Answered, void (*)(REALinterfaceDefinition *), none) \
  X(PluginRegisterMethod, Answered, void (*)(REALmethodDefinition *), none) \
  X(PluginRegisterModule, Answered, void (*)(REALmoduleDefinition*), none) \
  X(PluginRegisterStructure, Answered, void (*)(REALstructure *), none) \
  X(RegisterDataSource, Headless, void (*)(const char *, REALDataSourceProc), none) \
  X(RegisterDataSourceInterface, Headless, void (*)(const char *, REALDataSourceInterfaceProc), none) \
  X(RegisterPluginVersion, Answered, void (*)(int), none)
