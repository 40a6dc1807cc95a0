// The four class raisers: a message in ASCII, error number 0.
#pragma once

#include "rbException.h"

// The message ends up in the overload that reads it as UTF-8 whatever encoding is passed, which is
// the same for ASCII. Control comes back here, so callers must still return themselves.
inline void RaiseRuntimeException(const char *message) {
  RaiseException("RuntimeException", message, kREALTextEncodingASCII);
}
inline void RaiseOutOfMemoryException(const char *message) {
  RaiseException("OutOfMemoryException", message, kREALTextEncodingASCII);
}
inline void RaiseUnsupportedOperationException(const char *message) {
  RaiseException("UnsupportedOperationException", message, kREALTextEncodingASCII);
}
inline void RaiseOutOfBoundsException(const char *message) {
  RaiseException("OutOfBoundsException", message, kREALTextEncodingASCII);
}
