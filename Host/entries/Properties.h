// Host entries of the family "Properties by name": every name the SDK's Linux glue asks for
// in it, with the C type the glue calls it as.
//
//   X(Name, Status, CType, AltCType)
//
// Status: Answered (the host has the entry, with exactly CType), Headless
// (deliberately unanswered: a headless host has no drawing, pictures,
// sockets, windows or IDE dialogs), Later (not answered yet). AltCType is
// the second type the glue casts the same answer to, or none.
#pragma once

#define ZKV_PROPERTY_ENTRIES(X) \
  X(PluginGetPropValueText, Later, RBBoolean(*)(REALobject, const char *, REALtext *), none) \
  X(PluginSetPropValueText, Later, RBBoolean (*)(REALobject, const char *, REALtext), none) \
  X(REALGetPropValueBool, Later, RBBoolean (*)(REALobject, const char *, RBBoolean *), none) \
  X(REALGetPropValueCString, Later, long (*)(REALobject, const char *, const char **), none) \
  X(REALGetPropValueColor, Later, RBBoolean(*)(REALobject, const char *, RBColor *), none) \
  X(REALGetPropValueCurrency, Later, RBBoolean(*)(REALobject, const char *, REALcurrency *), none) \
  X(REALGetPropValueDouble, Later, long (*)(REALobject, const char *, double *), none) \
  X(REALGetPropValueInt, Later, long(*)(REALobject, const char *, int32_t *), none) \
  X(REALGetPropValueInt16, Later, RBBoolean(*)(REALobject, const char *, int16_t *), none) \
  X(REALGetPropValueInt64, Later, RBBoolean (*)(REALobject, const char *, RBInt64 *), none) \
  X(REALGetPropValueInt8, Later, RBBoolean (*)(REALobject, const char *, char *), none) \
  X(REALGetPropValueInteger, Answered, RBBoolean(*)(REALobject, const char *, RBInteger *), none) \
  X(REALGetPropValueObject, Later, long (*)(REALobject, const char *, REALobject *), none) \
  X(REALGetPropValuePString, Later, long (*)(REALobject, const char *, const unsigned char **), none) \
  X(REALGetPropValuePtr, Later, long (*)(REALobject, const char *, void **), none) \
  X(REALGetPropValueSingle, Later, RBBoolean (*)(REALobject, const char *, float *), none) \
  X(REALGetPropValueString, Answered, long (*)(REALobject, const char *, REALstring *), none) \
  X(REALGetPropValueUInt16, Later, RBBoolean(*)(REALobject, const char *, uint16_t *), none) \
  X(REALGetPropValueUInt32, Later, RBBoolean (*)(REALobject, const char *, uint32_t *), none) \
  X(REALGetPropValueUInt64, Later, RBBoolean (*)(REALobject, const char *, RBUInt64 *), none) \
  X(REALGetPropValueUInt8, Later, RBBoolean (*)(REALobject, const char *, unsigned char *), none) \
  X(REALGetPropValueUInteger, Later, RBBoolean(*)(REALobject, const char *, RBUInteger *), none) \
  X(REALGetPropValueWString, Later, long (*)(REALobject, const char *, const wchar_t **), none) \
  X(REALSetPropValueBoolean, Later, RBBoolean (*)(REALobject, const char *, RBBoolean), RBBoolean (*)(REALobject, const char *, unsigned char)) \
  X(REALSetPropValueCString, Later, RBBoolean (*)(REALobject, const char *, const char *), none) \
  X(REALSetPropValueColor, Later, RBBoolean(*)(REALobject, const char *, RBColor), none) \
  X(REALSetPropValueCurrency, Later, RBBoolean(*)(REALobject, const char *, REALcurrency), none) \
  X(REALSetPropValueDouble, Later, RBBoolean (*)(REALobject, const char *, double), none) \
  X(REALSetPropValueInt, Later, RBBoolean (*)(REALobject, const char *, int32_t), none) \
  X(REALSetPropValueInt16, Later, RBBoolean(*)(REALobject, const char *, int16_t), none) \
  X(REALSetPropValueInt64, Later, RBBoolean (*)(REALobject, const char *, RBInt64), none) \
  X(REALSetPropValueInt8, Later, RBBoolean (*)(REALobject, const char *, char), none) \
  X(REALSetPropValueInteger, Answered, RBBoolean(*)(REALobject, const char *, RBInteger), none) \
  X(REALSetPropValueObject, Later, RBBoolean (*)(REALobject, const char *, REALobject), none) \
  X(REALSetPropValuePString, Later, RBBoolean (*)(REALobject, const char *, const unsigned char *), none) \
  X(REALSetPropValuePtr, Later, RBBoolean (*)(REALobject, const char *, void *), none) \
  X(REALSetPropValueSingle, Later, RBBoolean (*)(REALobject, const char *, float), none) \
  X(REALSetPropValueString, Answered, RBBoolean (*)(REALobject, const char *, REALstring), none) \
  X(REALSetPropValueUInt16, Later, RBBoolean(*)(REALobject, const char *, uint16_t), none) \
  X(REALSetPropValueUInt32, Later, RBBoolean (*)(REALobject, const char *, uint32_t), none) \
  X(REALSetPropValueUInt64, Later, RBBoolean (*)(REALobject, const char *, RBUInt64), none) \
  X(REALSetPropValueUInteger, Later, RBBoolean(*)(REALobject, const char *, RBUInteger), none) \
  X(REALSetPropValueWString, Later, RBBoolean (*)(REALobject, const char *, const wchar_t *), none)
