/*
 * Flattens a run's registrations into Owner entries and offers their method lists as
 * pointer-and-count ranges. ownersOf() casts each record by its registration kind and sets the
 * matching pointer; instanceMethods() and sharedMethods() then pick a list by whichever pointer is
 * set. Entries point into the plug-in's records, which must outlive them.
 */
#include "ApiIndex.h"

namespace plugin_host {

using What = standin::Registration::What;

std::vector<Owner> ownersOf(const RunReport &report) {
  std::vector<Owner> out;
  for (const standin::Registration &r : report.registrations) {
    Owner o;
    o.version = r.versionReceived;
    o.name = r.name;
    switch (r.what) {
      case What::Class:
      case What::ClassExtension:
        o.kind = r.what == What::Class ? Owner::Kind::Class : Owner::Kind::Extension;
        o.cls = static_cast<const REALclassDefinition *>(r.record);
        o.flags = o.cls->mFlags;
        break;
      case What::Module:
        o.kind = Owner::Kind::Module;
        o.module = static_cast<const REALmoduleDefinition *>(r.record);
        o.flags = o.module->flags;
        break;
      case What::Method:
        o.kind = Owner::Kind::Global;
        o.method = static_cast<const REALmethodDefinition *>(r.record);
        o.flags = o.method->mFlags;
        break;
      case What::Control:
        o.kind = Owner::Kind::Control;
        o.control = static_cast<const REALcontrol *>(r.record);
        o.flags = o.control->flags;
        break;
      case What::PluginVersion: continue;
      // Other kinds still get an entry, with name and version but no record pointer, so both
      // method lists come back empty.
      default: break;
    }
    out.push_back(o);
  }
  return out;
}

Methods instanceMethods(const Owner &o) {
  // A null list forces the count to 0, whatever the record's count field says.
  if (o.cls) return {o.cls->methods, o.cls->methods ? o.cls->methodCount : 0};
  if (o.control) return {o.control->methods, o.control->methods ? o.control->methodCount : 0};
  return {};
}

Methods sharedMethods(const Owner &o) {
  if (o.cls) return {o.cls->sharedMethods, o.cls->sharedMethods ? o.cls->sharedMethodCount : 0};
  if (o.control) return {o.control->sharedMethods, o.control->sharedMethods ? o.control->sharedMethodCount : 0};
  if (o.module) return {o.module->methods, o.module->methods ? o.module->methodCount : 0};
  // A global method is its own one-element list.
  if (o.method) return {o.method, 1};
  return {};
}

}  // namespace plugin_host
