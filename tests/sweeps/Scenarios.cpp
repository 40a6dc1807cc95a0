#include "Scenarios.h"

#include <cstdio>
#include <cstring>

#include "REALexports.h"
#include "REALplugin.h"
#include "REALtextEncodings.h"
#include "mymemory.h"
#include "rbData.h"
#include "rbDebug.h"
#include "rbException.h"
#include "rbFileStream.h"
#include "rbGuards.h"
#include "rbPath.h"
#include "rbText.h"
#include "rbcfileutil.h"

namespace sweeps {
namespace {

const char *const kEmpty = "empty";
const char *const kNull = "null";

template <typename Unit>
std::string Hex(const Unit *units, int64_t length) {
  std::string out;
  char unit[16];
  for (int64_t k = 0; k < length; ++k) {
    std::snprintf(unit, sizeof unit, "%X ", static_cast<unsigned>(units[k]));
    out += unit;
  }
  return out;
}

template <typename Unit>
std::string Units(const Unit *units) {
  if (!units) return kNull;
  int64_t n = 0;
  while (units[n]) ++n;
  return Hex(units, n);
}

// A view as an item: its units, or "empty"; a view without its zero unit or
// with a null pointer shows as such, and no judge accepts it.
template <typename Unit>
std::string ViewItem(const Unit *data, int64_t length, const Unit *nilForm) {
  if (!data) return "null view";
  if (length < 0) return "negative length";
  if (data[length] != 0) return "not terminated";
  if ((nilForm == nullptr) != (length == 0)) return "GetNil disagrees";
  return length == 0 ? kEmpty : Hex(data, length);
}

std::vector<std::string> Views(rbText &t) {
  // The UTF-32 view first: it reaches through the UTF-16 and UTF-8 views.
  return {ViewItem(t.GetUTF32(), t.LengthUTF32(), t.GetUTF32Nil()),
          ViewItem(t.GetUTF16(), t.LengthUTF16(), t.GetUTF16Nil()),
          ViewItem(t.GetUTF8(), t.LengthUTF8(), t.GetUTF8Nil()),
          ViewItem(t.GetWindows(), t.LengthWindows(), t.GetWindowsNil()),
          ViewItem(t.GetMacRoman(), t.LengthMacRoman(), t.GetMacRomanNil()),
          ViewItem(t.GetLatin1(), t.LengthLatin1(), t.GetLatin1Nil()),
          ViewItem(t.GetASCII(), t.LengthASCII(), t.GetASCIINil())};
}

// Every item as in the run without faults, or the neutral one.
std::function<std::string(const std::vector<std::string> &, const std::vector<std::string> &)> FullOr(
    std::vector<std::string> neutral) {
  return [neutral](const std::vector<std::string> &got, const std::vector<std::string> &full) -> std::string {
    if (got.size() != full.size()) return "gave " + std::to_string(got.size()) + " items, not " +
                                          std::to_string(full.size());
    for (size_t i = 0; i < got.size(); ++i) {
      if (got[i] == full[i] || full[i].rfind("any ", 0) == 0) continue;
      bool isNeutral = false;
      for (const std::string &n : neutral) isNeutral = isNeutral || got[i] == n;
      if (!isNeutral) return "item " + std::to_string(i) + " is \"" + got[i] + "\", not \"" + full[i] + "\"";
    }
    return "";
  };
}

bool NoLine(const std::string &) { return false; }
bool AnyLine(const std::string &) { return true; }

// --- Start-up ---

// The host is reset to the scenario's configuration before the run.
std::vector<std::string> StartUp(standin::Host &host, const Inputs &) {
  REALPluginMain(&standin::Host::resolve);
  std::vector<std::string> items;
  for (const standin::Registration &r : host.registrations())
    items.push_back(std::to_string(static_cast<int>(r.what)) + " " + r.name);
  return items;
}

// The registrations of full in their order, some left out (a host entry
// that refused one).
std::string JudgeStartUp(const std::vector<std::string> &got, const std::vector<std::string> &full) {
  size_t at = 0;
  for (const std::string &g : got) {
    while (at < full.size() && full[at] != g) ++at;
    if (at == full.size()) return "registered \"" + g + "\" out of order or anew";
    ++at;
  }
  return "";
}

// Without memory only what is built at run time (modules) is left out: every
// class is registered from its static record.
std::string JudgeStartUpWithoutMemory(const std::vector<std::string> &got, const std::vector<std::string> &full) {
  const std::string order = JudgeStartUp(got, full);
  if (!order.empty()) return order;
  const std::string classPrefix = std::to_string(static_cast<int>(standin::Registration::What::Class)) + " ";
  for (const std::string &f : full) {
    if (f.rfind(classPrefix, 0) != 0) continue;
    bool kept = false;
    for (const std::string &g : got) kept = kept || g == f;
    if (!kept) return "class \"" + f + "\" not registered";
  }
  return "";
}

// The warnings of a module that could not be built, and the line of a host
// entry that threw into PluginEntry (the exception stops there).
bool StartUpLine(const std::string &line) {
  return line.rfind("ZKV Debug: Warning: Failed to allocate memory for ", 0) == 0 ||
         line == "Error: PluginEntry failed with a C++ exception." ||
         line == "Error: start-up failed with a C++ exception.";
}

Scenario StartUpAt(double hostVersion) {
  Scenario s;
  char name[64];
  std::snprintf(name, sizeof name, "StartUpAt%.0f_%02.0f", hostVersion / 1, (hostVersion - int(hostVersion)) * 100);
  s.name = name;
  s.config.hostVersion = hostVersion;
  s.startsItself = true;
  s.run = StartUp;
  s.judge = JudgeStartUp;
  s.allocationJudge = JudgeStartUpWithoutMemory;
  s.allowedLine = StartUpLine;
  s.exceptionsMayLeave = false;
  s.mayRaise = {};
  return s;
}

// --- Text views ---

struct Tagged {
  std::string bytes;
  uint32_t encoding;
  bool exact;  // views are judged (text without an encoding is rebuilt by the host)
};

const Tagged kTexts[] = {
    {"Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80", kREALTextEncodingUTF8, true},
    {"caf\xE9 cr\xE8me", kREALTextEncodingLatin1, true},
    {std::string("\xFF\xFE" "A\0\xE9\0", 6), kREALTextEncodingUTF16, true},
    {"na\xEFve", kREALTextEncodingWindows, true},
    {"caf\xE9", kREALTextEncodingUnknown, false},
};

void MakeTexts(standin::Host &host, Inputs &in) {
  for (const Tagged &text : kTexts) in.strings.push_back(host.makeString(text.bytes, text.encoding));
}

std::vector<std::string> TextViews(standin::Host &, const Inputs &in) {
  std::vector<std::string> items;
  for (size_t k = 0; k < in.strings.size(); ++k) {
    rbText t(in.strings[k]);
    for (std::string &view : Views(t)) items.push_back(kTexts[k].exact ? view : "any " + view);
  }
  return items;
}

// --- Paths ---

void MakePaths(standin::Host &host, Inputs &in) {
  in.items.push_back(host.makeFolderItem("/tmp/zkv sweep/\xC3\xBC\xF0\x9F\x98\x80.txt"));
  in.strings.push_back(host.makeString("/tmp/zkv sweep/caf\xC3\xA9", kREALTextEncodingUTF8));
}

// A path copy as an item; released at once.
template <typename Unit>
std::string Copy(Unit *copy) {
  fmFreeMemoryLater release(copy);
  return Units(copy);
}

std::vector<std::string> PathForms(standin::Host &, const Inputs &in) {
  REALfolderItem item = in.items[0];
  REALstring path = in.strings[0];
  std::vector<std::string> items;
  {
    rbPath fromItem(item);
    items.push_back(Units(fromItem.GetUTF32()));
    items.push_back(Units(fromItem.GetUTF16()));
    items.push_back(Units(fromItem.GetUnixPath()));
    items.push_back(std::to_string(fromItem.LengthWChar()));
    rbPath fromString(path);
    items.push_back(Units(fromString.GetUnixPath()));
    items.push_back(Units(fromString.GetUTF16()));
    items.push_back(Units(fromString.GetUTF32()));
  }
  items.push_back(Copy(UnixFilePathUTF8(item)));
  items.push_back(Copy(UnixFilePathUTF8(path)));
  items.push_back(Copy(UnixFilePathUTF16(item)));
  items.push_back(Copy(UnixFilePathUTF16(path)));
  items.push_back(Copy(UnixFilePathUTF32(item)));
  items.push_back(Copy(UnixFilePathUTF32(path)));
  return items;
}

// LengthWChar is 0 when the form is null; a host that gives no text for the
// item's path (its string services failing) gives an empty path.
std::string JudgePaths(const std::vector<std::string> &got, const std::vector<std::string> &full) {
  return FullOr({kNull, "0", ""})(got, full);
}

// --- The out-of-bounds message ---

std::vector<std::string> OutOfBounds(standin::Host &host, const Inputs &) {
  RaiseOutOfBoundsException(12, 0, 10, "index", "ItemZKV");
  std::optional<standin::RaisedException> raised = host.takePendingException();
  if (!raised) return {"none"};
  return {raised->className, raised->message};
}

std::string JudgeOutOfBounds(const std::vector<std::string> &got, const std::vector<std::string> &full) {
  if (got == std::vector<std::string>{"none"}) return "";  // no exception class could be made
  if (got.size() != 2) return "gave " + std::to_string(got.size()) + " items";
  // A host that threw while the message was built: its exception, translated.
  if (got[0] == "OutOfMemoryException" || got[0] == "RuntimeException") return "";
  if (got[0] != "OutOfBoundsException") return "raised " + got[0];
  // The full message, the short one, or none where the host could not
  // build the message's string.
  if (got[1] != full[1] && got[1] != "Out of Bounds" && !got[1].empty()) return "message \"" + got[1] + "\"";
  return "";
}

// --- Heap objects ---

void MakeObjectSources(standin::Host &host, Inputs &in) {
  in.strings.push_back(host.makeString("\xC3\xA9t\xC3\xA9", kREALTextEncodingUTF8));
  in.items.push_back(host.makeFolderItem("/tmp/zkv sweep"));
}

// The chains free what they hold also when an exception leaves the run.
struct Chains {
  rbText *texts = nullptr;
  rbData *datas = nullptr;
  rbPath *paths = nullptr;
  ~Chains() {
    FreeTextChain(texts);
    FreeDataChain(datas);
    FreePathChain(paths);
  }
};

std::vector<std::string> HeapObjects(standin::Host &, const Inputs &in) {
  REALstring s = in.strings[0];
  std::vector<std::string> items;
  Chains chains;
  rbText *text = NewText(s);
  if (text) AddTextChain(chains.texts, text);
  items.push_back(text ? ViewItem(text->GetUTF16(), text->LengthUTF16(), text->GetUTF16Nil()) : kNull);
  rbData *data = NewData(s);
  if (data) AddDataChain(chains.datas, data);
  items.push_back(data ? std::to_string(data->size) : kNull);
  for (bool fromItem : {true, false}) {
    rbPath *p = fromItem ? NewPath(in.items[0]) : NewPath(s);
    if (p) AddPathChain(chains.paths, p);
    items.push_back(p ? Units(p->GetUnixPath()) : kNull);
  }
  return items;
}

using Judge = std::function<std::string(const std::vector<std::string> &, const std::vector<std::string> &)>;

Scenario Of(const char *name, void (*prepare)(standin::Host &, Inputs &),
            std::vector<std::string> (*run)(standin::Host &, const Inputs &), Judge judge,
            bool (*allowedLine)(const std::string &)) {
  Scenario s;
  s.name = name;
  if (prepare) s.prepare = prepare;
  s.run = run;
  s.judge = std::move(judge);
  s.allowedLine = allowedLine;
  return s;
}

std::vector<Scenario> Make() {
  std::vector<Scenario> all;
  all.push_back(StartUpAt(2021.03));  // modules built from the extensions and globals
  all.push_back(StartUpAt(2012.0));   // every record registered directly
  // name, inputs, run, judge, log lines allowed beyond the full run's
  all.push_back(Of("TextViews", MakeTexts, TextViews, FullOr({kEmpty}), AnyLine));
  all.push_back(Of("PathForms", MakePaths, PathForms, JudgePaths, AnyLine));
  all.push_back(Of("OutOfBoundsMessage", nullptr, OutOfBounds, JudgeOutOfBounds, NoLine));
  // "0": a data buffer of a string the host gives no bytes of.
  all.push_back(Of("NewTextNewDataNewPath", MakeObjectSources, HeapObjects, FullOr({kNull, kEmpty, "0", ""}), AnyLine));
  return all;
}

}  // namespace

const std::vector<Scenario> &AllScenarios() {
  static const std::vector<Scenario> all = Make();
  return all;
}

}  // namespace sweeps
