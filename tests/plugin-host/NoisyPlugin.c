/* A plug-in that writes to standard output and standard error at start-up
   and in its one global method, as careless plug-ins do. */
#include <stdio.h>
#include <unistd.h>

#include "HostRecords.h"

static int64_t hello(void) {
  printf("noisy plug-in: hello from a method\n");
  fprintf(stderr, "noisy plug-in: a method's complaint\n");
  return 7;
}

static REALmethodDefinition gHello = {(REALproc)hello, NULL, "NoisyHelloZKV() as Integer", REAL_CONSOLE_SAFE, 0, NULL};

__attribute__((visibility("default"))) void REALPluginMain(void *(*resolve)(const char *)) {
  void (*announce)(int) = (void (*)(int))resolve("RegisterPluginVersion");
  void (*method)(REALmethodDefinition *) = (void (*)(REALmethodDefinition *))resolve("PluginRegisterMethod");
  if (announce) announce(13);
  printf("noisy plug-in: {not JSON\n");
  static const char direct[] = "noisy plug-in: written to descriptor 1\n";
  if (write(1, direct, sizeof direct - 1) < 0) return;
  fprintf(stderr, "noisy plug-in: starting\n");
  if (method) method(&gHello);
}
