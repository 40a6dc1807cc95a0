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

namespace plain {
// Converts the Text into a buffer of its own, so the data does not depend on t staying alive. Nil,
// an unknown encoding name and a failed conversion answer null without a violation; a missing
// name, a bad handle or an object of another class is reported.
REALtextData *PluginGetTextData(REALtext t, const char *encodingName, RBBoolean allowLossyConversion) {
  if (!t) return nullptr;
  if (!encodingName) {
    violation(std::string(currentEntry()) + " was given no encoding name.");
    return nullptr;
  }
  ObjectRec *rec = liveObject(t, currentEntry());
  if (!rec) return nullptr;
  if (!isA(*rec, "Text")) {
    violation(std::string(currentEntry()) + " was given an object of class " + rec->cls->name + ", not a Text.");
    return nullptr;
  }
  const char *iconvName = iconvNameOf(encodingName);
  if (!iconvName) return nullptr;
  auto converted = convertNamed(textIn(*rec), "UTF-8", iconvName);
  // The strict conversion is tried first, so text that fits the encoding is never approximated.
  // iconv's //TRANSLIT suffix replaces characters the target lacks with similar ones, and is used
  // only if the caller allows loss.
  if (!converted && allowLossyConversion) converted = convertNamed(textIn(*rec), "UTF-8", (std::string(iconvName) + "//TRANSLIT").c_str());
  if (!converted) return nullptr;
  auto data = std::make_unique<DataRec>();
  // The bytes are not terminated: one unread guard byte follows them, so
  // that data is never null and a reader looking for a zero is caught.
  data->buffer.assign(converted->size() + 1, '\xDD');
  if (!converted->empty()) std::memcpy(data->buffer.data(), converted->data(), converted->size());
  // Copied first because the record below points at this copy; the caller's own name string may be
  // gone by the time the record is read.
  data->encodingName = encodingName;
  data->textRecord = std::make_unique<REALtextData>(
      REALtextData{data->buffer.data(), converted->size(), data->encodingName.c_str()});
  REALtextData *record = data->textRecord.get();
  // The map is keyed by the record's address, which is all the plug-in hands back on disposal.
  // Moving the owning pointer leaves the DataRec in place, so the record's pointers remain valid.
  state().textData[record] = std::move(data);
  return record;
}

void PluginDisposeTextData(REALtextData *data) {
  if (!data) {
    violation(std::string(currentEntry()) + " was given no record.");
    return;
  }
  auto it = state().textData.find(data);
  if (it == state().textData.end()) {
    violation(std::string(currentEntry()) + " was given " + pointerText(data) + ", a record the host never gave.");
    return;
  }
  if (!it->second->alive) {
    violation(std::string(currentEntry()) + " was given " + pointerText(data) + ", a record already given back.");
    return;
  }
  // Only the buffer is poisoned. The record and its map entry remain until reset, so giving it
  // back twice is recognised.
  it->second->alive = false;
  if (!it->second->buffer.empty()) std::memset(it->second->buffer.data(), 0xDD, it->second->buffer.size());
  poison(it->second->buffer.data(), it->second->buffer.size());
}
}  // namespace plain

// Creates the payload on first use, so a new Text object reads as empty. The cast throws
// std::bad_cast if the object carries another kind of payload, so callers check the class first.
std::string &textIn(ObjectRec &rec) {
  if (!rec.payload) rec.payload = std::make_unique<TextPayload>();
  return dynamic_cast<TextPayload &>(*rec.payload).text;
}

namespace {

REALtext newText(std::string utf8) {
  REALobject o = allocateObject(findClass("Text"), 0);
  if (!o) return nullptr;
  textIn(*objectRec(o)) = std::move(utf8);
  return reinterpret_cast<REALtext>(o);
}

// The live Text value t (nil is the empty text); null and a violation else.
const std::string *textOf(REALtext t, const char *entry) {
  // Static because its address is returned and must outlive the call.
  static const std::string empty;
  if (!t) return &empty;
  ObjectRec *rec = liveObject(t, entry);
  if (!rec) return nullptr;
  if (!isA(*rec, "Text")) {
    violation(std::string(entry) + " was given an object of class " + rec->cls->name + ", not a Text.");
    return nullptr;
  }
  return &textIn(*rec);
}

// Folds only A to Z. Bytes of multi-byte UTF-8 sequences pass unchanged, so accented capitals and
// small letters still differ.
char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// Code point order is UTF-8 byte order.
int compareUtf8(std::string_view a, std::string_view b, bool caseSensitive) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Compared as unsigned: where char is signed, the lead byte 0xC3 would be -61 and sort before
    // "z" (0x7A).
    const auto x = static_cast<unsigned char>(caseSensitive ? a[i] : foldAscii(a[i]));
    const auto y = static_cast<unsigned char>(caseSensitive ? b[i] : foldAscii(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  // When one is a prefix of the other, the shorter comes first: "ab" against "abc" gives -1.
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

namespace plain {
REALtext PluginBuildText(const void *data, size_t size, const char *encodingName) {
  // Null data is accepted with size 0 and builds an empty Text.
  if (!encodingName || (!data && size > 0)) {
    violation(std::string(std::string(currentEntry()) + " was given ") + (encodingName ? "no data." : "no encoding name."));
    return nullptr;
  }
  const char *iconvName = iconvNameOf(encodingName);
  if (!iconvName) return nullptr;
  auto utf8 = convertNamed(std::string_view(static_cast<const char *>(data), size), iconvName, "UTF-8");
  return utf8 ? newText(std::move(*utf8)) : nullptr;
}

void PluginLockText(REALtext t) {
  // textOf accepts nil as the empty text, so t is tested again: nil has no object to retain and is
  // not a violation.
  if (textOf(t, currentEntry()) && t) retainObject(t, currentEntry());
}

void PluginUnlockText(REALtext t) {
  if (textOf(t, currentEntry()) && t) releaseObject(t, currentEntry());
}

// Both operands are checked before the result is decided, so two bad ones are both reported. Nil
// counts as empty, so two nils give a new empty Text, not nil.
REALtext PluginConcatenateText(REALtext a, REALtext b) {
  const std::string *x = textOf(a, currentEntry());
  const std::string *y = textOf(b, currentEntry());
  return x && y ? newText(*x + *y) : nullptr;
}

RBInteger PluginCompareText(REALtext a, REALtext b, RBInteger options) {
  const std::string *x = textOf(a, currentEntry());
  const std::string *y = textOf(b, currentEntry());
  // Bit 0 of options asks for a case-sensitive comparison; the other bits are ignored. A bad
  // operand gives 0, the same as equal texts.
  return x && y ? compareUtf8(*x, *y, (options & 1) != 0) : 0;
}

uint32_t REALGetSystemTextEncoding() {
  return uint32_t(kREALTextEncodingUTF8);
}
}  // namespace plain

void Host::releaseText(REALtext t) { standin::REALUnlockObject(reinterpret_cast<REALobject>(const_cast<RuntimeText *>(t))); }

REALtext Host::makeText(std::string_view utf8) {
  // newText allocates an object in the shared state, so the lock is taken first.
  HostLock lock(state().mutex);
  return newText(std::string(utf8));
}

}  // namespace standin
