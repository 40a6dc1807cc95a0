// FindLoadedSymbol against the loader's own lookup.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "rbLoadedSymbol.h"

namespace {

// Functions and objects of libc, the loader and the C++ runtime; a name with
// two versions (pthread_cond_wait on x86_64) must give the default one.
TEST(LoadedSymbolTest, FindsWhatTheLoaderFinds) {
  for (const char *name : {"mallinfo2", "mallinfo", "malloc_trim", "dl_iterate_phdr", "pthread_cond_wait",
                           "pthread_once", "_dl_find_object", "stdout", "environ", "_ZTISt9bad_alloc"}) {
    SCOPED_TRACE(name);
    void *expected = dlsym(RTLD_DEFAULT, name);
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(FindLoadedSymbol(name), expected);
  }
}

TEST(LoadedSymbolTest, NamesNoLoadedObjectExportsGiveNull) {
  // FindLoadedSymbol itself is hidden in this program, as in the library.
  for (const char *name : {"", "zkv_no_such_symbol", "mallinfo2@GLIBC_2.33", "FindLoadedSymbol"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(dlsym(RTLD_DEFAULT, name), nullptr);
    EXPECT_EQ(FindLoadedSymbol(name), nullptr);
  }
  EXPECT_EQ(FindLoadedSymbol(nullptr), nullptr);
}

}  // namespace
