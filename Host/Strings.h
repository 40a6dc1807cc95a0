// The strings area: the strings the host made and the converted buffers it
// handed out, with the area's configuration block.
#pragma once

#include <memory>
#include <unordered_map>

#include "HostState.h"
#include "StringConfig.h"
#include "StringTable.h"

namespace standin {

// What the strings area keeps until reset, under the host's lock.
struct StringsState {
  StringTable strings;
  // By private1 of the record PluginGetStringData filled.
  std::unordered_map<const void *, std::unique_ptr<DataRec>> data;
};

StringsState &stringsState();
const StringConfig &stringConfig();
// Forgets every string and buffer, their memory unpoisoned first (reset).
void forgetStrings();

}  // namespace standin
