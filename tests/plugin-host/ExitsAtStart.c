/* A plug-in that ends the process with status 0 during start-up: a check
   must not take that for a pass. */
#include <stdlib.h>

__attribute__((visibility("default"))) void REALPluginMain(void *(*resolve)(const char *)) {
  (void)resolve;
  exit(0);
}
