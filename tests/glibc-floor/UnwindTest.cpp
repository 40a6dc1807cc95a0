// Exceptions through the unwinder linked statically, as in the shared
// library: with _dl_find_object wrapped, every frame's unwind table must
// still be found, or the throw ends in std::terminate.
#include <gtest/gtest.h>
#include <pthread.h>

#include <new>
#include <stdexcept>
#include <string>

#include "rbRuntimeFloor.h"

namespace {

[[gnu::noinline]] int Throw(int depth) {
  if (depth == 0) throw std::runtime_error("deep");
  return Throw(depth - 1) + 1;
}

TEST(UnwindTest, AnExceptionCrossesFramesToItsHandler) {
  for (int depth : {0, 1, 16}) {
    try {
      Throw(depth);
      ADD_FAILURE() << "no exception at depth " << depth;
    } catch (const std::runtime_error &e) {
      EXPECT_EQ(std::string(e.what()), "deep");
    }
  }
  EXPECT_THROW(throw std::bad_alloc(), std::bad_alloc);
}

TEST(UnwindTest, AnExceptionUnwindsOnASecondThread) {
  pthread_t thread;
  bool caught = false;
  ASSERT_EQ(pthread_create(
                &thread, nullptr,
                [](void *flag) -> void * {
                  try {
                    Throw(4);
                  } catch (const std::exception &) {
                    *static_cast<bool *>(flag) = true;
                  }
                  return nullptr;
                },
                &caught),
            0);
  ASSERT_EQ(pthread_join(thread, nullptr), 0);
  EXPECT_TRUE(caught);
}

// The wrapper this program's unwinder calls is the library's.
TEST(UnwindTest, TheUnwinderFindsThisProgramThroughTheWrapper) {
  struct dl_find_object found {};
  ASSERT_EQ(__wrap__dl_find_object(reinterpret_cast<void *>(&Throw), &found), 0);
  EXPECT_NE(found.dlfo_eh_frame, nullptr);
}

}  // namespace
