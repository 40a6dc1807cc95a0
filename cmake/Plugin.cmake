# The library: one static library with all of its code, and the shared
# library made from it plus the program entry.

file(GLOB_RECURSE ZKV_LIBRARY_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/SDK/GlueCode/*.cpp
  ${PROJECT_SOURCE_DIR}/Utility/*.cpp
  ${PROJECT_SOURCE_DIR}/Plugins/MacOSX/*.cpp)
# The program entry places .interp and the ELF entry; it belongs to the
# shared library alone (an executable linking it would get two interpreters).
set(ZKV_PROGRAM_ENTRY ${PROJECT_SOURCE_DIR}/Utility/rbclassutil_entry.cpp)
list(REMOVE_ITEM ZKV_LIBRARY_SOURCES ${ZKV_PROGRAM_ENTRY})

# The bit-level Unicode work needs no host: a library of its own that a fuzz
# target or a benchmark can link alone.
file(GLOB ZKV_UNICODE_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/Utility/rbUnicode*.cpp)
list(REMOVE_ITEM ZKV_LIBRARY_SOURCES ${ZKV_UNICODE_SOURCES})
add_library(zkv_unicode STATIC ${ZKV_UNICODE_SOURCES})
target_include_directories(zkv_unicode PUBLIC ${PROJECT_SOURCE_DIR}/Utility)
target_compile_options(zkv_unicode PRIVATE -fvisibility=hidden -fvisibility-inlines-hidden)

add_library(zkv_plugin STATIC ${ZKV_LIBRARY_SOURCES})
target_link_libraries(zkv_plugin PUBLIC zkv_unicode)
target_include_directories(zkv_plugin PUBLIC
  ${PROJECT_SOURCE_DIR}/SDK/Includes
  ${PROJECT_SOURCE_DIR}/Utility
  ${PROJECT_SOURCE_DIR}/Plugins/MacOSX)
target_compile_options(zkv_plugin PRIVATE -fvisibility=hidden -fvisibility-inlines-hidden)

if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  set(ZKV_INTERPRETER "/lib/ld-linux-aarch64.so.1")
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
  set(ZKV_INTERPRETER "/lib64/ld-linux-x86-64.so.2")
else()
  message(FATAL_ERROR "No program interpreter known for ${CMAKE_SYSTEM_PROCESSOR}")
endif()

add_library(zkv_shared SHARED ${ZKV_PROGRAM_ENTRY})
target_compile_definitions(zkv_shared PRIVATE ZKV_INTERPRETER="${ZKV_INTERPRETER}")
target_compile_options(zkv_shared PRIVATE -fvisibility=hidden)
target_link_libraries(zkv_shared PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,zkv_plugin>")
target_link_options(zkv_shared PRIVATE
  -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/exports.map
  -Wl,-e,libEntry
  -Wl,--no-undefined)
# A plug-in must not depend on the host's C++ runtime, and must load on glibc
# 2.17: the C++ runtime is linked in, --gc-sections drops the parts of it
# nothing calls (std::random_device and its arc4random@GLIBC_2.36 come in
# with the copy-on-write strings of <stdexcept>), and the unwinder's calls
# to newer glibc symbols go to Utility/rbRuntimeFloor.cpp.
set(ZKV_STATIC_RUNTIME_OPTIONS
  -static-libstdc++ -static-libgcc -Wl,--gc-sections
  -Wl,--wrap=pthread_once -Wl,--wrap=__pthread_key_create -Wl,--wrap=_dl_find_object)
if(NOT ZKV_SANITIZE)
  target_link_options(zkv_shared PRIVATE ${ZKV_STATIC_RUNTIME_OPTIONS})
endif()
set_target_properties(zkv_shared PROPERTIES
  PREFIX "lib"
  OUTPUT_NAME "ZKVMacOSX.Linux32"
  SUFFIX ".so.21016"
  NO_SONAME ON
  LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/exports.map
  LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
