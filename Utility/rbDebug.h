// The debug log: one sink for every diagnostic line of the library, the
// debugging flag, the debug file and the prefixed LogMessage family.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <type_traits>

#include "rb_plugin.h"
#include "rbNonliteralFormat.h"

// --- Debugging flag (relaxed atomic; handlers read it from any thread) ---

// The current value of the debugging flag.
bool getDebugging();
// Stores value != 0 and returns the stored flag.
bool setDebugging(int8_t value);

// A text for "%s": the text itself, or "(null)" for a missing one.
inline const char *LogText(const char *text) { return text ? text : "(null)"; }
inline const wchar_t *LogText(const wchar_t *text) { return text ? text : L"(null)"; }

// --- Sink ---

// Formats printf-style (cut at 4095 characters) and writes the text and a
// newline to the debug file, or to stderr when none is open; then flushes.
void LogMessageX(const char *format, ...) __attribute__((format(printf, 1, 2)));
void LogMessageV(const char *format, va_list args) __attribute__((format(printf, 1, 0)));

// The prefix of every LogMessage line.
extern const char *const kLogPrefix;  // "ZKV Debug: "

// --- Prefixed lines: prefix, label, then one to ten values of one type ---

namespace zkv_log {
// printf conversion of each value type the family prints.
template <typename T> struct Conversion;
template <> struct Conversion<long> { static constexpr const char *spec = "%ld"; };
template <> struct Conversion<unsigned long> { static constexpr const char *spec = "%lu"; };
template <> struct Conversion<long long> { static constexpr const char *spec = "%lld"; };
template <> struct Conversion<unsigned long long> { static constexpr const char *spec = "%llu"; };
template <> struct Conversion<int> { static constexpr const char *spec = "%d"; };
template <> struct Conversion<unsigned int> { static constexpr const char *spec = "%u"; };
template <> struct Conversion<double> { static constexpr const char *spec = "%f"; };
template <> struct Conversion<void *> { static constexpr const char *spec = "%p"; };
template <> struct Conversion<const char *> { static constexpr const char *spec = "%s"; };

// The type a value is printed as: small integers promote to int, float to
// double, texts to const char *, other pointers to void *.
template <typename T>
using Printed = std::conditional_t<
    std::is_same_v<std::decay_t<T>, char *> || std::is_same_v<std::decay_t<T>, const char *>, const char *,
    std::conditional_t<std::is_pointer_v<std::decay_t<T>> || std::is_null_pointer_v<std::decay_t<T>>, void *,
                       std::conditional_t<std::is_same_v<std::decay_t<T>, float>, double,
                                          std::conditional_t<std::is_integral_v<std::decay_t<T>> &&
                                                                 (sizeof(std::decay_t<T>) < sizeof(int)),
                                                             int, std::decay_t<T>>>>>;

inline const char *Arg(const char *text) { return LogText(text); }
template <typename T> T Arg(T value) { return value; }

// Builds "%s%s " followed by count conversions separated by ", ".
void BuildFormat(char *out, size_t size, const char *spec, int count);
}  // namespace zkv_log

// LogMessage(label): "%s%s" with prefix and label.
void LogMessage(const char *label);

// LogMessage(label, v1, ..., vN), N = 1 to 10, all of one printed type.
template <typename T, typename... R>
  requires((std::is_same_v<zkv_log::Printed<T>, zkv_log::Printed<R>> && ...) && sizeof...(R) < 10 &&
           !std::is_same_v<std::decay_t<T>, wchar_t *> && !std::is_same_v<std::decay_t<T>, const wchar_t *> &&
           // Host strings and Text values print their text (rbDebugText.h), never their address.
           !std::is_same_v<std::decay_t<T>, REALstring> && !std::is_same_v<std::decay_t<T>, REALtext> &&
           requires { zkv_log::Conversion<zkv_log::Printed<T>>::spec; })
void LogMessage(const char *label, T first, R... rest) {
  using P = zkv_log::Printed<T>;
  char format[96];
  zkv_log::BuildFormat(format, sizeof format, zkv_log::Conversion<P>::spec, 1 + int(sizeof...(R)));
  ZKV_NONLITERAL_FORMAT(LogMessageX(format, kLogPrefix, LogText(label), zkv_log::Arg(static_cast<P>(first)),
                                    zkv_log::Arg(static_cast<P>(rest))...));
}

// LogMessage(label, wide text): "%s%s %ls".
void LogMessage(const char *label, const wchar_t *text);
// LogMessage(wide text): "%s%ls".
void LogMessage(const wchar_t *text);

// --- Debug file: "/tmp/zkvdebug <part>.txt" and its alternatives ---

// The part name the debug file is named after, handed over at start-up
// (MyPluginStart); "(null)" stands in until then. The text must outlive
// every later open.
void SetLogPartName(const char *partName);

// Opens the debug file for writing (truncating).
void OpenDebugFile();
// Opens the debug file for appending.
void AppendDebugFile();
// Opens the first candidate that works with mode "w" or "a".
void OpenDebugFileMode(const char *mode);
// Closes the debug file; later lines go to stderr.
void CloseDebugFile();

// --- Checks before instance data is fetched (write only while debugging) ---

void REALGetClassDataChecks(REALobject instance, const REALclassDefinition *definition);
void REALGetControlDataChecks(REALobject instance, const REALcontrol *definition);

// --- The hidden shared property Debugging ---

// Getter and setter with the host's shared-property signatures.
bool DebuggingGetter();
void DebuggingSetter(bool value);
