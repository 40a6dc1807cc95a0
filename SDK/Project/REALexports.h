// What the library exports to the host and to a loader: the visibility mark
// and REALPluginMain, the one entry the host calls (the SDK's glue defines
// it and declares it nowhere for the plug-in).
#pragma once

#define ZKV_EXPORT __attribute__((visibility("default")))

extern "C" {
// Called once by the host with its resolver: entry name in, address or null out.
ZKV_EXPORT void REALPluginMain(void *(*resolver)(const char *entryName));
}
