// The definition checks and the registration wrappers on records built from
// the input: any texts (or none), flags, offsets and handlers, every list
// with a count of its own, null or sized exactly to its count (so a read past
// the count is caught), at a host version taken from the input. The library
// must neither crash nor read outside the lists, and the host must receive
// every record it is handed stamped with the negotiated version.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "REALexports.h"
#include "REALhostVersions.h"
#include "REALplugin.h"
#include "StandinHost.h"
#include "rbDebug.h"
#include "rbclassutil.h"

namespace {

constexpr double kHostVersions[] = {0.0, 2012.0, 2013.0, 2019.02, 2021.03, 2999.99, 3000.0, 2023.05};

void Handler() {}

// Everything one input's records point to; kept until the host has forgotten
// the records.
class Arena {
 public:
  explicit Arena(zkv_fuzz::Input &in) : in_(in) {}

  const char *Text() {
    const uint8_t how = in_.Byte();
    if (how % 5 == 0) return nullptr;
    texts_.push_back(in_.Text(how % 5 == 1 ? 2000 : 40).c_str());
    return texts_.back().c_str();
  }
  REALproc Proc(bool standardAllowed) {
    switch (in_.Byte() % 4) {
      case 0: return nullptr;
      case 1: return standardAllowed ? reinterpret_cast<REALproc>(intptr_t(-1)) : &Handler;
      default: return &Handler;
    }
  }
  // A list of T, or null, and the count given with it: exactly count
  // elements, or a count of 0 with one element, or a null list with any count.
  template <typename T, typename Fill>
  T *List(size_t *count, Fill fill) {
    const uint8_t shape = in_.Byte();
    size_t n = shape & 7;
    if ((shape >> 3) % 8 == 0) {  // no list
      static const size_t kCounts[] = {0, 1, 5, 1000, 1001, 10000, 10001, size_t(1) << 40};
      *count = shape >> 6 ? kCounts[in_.Byte() % 8] : n;
      return nullptr;
    }
    *count = n;
    const size_t elements = n ? n : 1;
    auto *list = new T[elements]();
    KeepArray(list);
    for (size_t i = 0; i < n; ++i) fill(list[i]);
    return list;
  }
  REALattribute *Attributes(size_t *count) {
    return List<REALattribute>(count, [&](REALattribute &a) {
      a.mName = Text();
      a.mValue = Text();
    });
  }
  void Method(REALmethodDefinition &m) {
    m.function = Proc(false);
    m.setterFunction = in_.Byte() & 1 ? &Handler : nullptr;
    m.declaration = Text();
    m.mFlags = in_.U32();
    m.attributes = Attributes(&m.attributeCount);
  }
  void Property(REALproperty &p) {
    p.group = nullptr;
    p.name = Text();
    p.type = in_.Byte() & 1 ? (in_.Byte() & 1 ? "DOUBLE" : "Integer") : Text();
    p.flags = in_.U32();
    p.getter = Proc(true);
    p.setter = Proc(true);
    p.param = static_cast<int32_t>(in_.U32());
    p.editor = in_.Byte() % 8 == 0 ? &Handler : nullptr;
    p.enumEntries = List<const char *>(&p.enumCount, [&](const char *&e) { e = Text(); });
    p.attributes = Attributes(&p.attributeCount);
  }
  REALmethodDefinition *Methods(size_t *count) {
    return List<REALmethodDefinition>(count, [&](REALmethodDefinition &m) { Method(m); });
  }
  REALproperty *Properties(size_t *count) {
    return List<REALproperty>(count, [&](REALproperty &p) { Property(p); });
  }
  REALconstant *Constants(size_t *count) {
    return List<REALconstant>(count, [&](REALconstant &c) {
      c.declaration = Text();
      c.attributes = Attributes(&c.attributeCount);
    });
  }
  REALevent *Events(size_t *count) {
    return List<REALevent>(count, [&](REALevent &e) {
      e.declaration = Text();
      e.attributes = Attributes(&e.attributeCount);
    });
  }
  REALdelegate *Delegates(size_t *count) {
    return List<REALdelegate>(count, [&](REALdelegate &d) {
      d.declaration = Text();
      d.mFlags = in_.Byte() & 1 ? 0 : in_.U32();
      d.attributes = Attributes(&d.attributeCount);
    });
  }
  REALclassDefinition *Class() {
    auto *c = new REALclassDefinition();
    Keep(c);
    c->version = in_.Byte() & 1 ? 14 : kCurrentREALControlVersion;
    c->name = Text();
    c->superName = in_.Byte() % 4 == 0 ? Text() : nullptr;
    c->dataSize = in_.Byte() * 4 + (in_.Byte() & 3);
    c->forSystemUse = in_.Byte() % 8 == 0 ? 1 : 0;
    c->properties = Properties(&c->propertyCount);
    c->methods = Methods(&c->methodCount);
    c->events = Events(&c->eventCount);
    c->attributes = Attributes(&c->attributeCount);
    c->constants = Constants(&c->constantCount);
    c->sharedProperties = Properties(&c->sharedPropertyCount);
    c->sharedMethods = Methods(&c->sharedMethodCount);
    c->delegates = Delegates(&c->delegateCount);
    c->mFlags = in_.U32();
    return c;
  }
  REALmoduleDefinition *Module() {
    auto *m = new REALmoduleDefinition();
    Keep(m);
    m->version = kCurrentREALControlVersion;
    m->name = Text();
    m->methods = Methods(&m->methodCount);
    m->constants = Constants(&m->constantCount);
    m->properties = Properties(&m->propertyCount);
    m->attributes = Attributes(&m->attributeCount);
    m->delegates = Delegates(&m->delegateCount);
    m->flags = in_.U32();
    return m;
  }

 private:
  template <typename T>
  void KeepArray(T *p) {
    owned_.emplace_back(p, [](void *q) { delete[] static_cast<T *>(q); });
  }
  template <typename T>
  void Keep(T *p) {
    owned_.emplace_back(p, [](void *q) { delete static_cast<T *>(q); });
  }

  zkv_fuzz::Input &in_;
  std::deque<std::string> texts_;
  std::vector<std::unique_ptr<void, void (*)(void *)>> owned_;
};

double gStartedOn = -1;
std::unique_ptr<Arena> gPrevious;  // the records of the last input, until the host forgets them

// The library started on the host version asked for; a fresh start only when
// it changes, else the host forgets the last input's API.
void StartOn(double version) {
  standin::Host &host = standin::Host::instance();
  if (version != gStartedOn) {
    standin::HostConfig config;
    config.hostVersion = version;
    host.reset(config);
    setDebugging(0);
    REALPluginMain(&standin::Host::resolve);
    gStartedOn = version;
  }
  host.forgetRegisteredApi();
  host.takeViolations();
  gPrevious.reset();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  zkv_fuzz::Input in(data, size);
  const uint8_t mode = in.Byte();
  zkv_fuzz::SilencedLog quiet;
  StartOn(kHostVersions[in.Byte() % 8]);
  setDebugging(mode >> 7);
  auto arena = std::make_unique<Arena>(in);
  switch (mode % 6) {
    case 0: {
      size_t count = 0;
      const char *owner = arena->Text();
      REALattribute *attributes = arena->Attributes(&count);
      CheckAttributes(owner, arena->Text(), attributes, count);
      REALconstant *constants = arena->Constants(&count);
      CheckConstants(owner, constants, count);
      REALmethodDefinition *methods = arena->Methods(&count);
      CheckMethods(owner, methods, count);
      REALdelegate *delegates = arena->Delegates(&count);
      CheckDelegates(owner, delegates, count);
      REALevent *events = arena->Events(&count);
      CheckEvents(owner, events, count);
      REALproperty *properties = arena->Properties(&count);
      CheckProperties(owner, properties, count);
      break;
    }
    case 1: MyREALRegisterClass(arena->Class()); break;
    case 2: MyREALRegisterClassExtension(arena->Class()); break;
    case 3: MyREALRegisterModule(arena->Module()); break;
    case 4: {
      size_t count = 0;
      REALmethodDefinition *methods = arena->Methods(&count);
      MyREALRegisterMethodArray(methods, count);
      break;
    }
    default: {
      size_t count = 0;
      REALmethodDefinition *methods = arena->Methods(&count);
      if (methods && count) MyREALRegisterMethod(&methods[0]);
      break;
    }
  }
  setDebugging(0);
  const int32_t stamped = REALRecordVersion();
  for (const standin::Registration &r : standin::Host::instance().registrations()) {
    if (r.what == standin::Registration::What::Method) continue;
    ZKV_FUZZ_CHECK(r.versionReceived == stamped, "%s reached the host with version %d, not %d", r.name.c_str(),
                   r.versionReceived, stamped);
  }
  gPrevious = std::move(arena);
  return 0;
}
