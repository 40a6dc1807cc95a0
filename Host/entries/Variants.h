// Host entries of the family "Variants": every name the SDK's Linux glue asks for
// in it, with the C type the glue calls it as.
//
//   X(Name, Status, CType, AltCType)
//
// Status: Answered (the host has the entry, with exactly CType), Headless
// (deliberately unanswered: a headless host has no drawing, pictures,
// sockets, windows or IDE dialogs), Later (not answered yet). AltCType is
// the second type the glue casts the same answer to, or none.
//
// Behaviour (Variants.cpp): each ...ToVariant entry answers a new object of
// the framework class Variant, one reference for the caller, holding the
// value with its type (Variant.Type: Int32 2, Int64 3, Single 4, Double 5,
// Currency 6, String 8, Object 9, Boolean 11, Color 16, Ptr 26, Structure 36,
// Text 37; Integer is Int64 on 64-bit targets, unsigned integers report the
// signed code of their width). C, Pascal and wide strings become String
// values in UTF-8; an OSType becomes its four characters. A string, object
// or Text value is locked while the variant holds it. The value properties
// (BooleanValue ... UInt64Value, IntegerValue, StringValue, ObjectValue,
// PtrValue, Type) convert as the language does; setting one makes the variant hold
// that type. PluginStructureFromVariant copies a structure of exactly the
// given length and answers 1, else 0 with the buffer untouched.
#pragma once

#define ZKV_VARIANT_ENTRIES(X) \
  X(BooleanToVariant, Answered, REALobject (*)(RBBoolean), none) \
  X(CStringToVariant, Answered, REALobject (*)(const char *), none) \
  X(ColorToVariant, Answered, REALobject (*)(RBColor), none) \
  X(CurrencyToVariant, Answered, REALobject (*)(REALcurrency), none) \
  X(DoubleToVariant, Answered, REALobject (*)(double), none) \
  X(Int32ToVariant, Answered, REALobject(*)(int32_t), none) \
  X(Int64ToVariant, Answered, REALobject (*)(RBInt64), none) \
  X(IntegerToVariant, Answered, REALobject(*)(RBInteger), none) \
  X(OSTypeToVariant, Answered, REALobject(*)(uint32_t), none) \
  X(PStringToVariant, Answered, REALobject (*)(const unsigned char *), none) \
  X(PluginNewVariantText, Answered, REALobject(*)(REALtext), none) \
  X(PluginStructureFromVariant, Answered, RBBoolean(*)(REALobject, void *, size_t), none) \
  X(PluginStructureToVariant, Answered, REALobject(*)(const void *, size_t), none) \
  X(PtrToVariant, Answered, REALobject (*)(void*), none) \
  X(SingleToVariant, Answered, REALobject (*)(float), none) \
  X(StringToVariant, Answered, REALobject (*)(REALstring), none) \
  X(UInt32ToVariant, Answered, REALobject(*)(uint32_t), none) \
  X(UInt64ToVariant, Answered, REALobject (*)(RBUInt64), none) \
  X(WStringToVariant, Answered, REALobject (*)(const wchar_t *), none)
