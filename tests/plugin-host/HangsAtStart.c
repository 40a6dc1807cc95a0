/* A plug-in whose start-up never returns, for the --versions deadline. */
#include <unistd.h>

__attribute__((visibility("default"))) void REALPluginMain(void *(*resolve)(const char *)) {
  (void)resolve;
  for (;;) pause();
}
