#include "Gates.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "REALhostVersions.h"
#include "REALplugin.h"

namespace plugin_host {
namespace {

// Each gate as the list writes it ("2010.029", "2012.0").
std::vector<std::string> gateTexts() {
  std::vector<std::string> texts;
#define ZKV_GATE_TEXT(Name, version, record) texts.emplace_back(#version);
  ZKV_HOST_VERSION_GATES(ZKV_GATE_TEXT)
#undef ZKV_GATE_TEXT
  return texts;
}

// One step of the last written decimal below the gate, at least 0.01. Both
// operands of the division are exact, so the quotient is the double nearest
// the decimal: the one its literal would be.
double justBelow(const std::string &gate) {
  const size_t point = gate.find('.');
  const int decimals = std::max(2, point == std::string::npos ? 0 : static_cast<int>(gate.size() - point - 1));
  const double scale = std::pow(10.0, decimals);
  const long long steps = std::llround(std::strtod(gate.c_str(), nullptr) * scale) - 1;
  return static_cast<double>(steps) / scale;
}

void sortUnique(std::vector<double> &versions) {
  std::sort(versions.begin(), versions.end());
  versions.erase(std::unique(versions.begin(), versions.end()), versions.end());
}

}  // namespace

const std::vector<double> &gateVersions() {
  static const std::vector<double> gates = [] {
    std::vector<double> versions = {0.0};
    for (const std::string &gate : gateTexts()) {
      versions.push_back(std::strtod(gate.c_str(), nullptr));
      versions.push_back(justBelow(gate));
    }
    sortUnique(versions);
    return versions;
  }();
  return gates;
}

std::string gateList() {
  std::vector<std::string> texts = gateTexts();
  std::stable_sort(texts.begin(), texts.end(), [](const std::string &a, const std::string &b) {
    return std::strtod(a.c_str(), nullptr) < std::strtod(b.c_str(), nullptr);
  });
  texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
  std::string list = "0.0";
  for (const std::string &text : texts) list += ", " + text;
  return list;
}

std::string versionLabel(double version) {
  char text[32];
  double hundredths = version * 100;
  bool twoDecimals = std::fabs(hundredths - std::round(hundredths)) < 1e-6;
  std::snprintf(text, sizeof text, twoDecimals ? "%.2f" : "%.3f", version);
  return text;
}

}  // namespace plugin_host
