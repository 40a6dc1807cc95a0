// Shared by the text tests: a fixture that checks the host's reference
// accounting, and independent encoders for the expected views.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "PluginFixture.h"
#include "REALexports.h"
#include "rbText.h"

namespace text_test {

// Host entries a test puts in place of the stand-in host's own, by entry
// name; the resolver below answers them first.
inline std::map<std::string, void *> &Spies() {
  static std::map<std::string, void *> spies;
  return spies;
}
inline void *SpyResolve(const char *entryName) {
  auto it = entryName ? Spies().find(entryName) : Spies().end();
  return it != Spies().end() ? it->second : standin::Host::resolve(entryName);
}
// The stand-in host's own entry, as the spy forwards to it.
template <typename F>
F RealEntry(const char *entryName) {
  return reinterpret_cast<F>(standin::Host::resolve(entryName));
}

// Every test ends with the host holding no string, object or data record
// more than before it.
class TextTest : public zkv_test::PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    Baseline();
  }
  void Restart(const standin::HostConfig &config, bool debugging = false) {
    StartPlugin(config, debugging);
    Baseline();
  }
  // Restarts with the spies' entries in place of the host's.
  void RestartWithSpies(std::map<std::string, void *> spies, const standin::HostConfig &config = {},
                        bool debugging = false) {
    host.reset(config);
    setDebugging(0);
    Spies() = std::move(spies);
    REALPluginMain(&SpyResolve);
    setDebugging(debugging ? 1 : 0);
    Baseline();
  }
  void TearDown() override {
    ExpectBalanced();
    PluginTest::TearDown();
    Spies().clear();
  }
  void Baseline() {
    strings_ = host.live(standin::Kind::String);
    objects_ = host.live(standin::Kind::Object);
    stringData_ = host.live(standin::Kind::StringData);
    textData_ = host.live(standin::Kind::TextData);
  }
  void ExpectBalanced() {
    EXPECT_EQ(host.live(standin::Kind::String), strings_) << "strings leaked";
    EXPECT_EQ(host.live(standin::Kind::Object), objects_) << "objects leaked";
    EXPECT_EQ(host.live(standin::Kind::StringData), stringData_) << "string data not given back";
    EXPECT_EQ(host.live(standin::Kind::TextData), textData_) << "text data not given back";
  }

 private:
  size_t strings_ = 0, objects_ = 0, stringData_ = 0, textData_ = 0;
};

inline std::string Utf8(const std::u32string &text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

inline std::u16string Utf16(const std::u32string &text) {
  std::u16string out;
  for (char32_t c : text) {
    if (c < 0x10000) {
      out += char16_t(c);
    } else {
      out += char16_t(0xD800 + ((c - 0x10000) >> 10));
      out += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return out;
}

// Raw machine-order bytes of wide units.
template <typename S>
std::string Bytes(const S &units) {
  return std::string(reinterpret_cast<const char *>(units.data()), units.size() * sizeof(units[0]));
}

// A view's units as values.
inline std::u16string View16(rbText &t) {
  return std::u16string(reinterpret_cast<const char16_t *>(t.GetUTF16()), size_t(t.LengthUTF16()));
}
inline std::u32string View32(rbText &t) {
  std::u32string out;
  const rbUTF32Unit *p = t.GetUTF32();
  for (int64_t i = 0; i < t.LengthUTF32(); ++i) out += char32_t(uint32_t(p[i]));
  return out;
}

}  // namespace text_test
