/* A plug-in that says something and then crashes during start-up. */
#include <signal.h>
#include <stdio.h>

__attribute__((visibility("default"))) void REALPluginMain(void *(*resolve)(const char *)) {
  (void)resolve;
  fprintf(stderr, "crashing plug-in: about to fail\n");
  raise(SIGSEGV);
}
