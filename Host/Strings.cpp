// Host strings: byte storage with an encoding tag, reference counted.
#include <algorithm>
#include <cstring>

#include "Encodings.h"
#include "HostEntries.h"
#include "HostState.h"
#include "Strings.h"

namespace standin {

StringsState &stringsState() {
  static StringsState *s = new StringsState();  // never destroyed: plug-in code may call in during exit
  return *s;
}

const StringConfig &stringConfig() { return state().config; }

void forgetStrings() {
  StringsState &s = stringsState();
  // records() also lists released strings, whose storage is poisoned; it has to be unpoisoned
  // before clear() frees it.
  for (auto &[handle, rec] : s.strings.records()) unpoison(rec->storage.data(), rec->storage.size());
  for (auto &[key, data] : s.data) unpoison(data->buffer.data(), data->buffer.size());
  s.strings.clear();
  s.data.clear();
}

// What the host writes into private2 of each record it fills.
constexpr uint32_t kStringDataTag = 0x53444154;

// Copies the bytes, so the caller's buffer may go away afterwards. The storage is built before
// add(), so a failed allocation leaves no half-made record in the table. "ab" takes 6 bytes of
// storage with length 2, and the record's default reference count of 1 is the caller's reference.
REALstring newString(std::string_view bytes, uint32_t encoding) {
  std::vector<char> storage(bytes.size() + 4, '\0');
  if (!bytes.empty()) std::memcpy(storage.data(), bytes.data(), bytes.size());
  StringRec &rec = stringsState().strings.add();
  rec.storage = std::move(storage);
  rec.length = bytes.size();
  rec.encoding = encoding;
  return reinterpret_cast<REALstring>(&rec);
}

// The common check of the entries that take a string. It tells an unknown address from a released
// string, which works only because released records stay in the table. Nil would be reported as
// never made, so callers deal with nil first.
StringRec *liveString(REALstring s, const char *entry) {
  StringRec *rec = stringsState().strings.find(s);
  if (!rec) {
    violation(std::string(entry) + " was given " + pointerText(s) + ", a string the host never made.");
    return nullptr;
  }
  if (!rec->alive) {
    violation(std::string(entry) + " was given " + pointerText(s) + ", a string already released to zero.");
    return nullptr;
  }
  return rec;
}

// The same test as liveString, but without recording a violation.
bool isLiveString(REALstring s) {
  const StringRec *rec = stringsState().strings.find(s);
  return rec && rec->alive;
}

std::string_view stringBytes(const StringRec &rec) { return {rec.storage.data(), rec.length}; }

void retainString(REALstring s, const char *entry) {
  if (!s) return;
  if (StringRec *rec = liveString(s, entry)) ++rec->refCount;
}

void releaseString(REALstring s, const char *entry) {
  if (!s) return;
  StringRec *rec = liveString(s, entry);
  if (!rec) return;
  // At a count of 2 this only lowers it to 1; the next release reaches 0 and retires the record.
  if (--rec->refCount == 0) {
    // Quarantined: the record stays, poisoned, so a late use is recognised.
    rec->alive = false;
    // Overwriting has to come before poisoning, since poisoned memory may not be written. Only the
    // text bytes are overwritten, while the poison covers the four zeros behind them too.
    std::memset(rec->storage.data(), 0xDD, rec->length);
    poison(rec->storage.data(), rec->storage.size());
  }
}

std::string stringUtf8(REALstring s) {
  if (!s) return {};
  StringRec *rec = liveString(s, "A host service");
  if (!rec) return {};
  auto utf8 = convertEncoding(stringBytes(*rec), rec->encoding, kREALTextEncodingUTF8);
  if (utf8) return *utf8;
  // Bytes that cannot be converted are returned as they are, so a caller may get something that is
  // not valid UTF-8.
  return std::string(stringBytes(*rec));
}

namespace {

REALstring build(const char *entry, const char *data, int32_t byteLength, uint32_t encoding) {
  // Checked before the cast to size_t below, where -1 would become an enormous length. Null data
  // with length 0 passes both checks and yields an empty string, not nil.
  if (byteLength < 0) {
    violation(std::string(entry) + " was given the negative length " + std::to_string(byteLength) + ".");
    return nullptr;
  }
  if (!data && byteLength > 0) {
    violation(std::string(entry) + " was given null data with a length of " + std::to_string(byteLength) + ".");
    return nullptr;
  }
  return newString(std::string_view(data ? data : "", static_cast<size_t>(byteLength)), encoding);
}

}  // namespace

namespace plain {
REALstring REALBuildString(const char *data, int32_t byteLength) {
  return build(currentEntry(), data, byteLength, kNoEncoding);
}

REALstring REALBuildStringWithEncoding(const char *data, int32_t byteLength, uint32_t encoding) {
  return build(currentEntry(), data, byteLength, encoding);
}

// Makes a new string and leaves s and its reference count alone, even when both encodings are
// equal. A failed conversion answers nil without a violation.
REALstring REALConvertString(REALstring s, uint32_t encoding) {
  if (!s) return nullptr;
  StringRec *rec = liveString(s, currentEntry());
  if (!rec) return nullptr;
  auto converted = convertEncoding(stringBytes(*rec), rec->encoding, encoding);
  if (!converted) return nullptr;
  return newString(*converted, encoding);
}

uint32_t REALGetStringEncoding(REALstring s) {
  if (!s) return kNoEncoding;
  StringRec *rec = liveString(s, currentEntry());
  return rec ? rec->encoding : kNoEncoding;
}

// Changes only the tag; the bytes are not converted. Everyone holding this handle sees the new
// encoding, because they share one record.
void REALSetStringEncoding(REALstring s, uint32_t encoding) {
  if (!s) {
    violation(std::string(currentEntry()) + " was given a nil string.");
    return;
  }
  if (StringRec *rec = liveString(s, currentEntry())) rec->encoding = encoding;
}

REALstring RuntimeAddString(REALstring a, REALstring b) {
  StringRec *ra = a ? liveString(a, currentEntry()) : nullptr;
  StringRec *rb = b ? liveString(b, currentEntry()) : nullptr;
  // Nil counts as an empty operand, but a bad handle gives nil. Both operands are looked up first,
  // so two bad ones are both reported.
  if ((a && !ra) || (b && !rb)) return nullptr;
  std::string_view x = ra ? stringBytes(*ra) : std::string_view();
  std::string_view y = rb ? stringBytes(*rb) : std::string_view();
  // An empty side does not influence the encoding as long as the other has text. With a empty, b's
  // encoding wins even if b is empty as well; a's is used only when b is nil, and kNoEncoding when
  // both are nil.
  if (!ra || x.empty()) return newString(y, rb ? rb->encoding : (ra ? ra->encoding : kNoEncoding));
  if (!rb || y.empty()) return newString(x, ra->encoding);
  if (ra->encoding == rb->encoding) return newString(std::string(x) + std::string(y), ra->encoding);
  // Different encodings meet in UTF-8.
  auto ux = convertEncoding(x, ra->encoding, kREALTextEncodingUTF8);
  auto uy = convertEncoding(y, rb->encoding, kREALTextEncodingUTF8);
  // If either side cannot reach UTF-8, the raw bytes are joined, and the result is tagged
  // kNoEncoding because no single encoding describes it.
  if (!ux || !uy) return newString(std::string(x) + std::string(y), kNoEncoding);
  return newString(*ux + *uy, kREALTextEncodingUTF8);
}

// Fills out with a converted copy that stays valid until PluginDisposeStringData or reset,
// independent of s. The record is blanked before anything can fail, so after a false answer its
// data and private1 are null. A nil string is converted as empty text.
RBBoolean PluginGetStringData(REALstring s, uint32_t encoding, REALstringData *out) {
  if (!out) {
    violation(std::string(currentEntry()) + " was given no record to fill.");
    return false;
  }
  *out = REALstringData{nullptr, 0, encoding, nullptr, 0};
  if (stringConfig().failStringData.count(encoding)) return false;
  std::string source;
  uint32_t from = kNoEncoding;
  if (s) {
    StringRec *rec = liveString(s, currentEntry());
    if (!rec) return false;
    source = std::string(stringBytes(*rec));
    from = rec->encoding;
  }
  auto converted = convertEncoding(source, from, encoding);
  if (!converted) return false;
  auto data = std::make_unique<DataRec>();
  // The extra zero bytes form a terminator one unit wide and are not counted in length: 4
  // converted bytes with a unit width of 2 take a 6-byte buffer, and length says 4.
  data->buffer.assign(converted->size() + unitWidth(encoding), '\0');
  std::memcpy(data->buffer.data(), converted->data(), converted->size());
  out->data = data->buffer.data();
  out->length = converted->size();
  out->private1 = data.get();
  out->private2 = kStringDataTag;
  // std::move is only a cast, so data.get() still gives the key here. The DataRec itself does not
  // move, which keeps the pointers stored in out valid.
  stringsState().data[data.get()] = std::move(data);
  return true;
}

void PluginDisposeStringData(REALstringData *data) {
  if (!data) {
    violation(std::string(currentEntry()) + " was given no record.");
    return;
  }
  // private1 is used only as a lookup key and is not dereferenced, so a garbage value ends in a
  // violation and not in a bad read.
  auto it = stringsState().data.find(data->private1);
  if (it == stringsState().data.end() || data->private2 != kStringDataTag) {
    violation(std::string(currentEntry()) + " was given a record the host never filled (private1 " +
              pointerText(data->private1) + ").");
    return;
  }
  if (!it->second->alive) {
    violation(std::string(currentEntry()) + " was given a record already given back (private1 " +
              pointerText(data->private1) + ").");
    return;
  }
  // The entry stays in the map marked dead; erasing it would make a second disposal look like a
  // record the host never filled.
  it->second->alive = false;
  std::memset(it->second->buffer.data(), 0xDD, it->second->buffer.size());
  poison(it->second->buffer.data(), it->second->buffer.size());
}

void *StringGetCString(REALstring s) {
  if (!s) {
    violation(std::string(currentEntry()) + " was given a nil string.");
    return const_cast<char *>("");
  }
  StringRec *rec = liveString(s, currentEntry());
  // Points into the string's own storage, terminated by the zeros newString added, so it holds
  // only while the string is alive. No copy is made.
  return rec ? rec->storage.data() : const_cast<char *>("");
}

void REALLockString(REALstring s) {
  retainString(s, currentEntry());
}

void REALUnlockString(REALstring s) {
  releaseString(s, currentEntry());
}
}  // namespace plain

namespace {
struct KeptBuffers {
  std::vector<std::unique_ptr<std::vector<char>>> buffers;
};
}  // namespace

// Stores the bytes in the area's state and returns their address; the caller does not own them.
// Each buffer has its own allocation, so a growing list does not move bytes already handed out.
// Every call adds another buffer.
const void *keepBuffer(std::vector<char> bytes) {
  auto &kept = areaState<KeptBuffers>().buffers;
  kept.push_back(std::make_unique<std::vector<char>>(std::move(bytes)));
  return kept.back()->data();
}

std::vector<char> pascalString(std::string_view bytes) {
  // The length must fit the single leading byte: 300 bytes become 256, a count of 255 and the
  // first 255 bytes. The cut is by bytes and can split a multi-byte character.
  const size_t length = std::min<size_t>(bytes.size(), 255);
  std::vector<char> out;
  out.reserve(length + 1);
  out.push_back(static_cast<char>(length));
  for (size_t i = 0; i < length; ++i) out.push_back(bytes[i]);
  return out;
}

namespace plain {
RBInteger RuntimeStringCompare(REALstring a, REALstring b) {
  // Checked here so that the violation names this entry; stringUtf8 would report it as "A host
  // service". The 0 for a bad handle equals the answer for equal strings, and nil compares as
  // empty.
  if ((a && !liveString(a, currentEntry())) || (b && !liveString(b, currentEntry()))) return 0;
  return compareUtf8(stringUtf8(a), stringUtf8(b), false);
}

unsigned char *StringGetPString(REALstring s) {
  // A bad handle gives null, while nil gives a valid empty Pascal string, the single byte 0.
  if (s && !liveString(s, currentEntry())) return nullptr;
  const StringRec *rec = s ? liveString(s, currentEntry()) : nullptr;
  return static_cast<unsigned char *>(
      const_cast<void *>(keepBuffer(pascalString(rec ? stringBytes(*rec) : std::string_view()))));
}
}  // namespace plain

int64_t LenBGlobal(REALstring s) {
  return guarded("LenB", int64_t(0), [&]() -> int64_t {
    if (!s) return 0;
    StringRec *rec = liveString(s, "LenB");
    // Counts stored bytes, not characters, and leaves out the four zeros behind them.
    return rec ? static_cast<int64_t>(rec->length) : 0;
  });
}

}  // namespace standin
