// The six list checks: they trust every count, read exactly that many
// entries and log one line per fault; they never change a record.
#include <cstdint>

#include "REALaccessors.h"
#include "rbDebug.h"
#include "rbNonliteralFormat.h"
#include "rbclassutil.h"
#include "rbclassutil_rules.h"

using rbclassutil::kMaxListCount;
using rbclassutil::PairedListOk;
using rbclassutil::Printed;

// The other checks call this for the attributes of each entry, so one faulty member can add
// several lines to the log.
void CheckAttributes(const char *className, const char *memberName, const REALattribute *list, size_t count) {
  // Tested before the list is touched, so an absurd count never leads to reads far beyond the
  // list.
  if (count > kMaxListCount) {
    LogMessageX("Error: attribute count out of range for %s.%s: %d.", LogText(className), LogText(memberName),
                Printed(count));
    return;
  }
  // A null list with a count above zero gets no line here; the callers in this file test the same
  // pair with PairedListOk first and report it there.
  if (!list || count == 0) return;
  for (size_t i = 0; i < count; ++i) {
    const REALattribute &attribute = list[i];
    if (!attribute.mName) {
      LogMessageX("Error: %s.%s has an attribute without name! Index: %d", LogText(className), LogText(memberName),
                  Printed(i));
    }
    // Independent of the name test: an entry lacking both name and value gets two lines.
    if (!attribute.mValue) {
      LogMessageX("Error: %s.%s has an attribute without value! Name: %s Index: %d", LogText(className),
                  LogText(memberName), LogText(attribute.mName), Printed(i));
    }
  }
}

namespace {

// The lines of one kind of declared entries; each takes the class name first.
struct DeclaredTexts {
  // These texts are used as format strings that are not literals at the call, so their
  // placeholders must match the arguments by hand: %s for the class, then what each field names.
  const char *outOfRange;           // then the count
  const char *missing;              // then 0
  const char *nilDeclaration;       // then the index
  // The only text whose second placeholder is %s, as it prints the declaration instead of an
  // index.
  const char *wrongAttributeCount;  // then the declaration and the count
};

// The four texts are assigned by position, so they must stay in the order of the fields of
// DeclaredTexts.
constexpr DeclaredTexts kConstantTexts = {
    "Error: constant count out of range for %s: %d.", "Error: Constant %s.%d is NULL.",
    "Error: The constant %s.%d has nil declaration.", "Error: The constant %s.%s has the wrong attributeCount value: %d"};
constexpr DeclaredTexts kMethodTexts = {
    "Error: method count out of range for %s: %d.", "Error: method %s.%d is NULL.",
    "Error: The method %s.%d has nil declaration.", "Error: The method %s.%s has the wrong attributeCount value: %d"};
constexpr DeclaredTexts kDelegateTexts = {
    "Error: delegate count out of range for %s: %d.", "Error: delegate %s.%d is NULL.",
    "Error: The delegate %s.%d has nil declaration.", "Error: The delegate %s.%s has the wrong attributeCount value: %d"};
constexpr DeclaredTexts kEventTexts = {
    "Error: event count out of range for %s: %d.", "Error: event %s.%d is NULL.",
    "Error: The event %s.%d has nil declaration.", "Error: The event %s.%s has the wrong attributeCount value: %d"};

// A count over the limit or a missing list is one line and ends the check;
// otherwise checkEntry(entry, index) sees every entry.
template <typename Entry, typename CheckEntry>
void CheckList(const char *outOfRange, const char *missing, const char *className, const Entry *list, size_t count,
               CheckEntry checkEntry) {
  if (count > kMaxListCount) {
    ZKV_NONLITERAL_FORMAT(LogMessageX(outOfRange, LogText(className), Printed(count)));
    return;
  }
  // Comes before the null test because a null list with a count of 0 is simply an empty list and
  // no fault.
  if (count == 0) return;
  if (!list) {
    ZKV_NONLITERAL_FORMAT(LogMessageX(missing, LogText(className), 0));
    // The 0 fills the index placeholder, so a missing method list of class Foo reads "method Foo.0
    // is NULL".
    return;
  }
  for (size_t i = 0; i < count; ++i) checkEntry(list[i], i);
}

// Logs the index, since without a declaration there is no name to print. The checks that follow
// still run for the entry.
template <typename Entry>
void CheckDeclaration(const DeclaredTexts &texts, const char *className, const Entry &entry, size_t index) {
  if (!entry.declaration) {
    ZKV_NONLITERAL_FORMAT(LogMessageX(texts.nilDeclaration, LogText(className), Printed(index)));
  }
}

// The paired attribute list of a declared entry, then its attributes.
template <typename Entry>
void CheckEntryAttributes(const DeclaredTexts &texts, const char *className, const Entry &entry) {
  // A mismatch does not end the check. CheckAttributes still runs and returns by itself for a null
  // list or a count of 0.
  if (!PairedListOk(entry.attributes, entry.attributeCount)) {
    ZKV_NONLITERAL_FORMAT(LogMessageX(texts.wrongAttributeCount, LogText(className), LogText(entry.declaration),
                                      Printed(entry.attributeCount)));
  }
  CheckAttributes(className, entry.declaration, entry.attributes, entry.attributeCount);
}

// The list check of constants, events and any other entries that have
// nothing to check but their declaration and attributes.
template <typename Entry>
void CheckDeclaredList(const DeclaredTexts &texts, const char *className, const Entry *list, size_t count) {
  // The lambda captures by reference, which holds because CheckList calls it before returning and
  // does not keep it.
  CheckList(texts.outOfRange, texts.missing, className, list, count, [&](const Entry &entry, size_t i) {
    CheckDeclaration(texts, className, entry, i);
    CheckEntryAttributes(texts, className, entry);
  });
}

// A double cannot be stored through the host's standard accessors.
void CheckDoubleAccessors(const char *className, const REALproperty &property) {
  // Getter and setter are tested separately, so a double property with both standard accessors
  // gets two lines.
  if (IsStandardAccessor(property.getter)) {
    LogMessageX("Error: The property %s.%s needs custom getter.", LogText(className), LogText(property.name));
  }
  if (IsStandardAccessor(property.setter)) {
    LogMessageX("Error: The property %s.%s needs custom setter.", LogText(className), LogText(property.name));
  }
}

// Instance data read in place must be 4-byte aligned; one line per accessor.
void CheckOffsetAlignment(const char *className, const REALproperty &property) {
  // An offset of 8 passes; 6 leaves a remainder of 2 and is logged for each standard accessor. A
  // property with custom accessors only gets no line, whatever its param holds.
  if (property.param % 4 == 0) return;
  // Narrowed to int because the format prints it with %d.
  const int offset = static_cast<int32_t>(property.param);
  if (IsStandardAccessor(property.getter)) {
    LogMessageX("Error: The property %s.%s has unaligned offset %d.", LogText(className), LogText(property.name),
                offset);
  }
  if (IsStandardAccessor(property.setter)) {
    LogMessageX("Error: The property %s.%s has unaligned offset %d.", LogText(className), LogText(property.name),
                offset);
  }
}

// The tests do not depend on each other except for the type, so one property can log several
// faults in one pass. A nil getter is a fault; a nil setter gets no line of its own.
void CheckProperty(const char *className, const REALproperty &property, size_t index) {
  if (!property.name) LogMessageX("Error: The property %s.%d has nil name.", LogText(className), Printed(index));
  if (!property.getter) {
    LogMessageX("Error: The property %s.%s has nil getter.", LogText(className), LogText(property.name));
  }
  // The null test must come first because the comparison below reads the text. Without a type
  // neither the accessor test nor the offset test is made.
  if (!property.type) {
    LogMessageX("Error: The property %s.%d has nil type.", LogText(className), Printed(index));
  } else if (rbclassutil::EqualsIgnoringCase(property.type, "double")) {
    // A double is checked for its accessors instead of its offset; the comparison ignores case, so
    // "Double" lands here too.
    CheckDoubleAccessors(className, property);
  } else {
    // Applies to every type except double, whatever its size, and always asks for a multiple of 4.
    CheckOffsetAlignment(className, property);
  }
  // Any editor at all is reported, whatever it contains.
  if (property.editor) {
    LogMessageX("Error: The property %s.%s has editor.", LogText(className), LogText(property.name));
  }
  // Only the pairing of list and count is tested; the enum entries themselves are not read.
  if (!PairedListOk(property.enumEntries, property.enumCount)) {
    LogMessageX("Error: The property %s.%s has wrong enumCount: %d", LogText(className), LogText(property.name),
                Printed(property.enumCount));
  }
  if (!PairedListOk(property.attributes, property.attributeCount)) {
    LogMessageX("Error: The property %s.%s has attributes: %d", LogText(className), LogText(property.name),
                Printed(property.attributeCount));
  }
  // Runs even after a pairing fault or a nil name; the name serves only as a label in the log
  // lines.
  CheckAttributes(className, property.name, property.attributes, property.attributeCount);
}

}  // namespace

void CheckConstants(const char *className, const REALconstant *list, size_t count) {
  CheckDeclaredList(kConstantTexts, className, list, count);
}

void CheckMethods(const char *className, const REALmethodDefinition *list, size_t count) {
  const DeclaredTexts &texts = kMethodTexts;
  CheckList(texts.outOfRange, texts.missing, className, list, count, [&](const REALmethodDefinition &method, size_t i) {
    CheckDeclaration(texts, className, method, i);
    // A declaration without a function is a fault for methods alone, which is why they do not use
    // CheckDeclaredList.
    if (!method.function) {
      LogMessageX("Error: The method %s.%s has nil function.", LogText(className), LogText(method.declaration));
    }
    CheckEntryAttributes(texts, className, method);
  });
}

void CheckDelegates(const char *className, const REALdelegate *list, size_t count) {
  const DeclaredTexts &texts = kDelegateTexts;
  CheckList(texts.outOfRange, texts.missing, className, list, count, [&](const REALdelegate &delegate, size_t i) {
    CheckDeclaration(texts, className, delegate, i);
    // Logged as a warning, unlike the other lines of this check, which are errors.
    if (delegate.mFlags == 0) {
      LogMessageX("Warning: The delegate %s.%s has 0 for flags.", LogText(className), LogText(delegate.declaration));
    }
    CheckEntryAttributes(texts, className, delegate);
  });
}

void CheckEvents(const char *className, const REALevent *list, size_t count) {
  CheckDeclaredList(kEventTexts, className, list, count);
}

// Passes its two texts directly instead of a DeclaredTexts, because a property has a name and a
// type where the other entries have a declaration.
void CheckProperties(const char *className, const REALproperty *list, size_t count) {
  CheckList("Error: property count out of range for %s: %d.", "Error: property %s.%d is NULL.", className, list, count,
            [&](const REALproperty &property, size_t i) { CheckProperty(className, property, i); });
}
