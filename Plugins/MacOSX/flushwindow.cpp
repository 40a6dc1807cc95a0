// UpdateNowZKV, UpdateNowRectZKV and InvalidateShadowZKV on Window and
// DesktopWindow: window-server calls of 32-bit macOS. Elsewhere they raise,
// so that the developer's code learns why nothing happened.
#include <cstdint>

#include "MacOSXDefinitions.h"
#include "rbException.h"

namespace {

void RaiseNotAvailable() {
  RaiseException("UnsupportedOperationException", "Not available for 64-bit. Please use NSWindowZKV class instead.",
                 kREALTextEncodingASCII);
}

void FlushWindow(REALobject) { RaiseNotAvailable(); }
void FlushWindowRect(REALobject, int64_t, int64_t, int64_t, int64_t) { RaiseNotAvailable(); }
void InvalidateShadow(REALobject) { RaiseNotAvailable(); }

constexpr uint32_t kDesktop = REALTargetDesktop;

const REALmethodDefinition kMethods[] = {
    {Handler(FlushWindow), nullptr, "UpdateNowZKV", kDesktop},
    {Handler(FlushWindowRect), nullptr,
     "UpdateNowRectZKV(left as integer, top as integer, width as integer, height as integer)", kDesktop},
    {Handler(InvalidateShadow), nullptr, "InvalidateShadowZKV", kDesktop},
};

// One extension record of a window class, with its own list of the methods.
template <size_t N>
REALclassDefinition *Extension(REALclassDefinition &definition, REALmethodDefinition (&methods)[N],
                               const char *className) {
  definition = {
      .version = kCurrentREALControlVersion,
      .name = className,
      .methods = Fresh(methods, kMethods),
      .methodCount = N,
      .mFlags = REALTargetDesktop,
  };
  return &definition;
}

REALclassDefinition gWindow;
REALclassDefinition gDesktopWindow;
REALmethodDefinition gWindowMethods[std::size(kMethods)];
REALmethodDefinition gDesktopWindowMethods[std::size(kMethods)];

}  // namespace

REALclassDefinition *WindowExtensionDefinition() { return Extension(gWindow, gWindowMethods, "Window"); }

REALclassDefinition *DesktopWindowExtensionDefinition() {
  return Extension(gDesktopWindow, gDesktopWindowMethods, "DesktopWindow");
}
