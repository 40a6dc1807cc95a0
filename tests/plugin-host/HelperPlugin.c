/* A third party's handler that starts a helper process and returns at once;
   the helper lives on and keeps every descriptor it inherited (standard
   output among them) open for a while. The call has ended when the handler
   returns. */
#include <stdint.h>
#include <stdlib.h>
#include <unistd.h>

#include "HostRecords.h"

typedef void *(*Resolver)(const char *);

/* The helper: a child that sleeps with all its descriptors open, then exits
   without running anything of the plug-in. */
static int64_t startHelper(int64_t seconds) {
  pid_t pid = fork();
  if (pid == 0) {
    sleep((unsigned)seconds);
    _exit(0);
  }
  return pid > 0;
}

/* The same through exec: what the helper inherits across it stays open too. */
static int64_t startShellHelper(int64_t seconds) {
  pid_t pid = fork();
  if (pid == 0) {
    char command[64];
    char *argv[] = {"sh", "-c", command, NULL};
    static const char digits[] = "0123456789";
    /* "sleep N" without stdio: the plug-in's own buffers stay untouched. */
    char *at = command;
    const char *head = "sleep ";
    while (*head) *at++ = *head++;
    *at++ = digits[seconds % 10];
    *at = '\0';
    execvp("sh", argv);
    _exit(127);
  }
  return pid > 0;
}

static REALmethodDefinition gMethods[] = {
    {(REALproc)startHelper, NULL, "StartHelper(seconds As Integer) As Boolean", REAL_CONSOLE_SAFE, 0, NULL},
    {(REALproc)startShellHelper, NULL, "StartShellHelper(seconds As Integer) As Boolean", REAL_CONSOLE_SAFE, 0, NULL},
};
static REALmoduleDefinition gModule = {.version = 15, .name = "Helpers", .methods = gMethods, .methodCount = 2};

__attribute__((visibility("default"))) void REALPluginMain(Resolver resolve) {
  void (*announce)(int) = (void (*)(int))resolve("RegisterPluginVersion");
  void (*module)(REALmoduleDefinition *) = (void (*)(REALmoduleDefinition *))resolve("PluginRegisterModule");
  if (!announce || !module) return;
  /* The version this plug-in's records were compiled for, as the SDK's
     examples announce it. */
  announce(15);
  module(&gModule);
}
