// Prose-like benchmark inputs, generated from a fixed seed so that every run
// on every machine measures the same bytes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zkv_bench {

enum class Script { ASCII, English, French, Russian, Arabic, Chinese, Emoji };

struct ScriptInfo {
  Script script;
  const char *name;
};

// Every script, in the order of the table.
const std::vector<ScriptInfo> &Scripts();

// The input sizes, smallest first.
inline const std::vector<size_t> &Sizes() {
  static const std::vector<size_t> sizes = {1024, 64 * 1024, 1024 * 1024, 4 * 1024 * 1024};
  return sizes;
}

// Exactly size bytes of well-formed UTF-8 (no byte-order mark) in the
// script: words, spaces, punctuation and paragraphs in natural proportions.
std::string MakeProse(Script script, size_t size);

}  // namespace zkv_bench
