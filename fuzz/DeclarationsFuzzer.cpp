// The declaration rewriting of class extensions with texts of any length
// (beyond the 1000-byte buffer too), against a reference built on strings
// and cut at 999 characters afterwards; the library cuts while it appends.
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "rbclassutil.h"

namespace {

constexpr size_t kMost = 999;

std::string Cut(std::string s) {
  if (s.size() > kMost) s.resize(kMost);
  return s;
}

std::string WithClass(const std::string &declaration, const std::string &owner) {
  const size_t stop = declaration.find_first_of("( ");
  const std::string opening = "(extends ref as " + owner;
  if (stop == std::string::npos) return Cut(declaration + opening + ")");
  const std::string head = declaration.substr(0, stop);
  if (declaration[stop] == ' ') return Cut(head + opening + ")" + declaration.substr(stop));
  const size_t inside = declaration.find_first_not_of(' ', stop + 1);
  if (inside != std::string::npos && declaration[inside] == ')')
    return Cut(head + opening + declaration.substr(inside));  // an empty list: no separator
  return Cut(head + opening + ", " + declaration.substr(stop + 1));
}

// False where the library must give null (no ")" and no blank to hook into).
bool WithAssigns(const std::string &withClass, std::string *out) {
  const size_t close = withClass.find(')');
  if (close != std::string::npos) {
    *out = Cut(withClass.substr(0, close) + ", assigns value" + withClass.substr(close + 1) + ")");
    return true;
  }
  const size_t blank = withClass.find(' ');
  if (blank == std::string::npos) return false;
  *out = Cut(withClass.substr(0, blank) + "(assigns value" + withClass.substr(blank) + ")");
  return true;
}

void Expect(const char *form, char *got, const std::string *want) {
  if (!want) {
    ZKV_FUZZ_CHECK(got == nullptr, "%s: gave \"%s\", want null", form, got);
    return;
  }
  ZKV_FUZZ_CHECK(got != nullptr, "%s: gave null, want \"%s\"", form, want->c_str());
  const size_t length = std::strlen(got);
  ZKV_FUZZ_CHECK(length <= kMost, "%s: %zu characters", form, length);
  ZKV_FUZZ_CHECK(*want == got, "%s: gave \"%s\", want \"%s\"", form, got, want->c_str());
  std::free(got);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  zkv_fuzz::Input in(data, size);
  const uint8_t mode = in.Byte();
  const bool nilDeclaration = mode & 1, nilClass = mode & 2;
  const std::string owner = in.Text(1200).c_str();  // a C text ends at its first zero byte
  std::string declaration = in.Text(4000).c_str();
  const char *declarationArg = nilDeclaration ? nullptr : declaration.c_str();
  const char *classArg = nilClass ? nullptr : owner.c_str();
  const std::string ownerText = nilClass ? "(null)" : owner;

  zkv_fuzz::SilencedLog quiet;  // the "Keine Klammer" line
  if (nilDeclaration) {
    Expect("AddClassParameter", AddClassParameter(declarationArg, classArg), nullptr);
    Expect("AddClassParameterAssign", AddClassParameterAssign(declarationArg, classArg), nullptr);
    return 0;
  }
  const std::string withClass = WithClass(declaration, ownerText);
  Expect("AddClassParameter", AddClassParameter(declarationArg, classArg), &withClass);
  std::string assigns;
  const bool hooked = WithAssigns(withClass, &assigns);
  Expect("AddClassParameterAssign", AddClassParameterAssign(declarationArg, classArg), hooked ? &assigns : nullptr);
  return 0;
}
