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

namespace plain {
void GetControlBounds(REALcontrolInstance instance, Rect *bounds) {
  ControlPayload *p = controlOf(instance, currentEntry());
  if (!p || !bounds) return;
  bounds->left = narrow(p->position[0]);
  bounds->top = narrow(p->position[1]);
  bounds->right = narrow(p->position[0] + p->position[2]);
  bounds->bottom = narrow(p->position[1] + p->position[3]);
}

RBBoolean GetControlVisible(REALcontrolInstance instance) {
  ControlPayload *p = controlOf(instance, currentEntry());
  return p && p->visible;
}

void SetControlVisible(REALcontrolInstance instance, RBBoolean visible) {
  if (ControlPayload *p = controlOf(instance, currentEntry())) p->visible = visible != 0;
}

RBBoolean GetTabPanelVisible(REALcontrolInstance instance) {
  ControlPayload *p = controlOf(instance, currentEntry());
  return p && p->visible;
}

RBBoolean REALGetControlEnabled(REALcontrolInstance instance) {
  ControlPayload *p = controlOf(instance, currentEntry());
  return p && p->enabled;
}

void controlEnabledSetter(REALcontrolInstance instance, RBInteger, RBBoolean enable) {
  if (ControlPayload *p = controlOf(instance, currentEntry())) p->enabled = enable != 0;
}

RBBoolean REALGetControlFocus(REALcontrolInstance instance) {
  ControlPayload *p = controlOf(instance, currentEntry());
  return p && p->focus;
}

void REALSetControlFocus(REALcontrolInstance instance, RBBoolean focus) {
  if (ControlPayload *p = controlOf(instance, currentEntry())) p->focus = focus != 0;
}

REALstring REALGetControlName(REALcontrolInstance instance) {
  return controlOf(instance, currentEntry()) ? newString("", kREALTextEncodingUTF8) : nullptr;
}

REALcontrolInstance REALGetControlParent(REALcontrolInstance instance) {
  controlOf(instance, currentEntry());
  return nullptr;
}

RBInteger ctlPosGetter(REALcontrolInstance instance, RBInteger which) {
  ControlPayload *p = controlOf(instance, currentEntry());
  return p && positionIndex(which, currentEntry()) ? p->position[which] : 0;
}

void ctlPosSetter(REALcontrolInstance instance, RBInteger which, RBInteger value) {
  ControlPayload *p = controlOf(instance, currentEntry());
  if (p && positionIndex(which, currentEntry())) p->position[which] = value;
}

REALstring PluginDefaultControlCaption(void) {
  return newString("", kREALTextEncodingUTF8);
}

REALstring PluginDefaultControlFont(void) {
  return newString("System", kREALTextEncodingUTF8);
}
}  // namespace plain

// 0: the system's size.
namespace plain {
uint32_t PluginDefaultControlFontSize(void) {
  return uint32_t(0);
}
}  // namespace plain

}  // namespace standin
