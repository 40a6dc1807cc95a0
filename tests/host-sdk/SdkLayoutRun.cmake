# Builds the library with ZKV_HOST_SDK_DIR pointing at a folder laid out as
# the host's SDK lays it out (Includes/REALplugin.h and rb_plugin.h copied
# from SDK/Includes, GlueCode/PluginMain.cpp from PluginMain.cpp.in), made
# afresh in WORK, and checks that the library registers what the project's
# build registers (the golden dumps) at every golden host version.
#
# With GLUE=ON the SDK's glue replaces SDK/GlueCode: its start-up announces
# kCurrentREALControlVersion (15) instead of the negotiated record version,
# while the records keep the negotiated one; the stand-in host reports the
# announcement and each record that differs from it, and nothing else. The
# registrations themselves must be the same.
#
# -DSOURCE_DIR -DWORK -DGLUE -DPLUGIN_HOST -DEMULATOR ('|'-separated)
# -DGOLDEN_DIR -DVERSIONS ('|'-separated) -DGENERATOR -DMAKE_PROGRAM
# -DTOOLCHAIN -DBUILD_TYPE -DSANITIZE -DJOBS
string(REPLACE "|" ";" emulator "${EMULATOR}")
string(REPLACE "|" ";" versions "${VERSIONS}")

set(sdk ${WORK}/sdk)
file(REMOVE_RECURSE ${sdk})
file(MAKE_DIRECTORY ${sdk}/Includes ${sdk}/GlueCode)
file(COPY ${SOURCE_DIR}/SDK/Includes/REALplugin.h ${SOURCE_DIR}/SDK/Includes/rb_plugin.h DESTINATION ${sdk}/Includes)
set(ZKV_SOURCE_DIR ${SOURCE_DIR})
configure_file(${CMAKE_CURRENT_LIST_DIR}/PluginMain.cpp.in ${sdk}/GlueCode/PluginMain.cpp @ONLY)

set(build ${WORK}/build)
set(options -G "${GENERATOR}" -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM} -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
  -DZKV_HOST_SDK_DIR=${sdk} -DZKV_HOST_SDK_GLUE=${GLUE} -DZKV_TESTS=OFF -DZKV_SANITIZE=${SANITIZE})
if(TOOLCHAIN)
  list(APPEND options -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} ${options}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "configuring against ${sdk} failed:\n${out}${err}")
endif()
file(READ ${build}/CMakeCache.txt cache)
if(NOT cache MATCHES "ZKV_HOST_SDK_DIR:PATH=${sdk}")
  message(FATAL_ERROR "the tree was not configured with ZKV_HOST_SDK_DIR=${sdk}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} --target zkv_shared -j ${JOBS}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "building against ${sdk} failed:\n${out}${err}")
endif()

# Every source of the library's layers compiled against the folder's
# headers, not SDK/'s (the stand-in host, configured too, keeps SDK/'s;
# the codec sees neither).
file(READ ${build}/compile_commands.json commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
set(library_sources 0)
set(glue_compiled OFF)
foreach(i RANGE ${last})
  string(JSON source GET "${commands}" ${i} file)
  string(JSON command GET "${commands}" ${i} command)
  if(source STREQUAL "${sdk}/GlueCode/PluginMain.cpp")
    set(glue_compiled ON)
  elseif(NOT source MATCHES "^${SOURCE_DIR}/(Utility|Plugins|SDK)/" OR source MATCHES "/Utility/rbUnicode")
    continue()  # the codec sees no host at all
  endif()
  math(EXPR library_sources "${library_sources} + 1")
  string(FIND "${command}" "-I${sdk}/Includes" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${source} is not compiled against ${sdk}/Includes:\n${command}")
  endif()
  string(FIND "${command}" "-I${SOURCE_DIR}/SDK/Includes" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${source} still sees SDK/Includes:\n${command}")
  endif()
endforeach()
if(library_sources LESS 40)
  message(FATAL_ERROR "only ${library_sources} sources of the library in the compile commands")
endif()
if(NOT glue_compiled STREQUAL GLUE)
  message(FATAL_ERROR "ZKV_HOST_SDK_GLUE=${GLUE}, but the SDK's glue compiled: ${glue_compiled}")
endif()

set(plugin_name libZKVMacOSX.Linux32.so.21016)
foreach(version ${versions})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=ZKVDEBUG ${emulator} ${PLUGIN_HOST} --json --host-version ${version}
      ${plugin_name}
    WORKING_DIRECTORY ${build}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(READ ${GOLDEN_DIR}/host-${version}.json expected)
  if(GLUE)
    # The SDK's start-up: the fixed announcement, which the host accepts and
    # notes beside the version this host would call for; the records keep the
    # negotiated version.
    string(JSON golden_version GET "${expected}" recordVersion)
    string(JSON announced GET "${out}" recordVersion)
    string(JSON violations LENGTH "${out}" violations)
    string(JSON notes LENGTH "${out}" notes)
    if(NOT status EQUAL 0 OR NOT announced EQUAL 15 OR NOT violations EQUAL 0 OR NOT notes EQUAL 1)
      message(FATAL_ERROR "host ${version}: the SDK's start-up was not what it is (status ${status}, "
        "announced ${announced}, ${violations} violations, ${notes} notes):\n${out}${err}")
    endif()
    string(JSON note GET "${out}" notes 0)
    if(NOT note MATCHES "^RegisterPluginVersion was given 15; a host of [0-9.]+ would call for ${golden_version}[.]$")
      message(FATAL_ERROR "host ${version}: a note other than the start-up's: ${note}")
    endif()
    string(JSON out SET "${out}" recordVersion ${golden_version})
    string(JSON out REMOVE "${out}" notes)
    string(JSON expected SET "${expected}" recordVersion ${golden_version})
  elseif(NOT status EQUAL 0)
    message(FATAL_ERROR "host ${version}: plugin-host exited with '${status}'\n${out}${err}")
  endif()
  if(NOT out STREQUAL expected)
    string(MAKE_C_IDENTIFIER "${version}" tag)
    file(WRITE ${WORK}/actual-${tag}.json "${out}")
    file(WRITE ${WORK}/expected-${tag}.json "${expected}")
    execute_process(COMMAND diff -u ${WORK}/expected-${tag}.json ${WORK}/actual-${tag}.json OUTPUT_VARIABLE difference)
    message(FATAL_ERROR "host ${version}: the library built against ${sdk} registers otherwise:\n${difference}")
  endif()
  message(STATUS "host ${version}: the same registrations")
endforeach()
