// Host entries of the family "Controls and windows": every name the SDK's Linux glue asks for
// in it, with the C type the glue calls it as.
//
//   X(Name, Status, CType, AltCType)
//
// Status: Answered (the host has the entry, with exactly CType), Headless
// (deliberately unanswered: a headless host has no drawing, pictures,
// sockets, windows or IDE dialogs), Later (not answered yet). AltCType is
// the second type the glue casts the same answer to, or none.
//
// Behaviour (Controls.cpp, Registration.cpp): controls and mobile controls
// are classes whose instances the host makes without a window (state kept
// per instance: visible, enabled, no focus, no name or parent, bounds at
// 0, 0 with the record's default size until set); the default caption is
// empty, the default font "System" at size 0 (the system's). A window, a
// native handle, drawing and invalidation have no place in a headless host.
#pragma once

#define ZKV_CONTROL_ENTRIES(X) \
  X(GetControlBounds, Answered, void(*)(REALcontrolInstance, Rect *), none) \
  X(GetControlVisible, Answered, RBBoolean(*)(REALcontrolInstance), none) \
  X(PluginDefaultControlCaption, Answered, REALstring (*)(void), none) \
  X(PluginDefaultControlFont, Answered, REALstring(*)(void), none) \
  X(PluginDefaultControlFontSize, Answered, uint32_t(*)(void), none) \
  X(PluginRegisterControl, Answered, void (*)(REALcontrol *), none) \
  X(PluginRegisterMobileControl, Answered, void (*)(REALmobileControl *), none) \
  X(REALGetControlEnabled, Answered, RBBoolean (*)(REALcontrolInstance), none) \
  X(REALGetControlFocus, Answered, RBBoolean(*)(REALcontrolInstance), none) \
  X(REALGetControlHandle, Headless, unsigned long (*)(REALcontrolInstance), none) \
  X(REALGetControlName, Answered, REALstring (*)(REALcontrolInstance), none) \
  X(REALGetControlParent, Answered, REALcontrolInstance (*)(REALcontrolInstance), none) \
  X(REALGetWindowHandle, Headless, unsigned long (*)(REALwindow), none) \
  X(REALInvalidateControl, Headless, void (*)(REALcontrolInstance), none) \
  X(REALInvalidateControlRect, Headless, void (*)(REALcontrolInstance, int, int, int, int), none) \
  X(REALSetControlFocus, Answered, void (*)(REALcontrolInstance, RBBoolean), none) \
  X(SetControlVisible, Answered, void(*)(REALcontrolInstance, RBBoolean), none) \
  X(controlEnabledSetter, Answered, void(*)(REALcontrolInstance, RBInteger, RBBoolean), none) \
  X(ctlPosGetter, Answered, RBInteger(*)(REALcontrolInstance, RBInteger), none) \
  X(ctlPosSetter, Answered, void(*)(REALcontrolInstance, RBInteger, RBInteger), none) \
  X(getControlWindow, Headless, REALwindow (*)(REALcontrolInstance), none)
