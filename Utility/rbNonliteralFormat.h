// The one switch for a printf-style call whose format is chosen at run time
// from the library's own fixed texts: the format warnings are off for that
// call alone.
#pragma once

#define ZKV_NONLITERAL_FORMAT(...)                                                                \
  _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wformat-nonliteral\"")       \
      _Pragma("GCC diagnostic ignored \"-Wformat-security\"") __VA_ARGS__;                       \
  _Pragma("GCC diagnostic pop")
