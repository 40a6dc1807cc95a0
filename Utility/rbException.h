// Host exceptions raised by the library: an instance of a host exception
// class with "Message" and "ErrorNumber" set, handed to the host's raise
// service. A raise never unwinds: the caller goes on and returns normally.
#pragma once

#include <cstdint>
#include <exception>

#include "rb_plugin.h"

// Raises an instance of className (or "RuntimeException" when the host has
// no such class) with the message and error number.
void RaiseException(const char *className, REALstring message, int64_t errorNumber);
// The same with error number 0.
void RaiseException(const char *className, REALstring message);
// Raises the three strings joined, error number 0.
void RaiseException(const char *className, REALstring part1, REALstring part2, REALstring part3);
// Raises the three texts, each built in the encoding, joined.
void RaiseException(const char *className, const char *part1, const char *part2, const char *part3,
                    uint32_t encoding);
// Raises the message; it is read as UTF-8 whatever encoding says.
void RaiseException(const char *className, const char *message, uint32_t encoding, int64_t errorNumber);
// The same with error number 0.
void RaiseException(const char *className, const char *message, uint32_t encoding);

// Raises "OutOfBoundsException" for a value outside lower to upperLimit - 1;
// parameterName and methodName may be null.
void RaiseOutOfBoundsException(int64_t value, int64_t lowerBound, int64_t upperLimit, const char *parameterName,
                               const char *methodName);
// Raises "UnsupportedOperationException": no QuickTime on Linux.
void RaiseQuickTimeException();
// Translates a caught standard-library exception into a host exception.
void RaiseRuntimeException(const std::exception &exception);
