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

REALtextData *PluginGetTextData(REALtext t, const char *encodingName, RBBoolean allowLossyConversion) {
  return guarded("PluginGetTextData", static_cast<REALtextData *>(nullptr), [&]() -> REALtextData * {
    if (!t) return nullptr;
    if (!encodingName) {
      violation("PluginGetTextData was given no encoding name.");
      return nullptr;
    }
    ObjectRec *rec = liveObject(t, "PluginGetTextData");
    if (!rec) return nullptr;
    if (!isA(*rec, "Text")) {
      violation("PluginGetTextData was given an object of class " + rec->cls->name + ", not a Text.");
      return nullptr;
    }
    const char *iconvName = iconvNameOf(encodingName);
    if (!iconvName) return nullptr;
    auto converted = convertNamed(rec->text, "UTF-8", iconvName);
    if (!converted && allowLossyConversion) converted = convertNamed(rec->text, "UTF-8", (std::string(iconvName) + "//TRANSLIT").c_str());
    if (!converted) return nullptr;
    auto data = std::make_unique<DataRec>();
    // The bytes are not terminated: one unread guard byte follows them, so
    // that data is never null and a reader looking for a zero is caught.
    data->buffer.assign(converted->size() + 1, '\xDD');
    if (!converted->empty()) std::memcpy(data->buffer.data(), converted->data(), converted->size());
    data->encodingName = encodingName;
    data->textRecord = std::make_unique<REALtextData>(
        REALtextData{data->buffer.data(), converted->size(), data->encodingName.c_str()});
    REALtextData *record = data->textRecord.get();
    state().textData[record] = std::move(data);
    return record;
  });
}

void PluginDisposeTextData(REALtextData *data) {
  guardedVoid("PluginDisposeTextData", [&] {
    if (!data) {
      violation("PluginDisposeTextData was given no record.");
      return;
    }
    auto it = state().textData.find(data);
    if (it == state().textData.end()) {
      violation("PluginDisposeTextData was given " + pointerText(data) + ", a record the host never gave.");
      return;
    }
    if (!it->second->alive) {
      violation("PluginDisposeTextData was given " + pointerText(data) + ", a record already given back.");
      return;
    }
    it->second->alive = false;
    if (!it->second->buffer.empty()) std::memset(it->second->buffer.data(), 0xDD, it->second->buffer.size());
    poison(it->second->buffer.data(), it->second->buffer.size());
  });
}

void Host::releaseText(REALtext t) { standin::REALUnlockObject(reinterpret_cast<REALobject>(const_cast<RuntimeText *>(t))); }

REALtext Host::makeText(std::string_view utf8) {
  HostLock lock(state().mutex);
  REALobject o = allocateObject(findClass("Text"), 0);
  if (!o) return nullptr;
  objectRec(o)->text = std::string(utf8);
  return reinterpret_cast<REALtext>(o);
}

}  // namespace standin
