// Controls without a window: a control instance is an object of the control
// class (zeroed instance data at the offset the host wrote into the record's
// forSystemUse, the behaviour's constructor and destructor run by
// PluginNewInstance and the last release) whose state the host keeps: it is
// visible and enabled, has no focus, no name and no parent, and its bounds
// are at 0, 0 with the record's default width and height until set. The
// position entries take kREALLeft 0, kREALTop 1, kREALWidth 2, kREALHeight 3.
#include "HostEntries.h"
#include "HostState.h"

namespace standin {
namespace {

struct ControlPayload : Payload {
  bool visible = true, enabled = true, focus = false;
  RBInteger position[4] = {0, 0, 0, 0};  // left, top, width, height
};

ControlPayload *controlOf(const void *instance, const char *entry) {
  ObjectRec *rec = liveObject(instance, entry);
  if (!rec) return nullptr;
  const ClassInfo *c = rec->cls;
  while (c && !c->control) c = superOf(c);
  if (!c) {
    violation(std::string(entry) + " was given an object of class " + rec->cls->name + ", which is no control.");
    return nullptr;
  }
  if (!rec->payload) {
    auto p = std::make_unique<ControlPayload>();
    p->position[2] = c->defaultWidth;
    p->position[3] = c->defaultHeight;
    rec->payload = std::move(p);
  }
  return dynamic_cast<ControlPayload *>(rec->payload.get());
}

bool positionIndex(RBInteger which, const char *entry) {
  if (which >= 0 && which < 4) return true;
  violation(std::string(entry) + " was given the position " + std::to_string(which) + ", which is none of 0 to 3.");
  return false;
}

int16_t narrow(RBInteger v) {
  return static_cast<int16_t>(v < INT16_MIN ? INT16_MIN : v > INT16_MAX ? INT16_MAX : v);
}

}  // namespace

void GetControlBounds(REALcontrolInstance instance, Rect *bounds) {
  guardedVoid("GetControlBounds", [&] {
    ControlPayload *p = controlOf(instance, "GetControlBounds");
    if (!p || !bounds) return;
    bounds->left = narrow(p->position[0]);
    bounds->top = narrow(p->position[1]);
    bounds->right = narrow(p->position[0] + p->position[2]);
    bounds->bottom = narrow(p->position[1] + p->position[3]);
  });
}

RBBoolean GetControlVisible(REALcontrolInstance instance) {
  return guarded("GetControlVisible", RBBoolean(0), [&]() -> RBBoolean {
    ControlPayload *p = controlOf(instance, "GetControlVisible");
    return p && p->visible;
  });
}

void SetControlVisible(REALcontrolInstance instance, RBBoolean visible) {
  guardedVoid("SetControlVisible", [&] {
    if (ControlPayload *p = controlOf(instance, "SetControlVisible")) p->visible = visible != 0;
  });
}

RBBoolean GetTabPanelVisible(REALcontrolInstance instance) {
  return guarded("GetTabPanelVisible", RBBoolean(0), [&]() -> RBBoolean {
    ControlPayload *p = controlOf(instance, "GetTabPanelVisible");
    return p && p->visible;
  });
}

RBBoolean REALGetControlEnabled(REALcontrolInstance instance) {
  return guarded("REALGetControlEnabled", RBBoolean(0), [&]() -> RBBoolean {
    ControlPayload *p = controlOf(instance, "REALGetControlEnabled");
    return p && p->enabled;
  });
}

void controlEnabledSetter(REALcontrolInstance instance, RBInteger, RBBoolean enable) {
  guardedVoid("controlEnabledSetter", [&] {
    if (ControlPayload *p = controlOf(instance, "controlEnabledSetter")) p->enabled = enable != 0;
  });
}

RBBoolean REALGetControlFocus(REALcontrolInstance instance) {
  return guarded("REALGetControlFocus", RBBoolean(0), [&]() -> RBBoolean {
    ControlPayload *p = controlOf(instance, "REALGetControlFocus");
    return p && p->focus;
  });
}

void REALSetControlFocus(REALcontrolInstance instance, RBBoolean focus) {
  guardedVoid("REALSetControlFocus", [&] {
    if (ControlPayload *p = controlOf(instance, "REALSetControlFocus")) p->focus = focus != 0;
  });
}

REALstring REALGetControlName(REALcontrolInstance instance) {
  return guarded("REALGetControlName", REALstring(nullptr), [&]() -> REALstring {
    return controlOf(instance, "REALGetControlName") ? newString("", kREALTextEncodingUTF8) : nullptr;
  });
}

REALcontrolInstance REALGetControlParent(REALcontrolInstance instance) {
  return guarded("REALGetControlParent", REALcontrolInstance(nullptr), [&]() -> REALcontrolInstance {
    controlOf(instance, "REALGetControlParent");
    return nullptr;
  });
}

RBInteger ctlPosGetter(REALcontrolInstance instance, RBInteger which) {
  return guarded("ctlPosGetter", RBInteger(0), [&]() -> RBInteger {
    ControlPayload *p = controlOf(instance, "ctlPosGetter");
    return p && positionIndex(which, "ctlPosGetter") ? p->position[which] : 0;
  });
}

void ctlPosSetter(REALcontrolInstance instance, RBInteger which, RBInteger value) {
  guardedVoid("ctlPosSetter", [&] {
    ControlPayload *p = controlOf(instance, "ctlPosSetter");
    if (p && positionIndex(which, "ctlPosSetter")) p->position[which] = value;
  });
}

REALstring PluginDefaultControlCaption(void) {
  return guarded("PluginDefaultControlCaption", REALstring(nullptr), [] { return newString("", kREALTextEncodingUTF8); });
}

REALstring PluginDefaultControlFont(void) {
  return guarded("PluginDefaultControlFont", REALstring(nullptr),
                 [] { return newString("System", kREALTextEncodingUTF8); });
}

// 0: the system's size.
uint32_t PluginDefaultControlFontSize(void) {
  return guarded("PluginDefaultControlFontSize", uint32_t(0), [] { return uint32_t(0); });
}

}  // namespace standin
