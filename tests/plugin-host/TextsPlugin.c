/* A third party's Text values: a module whose methods take and answer Text,
   and a class with a Text property by the host's standard accessors and one
   by its own accessors. Text is read and made only through the host's Text
   entries, as the SDK's glue does; the finalizer releases what the fields
   still hold, as the SDK tells plug-ins to. */
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "HostRecords.h"

typedef const void *REALtext;
typedef void *REALarray;
typedef struct {
  const void *data;
  size_t size;
  const char *encoding;
} REALtextData;
_Static_assert(sizeof(REALtextData) == 24, "REALtextData is 24 bytes");

typedef void *(*Resolver)(const char *);
static Resolver gResolve;
#define ENTRY(type, name) ((type)gResolve(name))

static REALtext build(const char *bytes, size_t size) {
  REALtext (*f)(const void *, size_t, const char *) = ENTRY(REALtext(*)(const void *, size_t, const char *), "PluginBuildText");
  return f ? f(bytes, size, "utf-8") : NULL;
}
static void lockText(REALtext t) {
  if (t) ENTRY(void (*)(REALtext), "PluginLockText")(t);
}
static void unlockText(REALtext t) {
  if (t) ENTRY(void (*)(REALtext), "PluginUnlockText")(t);
}

/* The text's UTF-8 bytes, copied and zero-terminated (the host's are not);
   NULL for nil or when the host cannot give them. */
static char *copyOf(REALtext t, size_t *size) {
  REALtextData *(*get)(REALtext, const char *, uint8_t) = ENTRY(REALtextData * (*)(REALtext, const char *, uint8_t), "PluginGetTextData");
  void (*dispose)(REALtextData *) = ENTRY(void (*)(REALtextData *), "PluginDisposeTextData");
  if (!t || !get || !dispose) return NULL;
  REALtextData *d = get(t, "utf-8", 0);
  if (!d) return NULL;
  char *copy = malloc(d->size + 1);
  if (copy) {
    if (d->size) memcpy(copy, d->data, d->size);
    copy[d->size] = 0;
    *size = d->size;
  }
  dispose(d);
  return copy;
}

/* ASCII letters upper-cased, every other byte kept. A returned Text hands
   its reference to the host. */
static REALtext shout(REALtext t) {
  size_t size = 0;
  char *bytes = copyOf(t, &size);
  if (!bytes) return NULL;
  for (size_t i = 0; i < size; ++i)
    if (bytes[i] >= 'a' && bytes[i] <= 'z') bytes[i] = (char)(bytes[i] - 'a' + 'A');
  REALtext out = build(bytes, size);
  free(bytes);
  return out;
}
static int64_t byteCount(REALtext t) {
  size_t size = 0;
  char *bytes = copyOf(t, &size);
  free(bytes);
  return bytes ? (int64_t)size : -1;
}
static REALtext greeting(void) { return build("gr\xC3\xBC\xC3\x9F dich", 11); }
static REALtext nothing(void) { return NULL; }
/* The parts joined with the host's own concatenation. */
static REALtext join(REALarray parts) {
  int64_t (*ubound)(void *) = ENTRY(int64_t(*)(void *), "RuntimeUBound");
  void *(*getter)(REALarray) = ENTRY(void *(*)(REALarray), "PluginTextArrayGetProc");
  REALtext (*concat)(REALtext, REALtext) = ENTRY(REALtext(*)(REALtext, REALtext), "PluginConcatenateText");
  if (!ubound || !getter || !concat || !parts) return NULL;
  REALtext (*get)(REALarray, int64_t) = (REALtext(*)(REALarray, int64_t))getter(parts);
  REALtext out = build("", 0);
  for (int64_t i = 0; get && i <= ubound(parts); ++i) {
    REALtext part = get(parts, i);
    REALtext longer = concat(out, part);
    unlockText(part);
    unlockText(out);
    out = longer;
  }
  return out;
}
/* ByRef: the caller's Text replaced by a new one, whose reference passes
   to the caller as the old one's is given back. */
static void replace(REALtext *t) {
  unlockText(*t);
  *t = build("new", 3);
}

static REALmethodDefinition gMethods[] = {
    {(REALproc)shout, NULL, "Shout(t As Text) As Text", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)byteCount, NULL, "ByteCount(t As Text) As Integer", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)greeting, NULL, "Greeting() As Text", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)nothing, NULL, "Nothing() As Text", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)join, NULL, "Join(parts() As Text) As Text", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)byteCount, NULL, "Measure(Optional t As Text) As Integer", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)replace, NULL, "Replace(ByRef t As Text)", REAL_CONSOLE_SAFE, 0, NULL},
};
static REALmoduleDefinition gModule = {.version = 13, .name = "Texts", .methods = gMethods,
                                       .methodCount = sizeof gMethods / sizeof gMethods[0]};

/* --- Label: Caption by the standard accessors, Title by its own --- */

typedef struct {
  REALtext caption;
  REALtext title;
} LabelData;
static REALclassDefinition gLabel;
static LabelData *labelOf(REALobject self) { return (LabelData *)((char *)self + gLabel.forSystemUse); }

static void labelDestructor(REALobject self) {
  LabelData *d = labelOf(self);
  unlockText(d->caption);
  unlockText(d->title);
  d->caption = d->title = NULL;
}
/* A getter hands the caller a reference; the setter keeps its own. */
static REALtext titleGet(REALobject self, int64_t param) {
  (void)param;
  lockText(labelOf(self)->title);
  return labelOf(self)->title;
}
static void titleSet(REALobject self, int64_t param, REALtext value) {
  (void)param;
  lockText(value);
  unlockText(labelOf(self)->title);
  labelOf(self)->title = value;
}

/* Raises Renamed with a String made for the event and given back right
   after it: the developer's handler may read it only while it runs. */
static REALevent gLabelEvents[] = {{"Renamed(before As String, after As Text, times As Integer) As Boolean", 0, 0, NULL},
                                    {"Suggest() As Text", 0, 0, NULL}};
static uint8_t rename(REALobject self, REALtext to) {
  void *(*instance)(REALobject, int64_t) = ENTRY(void *(*)(REALobject, int64_t), "GetEventInstance");
  REALstring (*buildString)(const char *, int) = ENTRY(REALstring(*)(const char *, int), "REALBuildString");
  void (*unlockString)(REALstring) = ENTRY(void (*)(REALstring), "REALUnlockString");
  void *h = instance ? instance(self, gLabelEvents[0].forSystemUse) : NULL;
  if (!h || !buildString || !unlockString) return 0;
  REALstring before = buildString("was here", 8);
  uint8_t handled = ((uint8_t(*)(REALobject, REALstring, REALtext, int64_t))h)(self, before, to, 2);
  unlockString(before);
  return handled;
}
/* Raises Suggest times times: each answer's reference is the plug-in's, given
   back once its bytes are counted. */
static int64_t ask(REALobject self, int64_t times) {
  void *(*instance)(REALobject, int64_t) = ENTRY(void *(*)(REALobject, int64_t), "GetEventInstance");
  void *h = instance ? instance(self, gLabelEvents[1].forSystemUse) : NULL;
  if (!h) return -1;
  int64_t total = 0;
  for (int64_t i = 0; i < times; ++i) {
    REALtext answer = ((REALtext(*)(REALobject))h)(self);
    total += byteCount(answer);
    unlockText(answer);
  }
  return total;
}
static REALmethodDefinition gLabelMethods[] = {
    {(REALproc)rename, NULL, "Rename(toText As Text) As Boolean", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)ask, NULL, "Ask(times As Integer) As Integer", REAL_CONSOLE_SAFE, 0, NULL},
};

static REALproperty gLabelProperties[] = {
    {"", "Caption", "Text", 0, REAL_STANDARD_ACCESSOR, REAL_STANDARD_ACCESSOR, offsetof(LabelData, caption), NULL, 0,
     NULL, 0, NULL},
    {"", "Title", "Text", 0, (REALproc)titleGet, (REALproc)titleSet, 0, NULL, 0, NULL, 0, NULL},
};

__attribute__((visibility("default"))) void REALPluginMain(Resolver resolve) {
  gResolve = resolve;
  void (*announce)(int) = ENTRY(void (*)(int), "RegisterPluginVersion");
  void (*module)(REALmoduleDefinition *) = ENTRY(void (*)(REALmoduleDefinition *), "PluginRegisterModule");
  void (*registerClass)(REALclassDefinition *) = ENTRY(void (*)(REALclassDefinition *), "PluginRegisterClass");
  if (!announce || !module || !registerClass) return;
  announce(13);
  module(&gModule);
  gLabel = (REALclassDefinition){.version = 13, .name = "Label", .dataSize = sizeof(LabelData),
                                 .destructor = (REALproc)labelDestructor, .properties = gLabelProperties,
                                 .propertyCount = sizeof gLabelProperties / sizeof gLabelProperties[0],
                                 .methods = gLabelMethods, .methodCount = 2, .events = gLabelEvents,
                                 .eventCount = 2, .mFlags = REAL_CONSOLE_SAFE};
  registerClass(&gLabel);
}
