// What the statically linked GCC runtime (libgcc_eh's unwinder) asks of the C
// library, served without symbols newer than glibc 2.17. The shared library
// is linked with -Wl,--wrap for each of these names (cmake/Plugin.cmake), so
// the runtime's references land here instead of on pthread_once@GLIBC_2.34,
// __pthread_key_create@GLIBC_2.34 and _dl_find_object@GLIBC_2.35.
#pragma once

#include <dlfcn.h>
#include <pthread.h>

extern "C" {
// pthread_once and __pthread_key_create of the oldest version; before glibc
// 2.34 they live in libpthread.so.0, so a process without it (it cannot have
// a second thread) gets the single-thread forms below.
int __wrap_pthread_once(pthread_once_t *once, void (*init)());
int __wrap___pthread_key_create(pthread_key_t *key, void (*destructor)(void *));
// The loader's _dl_find_object where it has one (glibc 2.35), otherwise the
// same answer found through dl_iterate_phdr.
int __wrap__dl_find_object(void *pc, struct dl_find_object *result);
}

// The single-thread pthread_once: runs INIT unless ONCE says it ran.
int OnceWithoutThreads(pthread_once_t *once, void (*init)());
// _dl_find_object's answer from the program headers of the loaded objects:
// 0 and the object's mapping and PT_GNU_EH_FRAME (nullptr without one) for
// an address inside a loaded segment, -1 otherwise. The link map is nullptr.
int FindObjectByProgramHeaders(void *pc, struct dl_find_object *result);
