# Cross build for 64-bit ARM Linux with Debian's cross toolchain; programs
# run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(ZKV_SYSROOT /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH ${ZKV_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs run with the multiarch arm64 runtime (libc6:arm64, libstdc++6:arm64,
# libgcc-s1:arm64): loader, libc, libm, the C++ runtime and the gconv modules
# all from one glibc build. The cross sysroot must not be qemu's prefix: its
# loader would read the system's loader cache and map the multiarch libc next
# to itself, and a forked child of such a process never returns. "-L /" turns
# qemu's path redirection off; GCONV_PATH and LD_LIBRARY_PATH from the
# caller's (x86_64) environment could bring in modules or libraries of another
# build, so the guest never sees them.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L / -U GCONV_PATH -U LD_LIBRARY_PATH)
