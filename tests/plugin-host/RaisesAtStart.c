/* A plug-in, plain C against the host contract, that raises an exception
   during start-up and leaves it pending. */
#include <stdint.h>

typedef void *(*Resolver)(const char *);

__attribute__((visibility("default"))) void REALPluginMain(Resolver resolve) {
  void (*announce)(int32_t) = (void (*)(int32_t))resolve("RegisterPluginVersion");
  void *(*make)(const char *) = (void *(*)(const char *))resolve("PluginNewInstance");
  void (*raise)(void *) = (void (*)(void *))resolve("RuntimeRaiseException");
  void (*unlock)(void *) = (void (*)(void *))resolve("REALUnlockObject");
  if (!announce || !make || !raise || !unlock) return;
  announce(13);
  void *e = make("RuntimeException");
  if (!e) return;
  raise(e);
  unlock(e);
}
