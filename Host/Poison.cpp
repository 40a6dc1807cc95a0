// Poisoning of quarantined memory: in the sanitizer build a read of a dead
// string, object or data record by the library is reported where it happens.
#include "HostState.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace standin {

void poison(const void *address, size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
  if (address && bytes) ASAN_POISON_MEMORY_REGION(address, bytes);
#else
  (void)address;
  (void)bytes;
#endif
}

void unpoison(const void *address, size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
  if (address && bytes) ASAN_UNPOISON_MEMORY_REGION(address, bytes);
#else
  (void)address;
  (void)bytes;
#endif
}

}  // namespace standin
