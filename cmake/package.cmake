# Assembles the installable plug-in, a zip archive with the stripped library
# of each Linux architecture where the IDE looks for it and the IDE help page,
# keeps each library's debug information beside it, then checks the result:
#  - the archive lists exactly those entries, in a fixed order, with fixed
#    times and modes, so that two runs on one commit give the same bytes;
#  - each library exports its four entries, starts as a program
#    (tests/artifact/check-artifact.sh) and needs nothing newer than glibc 2.17 (check-glibc-floor.sh),
#    has no symbol table or debug section left, and names its debug file
#    (.gnu_debuglink and the same build id), which turns the address of
#    REALPluginMain into its name and source line;
#  - the help page (the registration with the part's descriptions and the
#    host versions of each entry) is valid, self-contained and names every
#    registration (HelpPage.cmake);
#  - each library loads from the archive and starts in the stand-in host (the
#    arm64 one under the emulator of the aarch64 tree, from its emulator.txt;
#    -DEMULATOR='a|b|c' overrides it).
#   cmake -DNATIVE_TREE=build/native -DARM64_TREE=build/aarch64 -DOUTPUT=build/MacOSX.xojo_plugin
#         -DDEBUG_DIR=build/debug [-DSOURCE_DATE_EPOCH=seconds] -P cmake/package.cmake
cmake_policy(SET CMP0007 NEW)
include(${CMAKE_CURRENT_LIST_DIR}/HelpPage.cmake)
foreach(required NATIVE_TREE ARM64_TREE OUTPUT DEBUG_DIR)
  if(NOT DEFINED ${required} OR "${${required}}" STREQUAL "")
    message(FATAL_ERROR "package.cmake needs -D${required}=... (before -P)")
  endif()
endforeach()
set(library libZKVMacOSX.Linux32.so.21016)
# folder in the package = build tree = architecture (the debug folder's name) = loader
set(slots "Linux arm64=${ARM64_TREE}=aarch64=/lib/ld-linux-aarch64.so.1"
  "Linux x86-64=${NATIVE_TREE}=x86_64=/lib64/ld-linux-x86-64.so.2")
get_filename_component(output "${OUTPUT}" ABSOLUTE)
get_filename_component(work "${output}.d" ABSOLUTE)
get_filename_component(debug_dir "${DEBUG_DIR}" ABSOLUTE)
if(NOT DEFINED EMULATOR)
  if(NOT EXISTS "${ARM64_TREE}/emulator.txt")
    message(FATAL_ERROR "no ${ARM64_TREE}/emulator.txt: configure that tree first")
  endif()
  file(READ "${ARM64_TREE}/emulator.txt" EMULATOR)
endif()
string(REPLACE "|" ";" emulator "${EMULATOR}")
if(NOT DEFINED SOURCE_DATE_EPOCH OR SOURCE_DATE_EPOCH STREQUAL "")
  set(SOURCE_DATE_EPOCH 0)
endif()
# Zip stores local times: the same in every time zone only in UTC.
set(ENV{TZ} UTC)
set(stage "${work}/stage")

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${out}${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

function(build_id file out)
  run("readelf -n ${file}" readelf -n -W "${file}")
  string(REGEX MATCH "Build ID: ([0-9a-f]+)" match "${run_output}")
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

# The stripped library into the stage, its debug information into the
# debug folder, linked both ways; then checked.
function(strip_library tree arch destination)
  load_cache("${tree}" READ_WITH_PREFIX tree_ CMAKE_OBJCOPY CMAKE_ADDR2LINE)
  set(debug_file "${debug_dir}/${arch}/${library}.debug")
  file(MAKE_DIRECTORY "${debug_dir}/${arch}" "${destination}")
  run("saving the debug information" ${tree_CMAKE_OBJCOPY} --only-keep-debug "${tree}/${library}" "${debug_file}")
  run("stripping" ${tree_CMAKE_OBJCOPY} --strip-all "--add-gnu-debuglink=${debug_file}"
    "${tree}/${library}" "${destination}/${library}")
  run("readelf -S" readelf -S -W "${destination}/${library}")
  set(sections "${run_output}")
  if(sections MATCHES "\\.debug_|\\.symtab|\\.strtab" OR NOT sections MATCHES "\\.gnu_debuglink")
    message(FATAL_ERROR "${arch}: the packaged library is not stripped with a debug link:\n${sections}")
  endif()
  build_id("${destination}/${library}" shipped)
  build_id("${debug_file}" kept)
  run("readelf -S" readelf -S -W "${debug_file}")
  if(shipped STREQUAL "" OR NOT shipped STREQUAL kept OR NOT run_output MATCHES "\\.debug_info")
    message(FATAL_ERROR "${arch}: ${debug_file} (build id '${kept}') is not the debug information of the "
      "packaged library (build id '${shipped}')")
  endif()
  run("readelf --dyn-syms" readelf --dyn-syms -W "${destination}/${library}")
  string(REGEX MATCH " ([0-9a-f]+) +[0-9]+ FUNC +GLOBAL +DEFAULT +[0-9]+ REALPluginMain" match "${run_output}")
  set(address "0x${CMAKE_MATCH_1}")
  run("addr2line" ${tree_CMAKE_ADDR2LINE} -f -e "${debug_file}" ${address})
  if(NOT run_output MATCHES "^REALPluginMain\n[^\n]*/PluginMain\\.cpp:[0-9]+")
    message(FATAL_ERROR "${arch}: ${debug_file} does not resolve REALPluginMain (${address}):\n${run_output}")
  endif()
  file(SIZE "${tree}/${library}" before)
  file(SIZE "${destination}/${library}" after)
  message(STATUS "${arch}: ${before} bytes built, ${after} bytes packaged; debug information in ${debug_file}")
endfunction()

file(REMOVE_RECURSE "${work}")
file(REMOVE "${output}")
set(entries "MacOSX/" "MacOSX/Build Resources/")
foreach(slot ${slots})
  string(REPLACE "=" ";" parts "${slot}")
  list(GET parts 0 folder)
  list(GET parts 1 tree)
  list(GET parts 2 arch)
  if(NOT EXISTS "${tree}/${library}")
    message(FATAL_ERROR "no ${tree}/${library}: build that tree first")
  endif()
  strip_library("${tree}" ${arch} "${stage}/MacOSX/Build Resources/${folder}")
  list(APPEND entries "MacOSX/Build Resources/${folder}/" "MacOSX/Build Resources/${folder}/${library}")
  list(APPEND shipped "${stage}/MacOSX/Build Resources/${folder}/${library}")
endforeach()
run("the glibc floor check" bash ${CMAKE_CURRENT_LIST_DIR}/check-glibc-floor.sh ${shipped})
message(STATUS "${run_output}")

# The help page, from the registration of the packaged x86-64 library at
# the default host version and every gate, with the part's descriptions.
set(help "${stage}/MacOSX/IDE Resources/Help")
file(MAKE_DIRECTORY "${help}")
set(native_library "${stage}/MacOSX/Build Resources/Linux x86-64/${library}")
zkv_write_help_page("${NATIVE_TREE}/plugin-host" "" "${native_library}"
  "${CMAKE_CURRENT_LIST_DIR}/../Plugins/MacOSX/Descriptions.json" "${help}/index.html" "${work}/help")
run("plugin-host --json" "${NATIVE_TREE}/plugin-host" --json "${native_library}")
zkv_check_help_page("${help}/index.html" "${run_output}")
list(APPEND entries "MacOSX/IDE Resources/" "MacOSX/IDE Resources/Help/" "MacOSX/IDE Resources/Help/index.html")

# Fixed modes and times; zip -X stores neither owners nor the other times.
foreach(entry ${entries})
  if(entry MATCHES "/$" OR entry MATCHES "${library}$")
    file(CHMOD "${stage}/${entry}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
      WORLD_READ WORLD_EXECUTE)
  else()
    file(CHMOD "${stage}/${entry}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
  run("touch" touch -h -d "@${SOURCE_DATE_EPOCH}" "${stage}/${entry}")
endforeach()
execute_process(COMMAND zip -X -q "${output}" ${entries} WORKING_DIRECTORY "${stage}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "could not write ${output} (zip: ${status})")
endif()

run("listing ${output}" unzip -Z1 "${output}")
string(REGEX REPLACE "\n$" "" listing "${run_output}")
string(REPLACE "\n" ";" listing "${listing}")
if(NOT listing STREQUAL entries)
  message(FATAL_ERROR "${output} holds:\n  ${listing}\nexpected:\n  ${entries}")
endif()

file(MAKE_DIRECTORY "${work}/unpacked")
run("unpacking ${output}" unzip -q "${output}" -d "${work}/unpacked")
foreach(slot ${slots})
  string(REPLACE "=" ";" parts "${slot}")
  list(GET parts 0 folder)
  list(GET parts 1 tree)
  list(GET parts 3 loader)
  set(emulate)
  if(folder STREQUAL "Linux arm64")
    set(emulate ${emulator})
  endif()
  set(unpacked "${work}/unpacked/MacOSX/Build Resources/${folder}/${library}")
  run("${folder}: the artifact check" bash ${CMAKE_CURRENT_LIST_DIR}/../tests/artifact/check-artifact.sh
    "${unpacked}" ${loader} 1 ${emulate})
  execute_process(
    COMMAND ${emulate} "${tree}/plugin-host" --json "${unpacked}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${folder}: the library from the archive did not start (${status}):\n${out}${err}")
  endif()
  string(JSON registered LENGTH "${out}" registered)
  string(JSON record GET "${out}" recordVersion)
  if(NOT record EQUAL 13 OR registered LESS 9)
    message(FATAL_ERROR "${folder}: unexpected start-up from the archive:\n${out}")
  endif()
  message(STATUS "${folder}: exports, entry and banner checked; loaded from the archive, ${registered} registrations")
endforeach()
file(REMOVE_RECURSE "${work}")
file(SHA256 "${output}" checksum)
message(STATUS "wrote ${output} (sha256 ${checksum})")
