// Host entries of the family "Properties by name": every name the SDK's
// Linux glue asks for in it, with the C type the glue calls it as.
//
//   X(Name, Status, CType, AltCType)
//
// Status: Answered (the host has the entry, with exactly CType), Headless
// (deliberately unanswered), Later (not answered yet). AltCType is the
// second type the glue casts the same answer to, or none.
//
// Behaviour, the same for every entry (Properties.cpp, one generic get and
// set): the property is looked up by name, ASCII case ignored, on the
// object's class chain leaf first (a class extension's with its class),
// then among the framework class's own properties. The answer is 1 when the
// property exists, its declared type fits the entry's value type and its
// accessor is there (a get needs a getter, a set a setter); else 0 and the
// value is left untouched. Integer entries serve integer properties of any
// width and sign, converting as the language does (keeping the low bits);
// the other entries serve their own type only (Single and Double each
// other's; Object any class, Variant or array property). A standard
// accessor reads and writes the instance data at its offset, never past the
// declaring class's data size (a violation instead). A get of a String,
// Text or object hands the caller a reference; a standard set locks the new
// value and releases the old one. CString, PString and WString convert the
// String property's text (UTF-8, a length byte and at most 255 bytes, and
// wchar_t); the buffers they hand out live until the host is reset.
#pragma once

#define ZKV_PROPERTY_ENTRIES(X) \
  X(PluginGetPropValueText, Answered, RBBoolean(*)(REALobject, const char *, REALtext *), none) \
  X(PluginSetPropValueText, Answered, RBBoolean (*)(REALobject, const char *, REALtext), none) \
  X(REALGetPropValueBool, Answered, RBBoolean (*)(REALobject, const char *, RBBoolean *), none) \
  X(REALGetPropValueCString, Answered, long (*)(REALobject, const char *, const char **), none) \
  X(REALGetPropValueColor, Answered, RBBoolean(*)(REALobject, const char *, RBColor *), none) \
  X(REALGetPropValueCurrency, Answered, RBBoolean(*)(REALobject, const char *, REALcurrency *), none) \
  X(REALGetPropValueDouble, Answered, long (*)(REALobject, const char *, double *), none) \
  X(REALGetPropValueInt, Answered, long(*)(REALobject, const char *, int32_t *), none) \
  X(REALGetPropValueInt16, Answered, RBBoolean(*)(REALobject, const char *, int16_t *), none) \
  X(REALGetPropValueInt64, Answered, RBBoolean (*)(REALobject, const char *, RBInt64 *), none) \
  X(REALGetPropValueInt8, Answered, RBBoolean (*)(REALobject, const char *, char *), none) \
  X(REALGetPropValueInteger, Answered, RBBoolean(*)(REALobject, const char *, RBInteger *), none) \
  X(REALGetPropValueObject, Answered, long (*)(REALobject, const char *, REALobject *), none) \
  X(REALGetPropValuePString, Answered, long (*)(REALobject, const char *, const unsigned char **), none) \
  X(REALGetPropValuePtr, Answered, long (*)(REALobject, const char *, void **), none) \
  X(REALGetPropValueSingle, Answered, RBBoolean (*)(REALobject, const char *, float *), none) \
  X(REALGetPropValueString, Answered, long (*)(REALobject, const char *, REALstring *), none) \
  X(REALGetPropValueUInt16, Answered, RBBoolean(*)(REALobject, const char *, uint16_t *), none) \
  X(REALGetPropValueUInt32, Answered, RBBoolean (*)(REALobject, const char *, uint32_t *), none) \
  X(REALGetPropValueUInt64, Answered, RBBoolean (*)(REALobject, const char *, RBUInt64 *), none) \
  X(REALGetPropValueUInt8, Answered, RBBoolean (*)(REALobject, const char *, unsigned char *), none) \
  X(REALGetPropValueUInteger, Answered, RBBoolean(*)(REALobject, const char *, RBUInteger *), none) \
  X(REALGetPropValueWString, Answered, long (*)(REALobject, const char *, const wchar_t **), none) \
  X(REALSetPropValueBoolean, Answered, RBBoolean (*)(REALobject, const char *, RBBoolean), RBBoolean (*)(REALobject, const char *, unsigned char)) \
  X(REALSetPropValueCString, Answered, RBBoolean (*)(REALobject, const char *, const char *), none) \
  X(REALSetPropValueColor, Answered, RBBoolean(*)(REALobject, const char *, RBColor), none) \
  X(REALSetPropValueCurrency, Answered, RBBoolean(*)(REALobject, const char *, REALcurrency), none) \
  X(REALSetPropValueDouble, Answered, RBBoolean (*)(REALobject, const char *, double), none) \
  X(REALSetPropValueInt, Answered, RBBoolean (*)(REALobject, const char *, int32_t), none) \
  X(REALSetPropValueInt16, Answered, RBBoolean(*)(REALobject, const char *, int16_t), none) \
  X(REALSetPropValueInt64, Answered, RBBoolean (*)(REALobject, const char *, RBInt64), none) \
  X(REALSetPropValueInt8, Answered, RBBoolean (*)(REALobject, const char *, char), none) \
  X(REALSetPropValueInteger, Answered, RBBoolean(*)(REALobject, const char *, RBInteger), none) \
  X(REALSetPropValueObject, Answered, RBBoolean (*)(REALobject, const char *, REALobject), none) \
  X(REALSetPropValuePString, Answered, RBBoolean (*)(REALobject, const char *, const unsigned char *), none) \
  X(REALSetPropValuePtr, Answered, RBBoolean (*)(REALobject, const char *, void *), none) \
  X(REALSetPropValueSingle, Answered, RBBoolean (*)(REALobject, const char *, float), none) \
  X(REALSetPropValueString, Answered, RBBoolean (*)(REALobject, const char *, REALstring), none) \
  X(REALSetPropValueUInt16, Answered, RBBoolean(*)(REALobject, const char *, uint16_t), none) \
  X(REALSetPropValueUInt32, Answered, RBBoolean (*)(REALobject, const char *, uint32_t), none) \
  X(REALSetPropValueUInt64, Answered, RBBoolean (*)(REALobject, const char *, RBUInt64), none) \
  X(REALSetPropValueUInteger, Answered, RBBoolean(*)(REALobject, const char *, RBUInteger), none) \
  X(REALSetPropValueWString, Answered, RBBoolean (*)(REALobject, const char *, const wchar_t *), none)

// The entries the generic get and set serve directly:
//   G(Entry, result type, value family of the vocabulary, value C type).
// REALSetPropValueBoolean also serves the SDK's REALSetPropValueUInt8 (a
// Boolean or one-byte integer property).
#define ZKV_TYPED_PROPERTY_GETTERS(G)                     \
  G(PluginGetPropValueText, RBBoolean, Text, REALtext)    \
  G(REALGetPropValueBool, RBBoolean, Boolean, RBBoolean)  \
  G(REALGetPropValueColor, RBBoolean, Color, RBColor)     \
  G(REALGetPropValueCurrency, RBBoolean, Currency, REALcurrency) \
  G(REALGetPropValueDouble, long, Real, double)           \
  G(REALGetPropValueInt, long, Signed, int32_t)           \
  G(REALGetPropValueInt16, RBBoolean, Signed, int16_t)    \
  G(REALGetPropValueInt64, RBBoolean, Signed, RBInt64)    \
  G(REALGetPropValueInt8, RBBoolean, Signed, char)        \
  G(REALGetPropValueInteger, RBBoolean, Signed, RBInteger) \
  G(REALGetPropValueObject, long, Object, REALobject)     \
  G(REALGetPropValuePtr, long, Pointer, void *)           \
  G(REALGetPropValueSingle, RBBoolean, Real, float)       \
  G(REALGetPropValueString, long, String, REALstring)     \
  G(REALGetPropValueUInt16, RBBoolean, Unsigned, uint16_t) \
  G(REALGetPropValueUInt32, RBBoolean, Unsigned, uint32_t) \
  G(REALGetPropValueUInt64, RBBoolean, Unsigned, RBUInt64) \
  G(REALGetPropValueUInt8, RBBoolean, Unsigned, unsigned char) \
  G(REALGetPropValueUInteger, RBBoolean, Unsigned, RBUInteger)
#define ZKV_TYPED_PROPERTY_SETTERS(S)                     \
  S(PluginSetPropValueText, RBBoolean, Text, REALtext)    \
  S(REALSetPropValueBoolean, RBBoolean, Boolean, RBBoolean) \
  S(REALSetPropValueColor, RBBoolean, Color, RBColor)     \
  S(REALSetPropValueCurrency, RBBoolean, Currency, REALcurrency) \
  S(REALSetPropValueDouble, RBBoolean, Real, double)      \
  S(REALSetPropValueInt, RBBoolean, Signed, int32_t)      \
  S(REALSetPropValueInt16, RBBoolean, Signed, int16_t)    \
  S(REALSetPropValueInt64, RBBoolean, Signed, RBInt64)    \
  S(REALSetPropValueInt8, RBBoolean, Signed, char)        \
  S(REALSetPropValueInteger, RBBoolean, Signed, RBInteger) \
  S(REALSetPropValueObject, RBBoolean, Object, REALobject) \
  S(REALSetPropValuePtr, RBBoolean, Pointer, void *)      \
  S(REALSetPropValueSingle, RBBoolean, Real, float)       \
  S(REALSetPropValueString, RBBoolean, String, REALstring) \
  S(REALSetPropValueUInt16, RBBoolean, Unsigned, uint16_t) \
  S(REALSetPropValueUInt32, RBBoolean, Unsigned, uint32_t) \
  S(REALSetPropValueUInt64, RBBoolean, Unsigned, RBUInt64) \
  S(REALSetPropValueUInteger, RBBoolean, Unsigned, RBUInteger)
