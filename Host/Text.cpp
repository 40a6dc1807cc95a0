// Text values: objects of the framework class Text holding UTF-8.
#include <cstring>

#include "Encodings.h"
#include "HostEntries.h"
#include "HostState.h"

namespace standin {

REALtextData *REALGetTextData(RuntimeText t, const char *encodingName, bool zeroTerminate) {
  return guarded("REALGetTextData", static_cast<REALtextData *>(nullptr), [&]() -> REALtextData * {
    if (!t) return nullptr;
    if (!encodingName) {
      violation("REALGetTextData was given no encoding name.");
      return nullptr;
    }
    ObjectRec *rec = liveObject(t, "REALGetTextData");
    if (!rec) return nullptr;
    if (!isA(*rec, "Text")) {
      violation("REALGetTextData was given an object of class " + rec->cls->name + ", not a Text.");
      return nullptr;
    }
    auto converted = convertNamed(rec->text, "UTF-8", encodingName);
    if (!converted) return nullptr;
    auto data = std::make_unique<DataRec>();
    data->buffer.assign(converted->size() + (zeroTerminate ? 4 : 0), '\0');
    if (!converted->empty()) std::memcpy(data->buffer.data(), converted->data(), converted->size());
    data->textRecord = std::make_unique<REALtextData>(REALtextData{data->buffer.data(), converted->size(), data.get()});
    REALtextData *record = data->textRecord.get();
    state().textData[record] = std::move(data);
    return record;
  });
}

void REALDisposeTextData(REALtextData *data) {
  guardedVoid("REALDisposeTextData", [&] {
    if (!data) {
      violation("REALDisposeTextData was given no record.");
      return;
    }
    auto it = state().textData.find(data);
    if (it == state().textData.end()) {
      violation("REALDisposeTextData was given " + pointerText(data) + ", a record the host never gave.");
      return;
    }
    if (!it->second->alive) {
      violation("REALDisposeTextData was given " + pointerText(data) + ", a record already given back.");
      return;
    }
    it->second->alive = false;
    if (!it->second->buffer.empty()) std::memset(it->second->buffer.data(), 0xDD, it->second->buffer.size());
  });
}

RuntimeText Host::makeText(std::string_view utf8) {
  HostLock lock(state().mutex);
  REALobject o = allocateObject(findClass("Text"), 0);
  if (!o) return nullptr;
  objectRec(o)->text = std::string(utf8);
  return static_cast<RuntimeText>(o);
}

}  // namespace standin
