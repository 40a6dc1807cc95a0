/* A library that needs symbols newer than glibc 2.17: what the floor check
   must refuse, naming both. */
#include <malloc.h>
#include <stdlib.h>

size_t zkv_newer_glibc(void) { return mallinfo2().arena + arc4random(); }
