// check-descriptions DESCRIPTIONS MATRIX: every owner and member the matrix
// (plugin-host --json --versions gates) shows registered at some host
// version has a description, and every description names something
// registered. Prints each problem; exit 1 when there is one, 2 on bad input.
#include <fstream>
#include <iostream>

#include "HelpModel.h"

namespace {

bool read(const char *path, nlohmann::json &out) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "check-descriptions: cannot read " << path << '\n';
    return false;
  }
  out = nlohmann::json::parse(in, nullptr, false);
  if (out.is_discarded()) {
    std::cerr << "check-descriptions: " << path << " is not JSON\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::cerr << "usage: check-descriptions DESCRIPTIONS.json MATRIX.json\n";
    return 2;
  }
  nlohmann::json descriptions, matrix;
  if (!read(argv[1], descriptions) || !read(argv[2], matrix)) return 2;
  if (matrix.value("runs", nlohmann::json::array()).empty()) {
    std::cerr << "check-descriptions: " << argv[2] << " holds no runs\n";
    return 2;
  }
  const std::vector<std::string> problems = plugin_host::help::descriptionProblems(descriptions, matrix);
  for (const std::string &p : problems) std::cout << p << '\n';
  if (!problems.empty()) {
    std::cout << problems.size() << " problem(s) in " << argv[1] << '\n';
    return 1;
  }
  std::cout << "every registered owner and member is described, and every description names one\n";
  return 0;
}
