// The six list checks: they trust every count, read exactly that many
// entries and log one line per fault; they never change a record.
#include <cstdint>

#include "rbDebug.h"
#include "rbclassutil.h"
#include "rbclassutil_rules.h"

using rbclassutil::kMaxListCount;
using rbclassutil::PairedListOk;
using rbclassutil::Printed;

void CheckAttributes(const char *className, const char *memberName, const REALattribute *list, size_t count) {
  if (count > kMaxListCount) {
    LogMessageX("Error: attribute count out of range for %s.%s: %d.", LogText(className), LogText(memberName),
                Printed(count));
    return;
  }
  if (!list || count == 0) return;
  for (size_t i = 0; i < count; ++i) {
    const REALattribute &attribute = list[i];
    if (!attribute.name) {
      LogMessageX("Error: %s.%s has an attribute without name! Index: %d", LogText(className), LogText(memberName),
                  Printed(i));
    }
    if (!attribute.value) {
      LogMessageX("Error: %s.%s has an attribute without value! Name: %s Index: %d", LogText(className),
                  LogText(memberName), LogText(attribute.name), Printed(i));
    }
  }
}

void CheckConstants(const char *className, const REALconstant *list, size_t count) {
  if (count > kMaxListCount) {
    LogMessageX("Error: constant count out of range for %s: %d.", LogText(className), Printed(count));
    return;
  }
  if (count == 0) return;
  if (!list) {
    LogMessageX("Error: Constant %s.%d is NULL.", LogText(className), 0);
    return;
  }
  for (size_t i = 0; i < count; ++i) {
    const REALconstant &constant = list[i];
    if (!constant.declaration) {
      LogMessageX("Error: The constant %s.%d has nil declaration.", LogText(className), Printed(i));
    }
    if (!PairedListOk(constant.attributes, constant.attributeCount)) {
      LogMessageX("Error: The constant %s.%s has the wrong attributeCount value: %d", LogText(className),
                  LogText(constant.declaration), Printed(constant.attributeCount));
    }
    CheckAttributes(className, constant.declaration, constant.attributes, constant.attributeCount);
  }
}

void CheckMethods(const char *className, const REALmethodDefinition *list, size_t count) {
  if (count > kMaxListCount) {
    LogMessageX("Error: method count out of range for %s: %d.", LogText(className), Printed(count));
    return;
  }
  if (count == 0) return;
  if (!list) {
    LogMessageX("Error: method %s.%d is NULL.", LogText(className), 0);
    return;
  }
  for (size_t i = 0; i < count; ++i) {
    const REALmethodDefinition &method = list[i];
    if (!method.declaration) {
      LogMessageX("Error: The method %s.%d has nil declaration.", LogText(className), Printed(i));
    }
    if (!method.function) {
      LogMessageX("Error: The method %s.%s has nil function.", LogText(className), LogText(method.declaration));
    }
    if (!PairedListOk(method.attributes, method.attributeCount)) {
      LogMessageX("Error: The method %s.%s has the wrong attributeCount value: %d", LogText(className),
                  LogText(method.declaration), Printed(method.attributeCount));
    }
    CheckAttributes(className, method.declaration, method.attributes, method.attributeCount);
  }
}

void CheckDelegates(const char *className, const REALdelegate *list, size_t count) {
  if (count > kMaxListCount) {
    LogMessageX("Error: delegate count out of range for %s: %d.", LogText(className), Printed(count));
    return;
  }
  if (count == 0) return;
  if (!list) {
    LogMessageX("Error: delegate %s.%d is NULL.", LogText(className), 0);
    return;
  }
  for (size_t i = 0; i < count; ++i) {
    const REALdelegate &delegate = list[i];
    if (!delegate.declaration) {
      LogMessageX("Error: The delegate %s.%d has nil declaration.", LogText(className), Printed(i));
    }
    if (delegate.flags == 0) {
      LogMessageX("Warning: The delegate %s.%s has 0 for flags.", LogText(className), LogText(delegate.declaration));
    }
    if (!PairedListOk(delegate.attributes, delegate.attributeCount)) {
      LogMessageX("Error: The delegate %s.%s has the wrong attributeCount value: %d", LogText(className),
                  LogText(delegate.declaration), Printed(delegate.attributeCount));
    }
    CheckAttributes(className, delegate.declaration, delegate.attributes, delegate.attributeCount);
  }
}

void CheckEvents(const char *className, const REALevent *list, size_t count) {
  if (count > kMaxListCount) {
    LogMessageX("Error: event count out of range for %s: %d.", LogText(className), Printed(count));
    return;
  }
  if (count == 0) return;
  if (!list) {
    LogMessageX("Error: event %s.%d is NULL.", LogText(className), 0);
    return;
  }
  for (size_t i = 0; i < count; ++i) {
    const REALevent &event = list[i];
    if (!event.declaration) {
      LogMessageX("Error: The event %s.%d has nil declaration.", LogText(className), Printed(i));
    }
    if (!PairedListOk(event.attributes, event.attributeCount)) {
      LogMessageX("Error: The event %s.%s has the wrong attributeCount value: %d", LogText(className),
                  LogText(event.declaration), Printed(event.attributeCount));
    }
    CheckAttributes(className, event.declaration, event.attributes, event.attributeCount);
  }
}

namespace {

// A double cannot be stored through the host's standard accessors.
void CheckDoubleAccessors(const char *className, const REALproperty &property) {
  if (IsStandardAccessor(property.getter)) {
    LogMessageX("Error: The property %s.%s needs custom getter.", LogText(className), LogText(property.name));
  }
  if (IsStandardAccessor(property.setter)) {
    LogMessageX("Error: The property %s.%s needs custom setter.", LogText(className), LogText(property.name));
  }
}

// Instance data read in place must be 4-byte aligned; one line per accessor.
void CheckOffsetAlignment(const char *className, const REALproperty &property) {
  if (property.param % 4 == 0) return;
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

void CheckProperty(const char *className, const REALproperty &property, size_t index) {
  if (!property.name) LogMessageX("Error: The property %s.%d has nil name.", LogText(className), Printed(index));
  if (!property.getter) {
    LogMessageX("Error: The property %s.%s has nil getter.", LogText(className), LogText(property.name));
  }
  if (!property.type) {
    LogMessageX("Error: The property %s.%d has nil type.", LogText(className), Printed(index));
  } else if (rbclassutil::EqualsIgnoringCase(property.type, "double")) {
    CheckDoubleAccessors(className, property);
  } else {
    CheckOffsetAlignment(className, property);
  }
  if (property.editor) {
    LogMessageX("Error: The property %s.%s has editor.", LogText(className), LogText(property.name));
  }
  if (!PairedListOk(property.enumEntries, property.enumCount)) {
    LogMessageX("Error: The property %s.%s has wrong enumCount: %d", LogText(className), LogText(property.name),
                Printed(property.enumCount));
  }
  if (!PairedListOk(property.attributes, property.attributeCount)) {
    LogMessageX("Error: The property %s.%s has attributes: %d", LogText(className), LogText(property.name),
                Printed(property.attributeCount));
  }
  CheckAttributes(className, property.name, property.attributes, property.attributeCount);
}

}  // namespace

void CheckProperties(const char *className, const REALproperty *list, size_t count) {
  if (count > kMaxListCount) {
    LogMessageX("Error: property count out of range for %s: %d.", LogText(className), Printed(count));
    return;
  }
  if (count == 0) return;
  if (!list) {
    LogMessageX("Error: property %s.%d is NULL.", LogText(className), 0);
    return;
  }
  for (size_t i = 0; i < count; ++i) CheckProperty(className, list[i], i);
}
