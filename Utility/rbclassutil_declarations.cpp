// Rewriting of class-extension declarations into "extends" global methods.
// Every result is built in a 1000-byte buffer and cut at 999 characters.
#include <algorithm>
#include <cstring>

#include "mymemory.h"
#include "rbDebug.h"
#include "rbGuards.h"
#include "rbclassutil.h"
#include "rbclassutil_modulebuild.h"

namespace {

class DeclarationBuffer {
 public:
  void Append(const char *text, size_t length) {
    const size_t taken = std::min(length, kRoom - used_);
    std::memcpy(text_ + used_, text, taken);
    used_ += taken;
  }
  void Append(const char *text) { Append(text, std::strlen(text)); }
  // A heap copy of the text; null when no memory is left.
  char *Copy() const { return rbclassutil::CopyText(text_); }

 private:
  static constexpr size_t kRoom = 999;
  char text_[kRoom + 1] = {};
  size_t used_ = 0;
};

// "()" or "( )": the parameter list after the "(" holds nothing.
const char *EmptyListEnd(const char *afterParenthesis) {
  while (*afterParenthesis == ' ') ++afterParenthesis;
  return *afterParenthesis == ')' ? afterParenthesis : nullptr;
}

}  // namespace

char *AddClassParameter(const char *declaration, const char *className) {
  if (!declaration) return nullptr;
  const char *owner = LogText(className);
  DeclarationBuffer result;
  const char *stop = std::strpbrk(declaration, "( ");
  if (!stop) {
    result.Append(declaration);
    result.Append("(extends ref as ");
    result.Append(owner);
    result.Append(")");
  } else if (*stop == '(') {
    result.Append(declaration, static_cast<size_t>(stop - declaration));
    result.Append("(extends ref as ");
    result.Append(owner);
    if (const char *close = EmptyListEnd(stop + 1)) {
      // No separator before the ")": the host would reject "(extends ref as X, )".
      result.Append(close);
    } else {
      result.Append(", ");
      result.Append(stop + 1);
    }
  } else {
    result.Append(declaration, static_cast<size_t>(stop - declaration));
    result.Append("(extends ref as ");
    result.Append(owner);
    result.Append(")");
    result.Append(stop);
  }
  return result.Copy();
}

char *AddClassParameterAssign(const char *declaration, const char *className) {
  char *withClass = AddClassParameter(declaration, className);
  if (!withClass) return nullptr;
  fmFreeMemoryLater releaseWithClass(withClass);
  DeclarationBuffer result;
  if (const char *close = std::strchr(withClass, ')')) {
    result.Append(withClass, static_cast<size_t>(close - withClass));
    result.Append(", assigns value");
    result.Append(close + 1);
    result.Append(")");
  } else if (const char *blank = std::strchr(withClass, ' ')) {
    result.Append(withClass, static_cast<size_t>(blank - withClass));
    result.Append("(assigns value");
    result.Append(blank);
    result.Append(")");
  } else {
    LogMessage("Error: Keine Klammer in der Deklaration", static_cast<const char *>(withClass));
    return nullptr;
  }
  return result.Copy();
}
