// The stand-ins the GCC runtime of the shared library calls, against the C
// library's own pthread_once, pthread_key_create and _dl_find_object.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <memory>
#include <string>

#include "rbRuntimeFloor.h"

namespace {

int gRuns = 0;
void CountRun() { ++gRuns; }

TEST(RuntimeFloorTest, PthreadOnceRunsItsInitialisationOnce) {
  for (auto once : {__wrap_pthread_once, OnceWithoutThreads}) {
    gRuns = 0;
    pthread_once_t control = PTHREAD_ONCE_INIT;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(once(&control, CountRun), 0);
    EXPECT_EQ(gRuns, 1);
#if !defined(__SANITIZE_THREAD__)
    // A control either form finished is finished for the C library too.
    // (ThreadSanitizer replaces pthread_once with its own, which marks a
    // finished control otherwise and would wait on glibc's mark forever.)
    EXPECT_EQ(pthread_once(&control, CountRun), 0);
    EXPECT_EQ(gRuns, 1);
#endif
  }
}

TEST(RuntimeFloorTest, KeyCreateGivesAWorkingKey) {
  pthread_key_t key;
  ASSERT_EQ(__wrap___pthread_key_create(&key, nullptr), 0);
  int value = 0;
  EXPECT_EQ(pthread_setspecific(key, &value), 0);
  EXPECT_EQ(pthread_getspecific(key), &value);
  EXPECT_EQ(pthread_key_delete(key), 0);
}

void *Code() { return reinterpret_cast<void *>(&CountRun); }

// Code of this program, libc, the loader and the C++ runtime; heap, stack
// and null are in no object. The unwinder reads only the frame table; the
// loader's mapping bounds differ in detail (under qemu, the program's end).
TEST(RuntimeFloorTest, FindObjectAnswersAsTheLoader) {
  auto heap = std::make_unique<int>(0);
  int onStack = 0;
  const struct {
    const char *what;
    void *pc;
  } cases[] = {
      {"this program", Code()},
      {"libc", dlsym(RTLD_DEFAULT, "malloc_trim")},
      {"the loader", dlsym(RTLD_DEFAULT, "_dl_find_object")},
      {"the C++ runtime", dlsym(RTLD_DEFAULT, "__cxa_begin_catch")},
      {"heap", heap.get()},
      {"stack", &onStack},
      {"null", nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    struct dl_find_object real {}, replacement {}, wrapped {};
    const int status = _dl_find_object(c.pc, &real);
    EXPECT_EQ(FindObjectByProgramHeaders(c.pc, &replacement), status);
    EXPECT_EQ(__wrap__dl_find_object(c.pc, &wrapped), status);
    if (status != 0) continue;
    EXPECT_NE(real.dlfo_eh_frame, nullptr);
    EXPECT_EQ(replacement.dlfo_eh_frame, real.dlfo_eh_frame);
    EXPECT_EQ(wrapped.dlfo_eh_frame, real.dlfo_eh_frame);
    EXPECT_LE(replacement.dlfo_map_start, c.pc);
    EXPECT_GT(replacement.dlfo_map_end, c.pc);
  }
}

}  // namespace
