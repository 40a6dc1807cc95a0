// Compiles the functions between ZKV_TARGET_BEGIN(features) and
// ZKV_TARGET_END for the given x86 features, with GCC's or Clang's pragma:
// the rest of the build keeps its baseline, and the caller decides at run
// time whether the processor has them.
#pragma once

#define ZKV_PRAGMA(text) _Pragma(#text)
#if defined(__clang__)
#define ZKV_TARGET_BEGIN(features) ZKV_PRAGMA(clang attribute push(__attribute__((target(features))), apply_to = function))
#define ZKV_TARGET_END ZKV_PRAGMA(clang attribute pop)
#else
#define ZKV_TARGET_BEGIN(features) ZKV_PRAGMA(GCC push_options) ZKV_PRAGMA(GCC target(features))
#define ZKV_TARGET_END ZKV_PRAGMA(GCC pop_options)
#endif
