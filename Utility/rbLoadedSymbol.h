// Finds a function or object that a loaded library defines, without naming
// it at link time: the library can then use a newer C library service where
// the process has one and still load on an older C library.
#pragma once

// The default-version definition of NAME in the first loaded object (in load
// order, the program first) that defines it, as dlsym(RTLD_DEFAULT) would;
// nullptr if none does. Only plain functions and objects count (no indirect
// functions). Reads the loaded objects' dynamic symbol tables through
// dl_iterate_phdr, which every glibc the library supports has in libc.so.6
// (dlsym lived in libdl.so.2 before glibc 2.34). Allocates nothing.
void *FindLoadedSymbol(const char *name);
