#include "rbDebug.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "rbNonliteralFormat.h"

namespace {

// Switches read by handlers on any thread: relaxed atomics.
std::atomic<bool> gDebugging{false};
std::atomic<FILE *> gDebugFile{nullptr};
std::atomic<const char *> gLogPartName{nullptr};

FILE *LogStream() {
  FILE *file = gDebugFile.load(std::memory_order_relaxed);
  return file ? file : stderr;
}

}  // namespace

const char *const kLogPrefix = "ZKV Debug: ";

bool getDebugging() { return gDebugging.load(std::memory_order_relaxed); }

bool setDebugging(int8_t value) {
  const bool on = value != 0;
  gDebugging.store(on, std::memory_order_relaxed);
  return on;
}

bool DebuggingGetter() { return getDebugging(); }
void DebuggingSetter(bool value) { setDebugging(value ? 1 : 0); }

// --- Sink ---

void LogMessageV(const char *format, va_list args) {
  char line[4096] = {};
  vsnprintf(line, sizeof line, format, args);
  FILE *stream = LogStream();
  fprintf(stream, "%s\n", line);
  fflush(stream);
}

void LogMessageX(const char *format, ...) {
  va_list args;
  va_start(args, format);
  LogMessageV(format, args);
  va_end(args);
}

void zkv_log::BuildFormat(char *out, size_t size, const char *spec, int count) {
  size_t used = static_cast<size_t>(snprintf(out, size, "%s", "%s%s "));
  for (int i = 0; i < count && used < size; ++i) {
    used += static_cast<size_t>(snprintf(out + used, size - used, i == 0 ? "%s" : ", %s", spec));
  }
}

void LogMessage(const char *label) { LogMessageX("%s%s", kLogPrefix, LogText(label)); }

void LogMessage(const char *label, const wchar_t *text) {
  LogMessageX("%s%s %ls", kLogPrefix, LogText(label), LogText(text));
}

void LogMessage(const wchar_t *text) { LogMessageX("%s%ls", kLogPrefix, LogText(text)); }

// --- Debug file ---

namespace {

// The open flags a C stream mode means: r, w or a, then an optional "+",
// with one "b" anywhere after the first letter ("rb+", "r+b"). False for
// any other mode.
bool OpenFlagsOf(const char *mode, int *flags) {
  if (!mode) return false;
  int access;
  switch (mode[0]) {
    case 'r': access = 0; break;
    case 'w': access = O_CREAT | O_TRUNC; break;
    case 'a': access = O_CREAT | O_APPEND; break;
    default: return false;
  }
  bool plus = false;
  bool binary = false;
  for (const char *c = mode + 1; *c; ++c) {
    if (*c == '+' && !plus) {
      plus = true;
    } else if (*c == 'b' && !binary) {
      binary = true;
    } else {
      return false;
    }
  }
  const int direction = plus ? O_RDWR : mode[0] == 'r' ? O_RDONLY : O_WRONLY;
  *flags = direction | access;
  return true;
}

// Opens path as mode says without following a symbolic link planted at the
// name; a file it creates is readable by the owner only.
FILE *OpenLogFile(const char *path, const char *mode) {
  int flags = 0;
  if (!OpenFlagsOf(mode, &flags)) return nullptr;
  const int fd = open(path, flags | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  FILE *file = fdopen(fd, mode);
  if (!file) close(fd);
  return file;
}

constexpr const char *kDebugFileCandidates[] = {
    "/tmp/zkvdebug %s.txt",
    "/var/tmp/zkvdebug %s.txt",
    "zkvdebug %s.txt",
    "/zkvdebug %s.txt",
    "~/zkvdebug %s.txt",  // used as written: "~" is not expanded
};

}  // namespace

void SetLogPartName(const char *partName) { gLogPartName.store(partName, std::memory_order_relaxed); }

void CloseDebugFile() {
  if (FILE *file = gDebugFile.exchange(nullptr, std::memory_order_relaxed)) fclose(file);
}

void OpenDebugFileMode(const char *mode) {
  CloseDebugFile();
  char path[260] = {};
  for (const char *candidate : kDebugFileCandidates) {
    ZKV_NONLITERAL_FORMAT(snprintf(path, 258, candidate, LogText(gLogPartName.load(std::memory_order_relaxed))));
    if (FILE *file = OpenLogFile(path, mode)) {
      gDebugFile.store(file, std::memory_order_relaxed);
      return;
    }
  }
  LogMessageX("Failed to open debug file: %s", path);
}

void OpenDebugFile() { OpenDebugFileMode("w"); }
void AppendDebugFile() { OpenDebugFileMode("a"); }

// --- Checks before instance data is fetched ---

void REALGetClassDataChecks(REALobject instance, const REALclassDefinition *definition) {
  if (!getDebugging()) return;
  if (!instance) {
    LogMessage("REALGetClassData with nil instance", static_cast<void *>(nullptr));
    return;
  }
  if (!definition) return;
  if (definition->dataSize == 0) LogMessage("REALGetClassData with dataSize", 0UL);
  if (definition->forSystemUse != 48) {
    LogMessage("REALGetClassData with forSystemUse", static_cast<long>(definition->forSystemUse));
  }
}

void REALGetControlDataChecks(REALobject instance, const REALcontrol *definition) {
  if (!getDebugging()) return;
  if (!instance) {
    LogMessage("REALGetControlData with nil instance", static_cast<void *>(nullptr));
    return;
  }
  if (!definition) return;
  if (definition->dataSize == 0) LogMessage("REALGetControlData with dataSize", 0UL);
  if (definition->forSystemUse <= 0) {
    LogMessage("REALGetControlData with forSystemUse", static_cast<long>(definition->forSystemUse));
  }
}
