/* Records as a plug-in compiled for an older record version has them: each
   copied into memory that ends exactly at an inaccessible page, so that a
   host reading a field the record's stamp lacks faults at once. */
#ifndef ZKV_TEST_GUARDED_RECORDS_H
#define ZKV_TEST_GUARDED_RECORDS_H

#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

/* size bytes of record, the page after them inaccessible; NULL on failure. */
static void *guardedCopy(const void *record, size_t size) {
  size_t page = (size_t)sysconf(_SC_PAGESIZE);
  size_t pages = (size + page - 1) / page;
  char *base = (char *)mmap(NULL, (pages + 1) * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (base == MAP_FAILED) return NULL;
  if (mprotect(base + pages * page, page, PROT_NONE) != 0) return NULL;
  char *at = base + pages * page - size;
  memcpy(at, record, size);
  return at;
}

#endif
