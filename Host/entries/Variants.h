// Host entries of the family "Variants": every name the SDK's Linux glue asks for
// in it, with the C type the glue calls it as.
//
//   X(Name, Status, CType, AltCType)
//
// Status: Answered (the host has the entry, with exactly CType), Headless
// (deliberately unanswered: a headless host has no drawing, pictures,
// sockets, windows or IDE dialogs), Later (not answered yet). AltCType is
// the second type the glue casts the same answer to, or none.
#pragma once

#define ZKV_VARIANT_ENTRIES(X) \
  X(BooleanToVariant, Later, REALobject (*)(RBBoolean), none) \
  X(CStringToVariant, Later, REALobject (*)(const char *), none) \
  X(ColorToVariant, Later, REALobject (*)(RBColor), none) \
  X(CurrencyToVariant, Later, REALobject (*)(REALcurrency), none) \
  X(DoubleToVariant, Later, REALobject (*)(double), none) \
  X(Int32ToVariant, Later, REALobject(*)(int32_t), none) \
  X(Int64ToVariant, Later, REALobject (*)(RBInt64), none) \
  X(IntegerToVariant, Later, REALobject(*)(RBInteger), none) \
  X(OSTypeToVariant, Later, REALobject(*)(uint32_t), none) \
  X(PStringToVariant, Later, REALobject (*)(const unsigned char *), none) \
  X(PluginNewVariantText, Later, REALobject(*)(REALtext), none) \
  X(PluginStructureFromVariant, Later, RBBoolean(*)(REALobject, void *, size_t), none) \
  X(PluginStructureToVariant, Later, REALobject(*)(const void *, size_t), none) \
  X(PtrToVariant, Later, REALobject (*)(void*), none) \
  X(SingleToVariant, Later, REALobject (*)(float), none) \
  X(StringToVariant, Later, REALobject (*)(REALstring), none) \
  X(UInt32ToVariant, Later, REALobject(*)(uint32_t), none) \
  X(UInt64ToVariant, Later, REALobject (*)(RBUInt64), none) \
  X(WStringToVariant, Later, REALobject (*)(const wchar_t *), none)
