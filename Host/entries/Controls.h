// Host entries of the family "Controls and windows": every name the SDK's Linux glue asks for
// in it, with the C type the glue calls it as.
//
//   X(Name, Status, CType, AltCType)
//
// Status: Answered (the host has the entry, with exactly CType), Headless
// (deliberately unanswered: a headless host has no drawing, pictures,
// sockets, windows or IDE dialogs), Later (not answered yet). AltCType is
// the second type the glue casts the same answer to, or none.
#pragma once

#define ZKV_CONTROL_ENTRIES(X) \
  X(GetControlBounds, Later, void(*)(REALcontrolInstance, Rect *), none) \
  X(GetControlVisible, Later, RBBoolean(*)(REALcontrolInstance), none) \
  X(PluginDefaultControlCaption, Later, REALstring (*)(void), none) \
  X(PluginDefaultControlFont, Later, REALstring(*)(void), none) \
  X(PluginDefaultControlFontSize, Later, uint32_t(*)(void), none) \
  X(PluginRegisterControl, Answered, void (*)(REALcontrol *), none) \
  X(PluginRegisterMobileControl, Answered, void (*)(REALmobileControl *), none) \
  X(REALGetControlEnabled, Later, RBBoolean (*)(REALcontrolInstance), none) \
  X(REALGetControlFocus, Later, RBBoolean(*)(REALcontrolInstance), none) \
  X(REALGetControlHandle, Headless, unsigned long (*)(REALcontrolInstance), none) \
  X(REALGetControlName, Later, REALstring (*)(REALcontrolInstance), none) \
  X(REALGetControlParent, Later, REALcontrolInstance (*)(REALcontrolInstance), none) \
  X(REALGetWindowHandle, Headless, unsigned long (*)(REALwindow), none) \
  X(REALInvalidateControl, Headless, void (*)(REALcontrolInstance), none) \
  X(REALInvalidateControlRect, Headless, void (*)(REALcontrolInstance, int, int, int, int), none) \
  X(REALSetControlFocus, Later, void (*)(REALcontrolInstance, RBBoolean), none) \
  X(SetControlVisible, Later, void(*)(REALcontrolInstance, RBBoolean), none) \
  X(controlEnabledSetter, Later, void(*)(REALcontrolInstance, RBInteger, RBBoolean), none) \
  X(ctlPosGetter, Later, RBInteger(*)(REALcontrolInstance, RBInteger), none) \
  X(ctlPosSetter, Later, void(*)(REALcontrolInstance, RBInteger, RBInteger), none) \
  X(getControlWindow, Headless, REALwindow (*)(REALcontrolInstance), none)
