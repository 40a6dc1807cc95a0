# The library, one target per layer, each seeing only the folders the layer
# below it offers (SDK/, Utility/ and Plugins/MacOSX/ list their sources):
#   zkv_contract  the host contract, headers only (zkv_host_sdk: the ones the
#                 library is compiled against, the SDK's with ZKV_HOST_SDK_DIR)
#   zkv_glue      REALPluginMain, the entry table, the forwarders (contract)
#   zkv_unicode   the codec (no host)
#   zkv_support   the support library (contract; links the glue and the codec)
#   zkv_part      this part (support library, contract)
# tests/walls proves each wall with an include that must not compile.
add_subdirectory(${PROJECT_SOURCE_DIR}/SDK ${PROJECT_BINARY_DIR}/SDK)
add_subdirectory(${PROJECT_SOURCE_DIR}/Utility ${PROJECT_BINARY_DIR}/Utility)
add_subdirectory(${PROJECT_SOURCE_DIR}/Plugins/MacOSX ${PROJECT_BINARY_DIR}/Plugins/MacOSX)

# The whole library for a static link (tests, fuzz targets, benchmarks). The
# glue calls the part's PluginEntry, so the archives are searched as a group.
add_library(zkv_library INTERFACE)
target_link_libraries(zkv_library INTERFACE "$<LINK_GROUP:RESCAN,zkv_part,zkv_support,zkv_glue,zkv_unicode>")
target_include_directories(zkv_library INTERFACE
  ${PROJECT_SOURCE_DIR}/SDK/Includes ${PROJECT_SOURCE_DIR}/SDK/Project ${PROJECT_SOURCE_DIR}/Utility
  ${PROJECT_SOURCE_DIR}/Plugins/MacOSX)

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
target_link_libraries(zkv_shared PRIVATE zkv_host_sdk
  "$<LINK_LIBRARY:WHOLE_ARCHIVE,zkv_part,zkv_support,zkv_glue,zkv_unicode>")
# Every object of every layer, also where a layer names the one below it.
set_target_properties(zkv_shared PROPERTIES
  LINK_LIBRARY_OVERRIDE "WHOLE_ARCHIVE,zkv_part,zkv_support,zkv_glue,zkv_unicode")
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
