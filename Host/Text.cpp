// Text values: objects of the framework class Text holding UTF-8.
#include <algorithm>
#include <cstring>

#include "Encodings.h"
#include "HostEntries.h"
#include "HostState.h"

namespace standin {
namespace {

constexpr bool kBigEndian = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__;

// The iconv name for an encoding name of the contract; null when unknown.
// UTF-16/32 are in machine order and without a byte-order mark.
const char *iconvNameOf(const char *encodingName) {
  struct Entry { const char *name; const char *iconv; };
  static const Entry table[] = {
      {"utf-8", "UTF-8"},
      {"utf-16", kBigEndian ? "UTF-16BE" : "UTF-16LE"},
      {"utf-32", kBigEndian ? "UTF-32BE" : "UTF-32LE"},
      {"ascii", "ASCII"},
      {"latin1", "ISO-8859-1"},
      {"iso-8859-1", "ISO-8859-1"},
      {"windows-1252", "WINDOWS-1252"},
      {"macroman", "MACINTOSH"},
  };
  for (const Entry &e : table)
    if (sameName(encodingName, e.name)) return e.iconv;
  return nullptr;
}

}  // namespace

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
    const char *iconvName = iconvNameOf(encodingName);
    if (!iconvName) return nullptr;
    auto converted = convertNamed(rec->text, "UTF-8", iconvName);
    if (!converted) return nullptr;
    auto data = std::make_unique<DataRec>();
    // Without a terminator the buffer ends at the last byte (one unread byte
    // for empty text, so that data is never null).
    size_t size = converted->size() + (zeroTerminate ? 4 : 0);
    data->buffer.assign(std::max<size_t>(size, 1), zeroTerminate ? '\0' : '\xDD');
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
    poison(it->second->buffer.data(), it->second->buffer.size());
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
