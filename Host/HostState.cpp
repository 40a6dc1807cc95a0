#include "HostState.h"

#include <cstdio>

namespace standin {

State &state() {
  // Never destroyed: plug-in code may call in during exit.
  static State *s = [] {
    auto *fresh = new State();
    addFrameworkClasses(*fresh);
    return fresh;
  }();
  return *s;
}

void violation(const std::string &sentence) { state().violations.push_back(sentence); }

std::string pointerText(const void *p) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", p);
  return text;
}

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool removed(const std::string &name) { return state().config.removed.count(name) > 0; }

}  // namespace standin
