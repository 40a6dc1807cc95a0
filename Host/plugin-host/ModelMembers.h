// Readers of the member lists of definition records (methods, properties,
// events, constants, delegates, event handlers, structures, enumerations):
// each list read only when its pointer is set, each declaration read by the
// host language's reader.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ApiModel.h"

namespace plugin_host {

RecordText textOf(const char *s);

// Each list is read only when both its pointer and its count are set.
template <typename T, typename F>
void each(const T *items, size_t count, F &&f) {
  if (!items) return;
  for (size_t i = 0; i < count; ++i) f(items[i]);
}

std::vector<Attribute> attributesOf(const REALattribute *a, size_t n);
std::vector<MethodModel> methodsOf(const REALmethodDefinition *m, size_t n);
// Properties of an owner with instance data of dataSize bytes (none for
// shared and module properties): standard accessors outside it are marked.
std::vector<PropertyModel> propertiesOf(const REALproperty *p, size_t n, std::optional<size_t> dataSize);
std::vector<EventModel> eventsOf(const REALevent *e, size_t n);
std::vector<EventInstanceModel> eventInstancesOf(const REALeventInstance *e, size_t n);
std::vector<ConstantModel> constantsOf(const REALconstant *c, size_t n);
std::vector<DelegateModel> delegatesOf(const REALdelegate *d, size_t n);
std::vector<EnumModel> enumsOf(const REALenum *e, size_t n);
// Structures laid out in order; a field may use the owner's enumerations and
// the structures before it.
std::vector<StructureModel> structuresOf(const REALstructure *s, size_t n, const std::vector<EnumModel> &enums);
// "A, B ,C" as its names.
std::vector<std::string> interfaceNames(const char *list);

}  // namespace plugin_host
