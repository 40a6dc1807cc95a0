# Assembles the installable plug-in, a zip archive with the library of each
# Linux architecture where the IDE looks for it, then checks the archive: it
# lists exactly those two files, and each library loads from it and starts in
# the stand-in host (the arm64 one under the emulator the aarch64 tree runs
# its tests with, from its emulator.txt; -DEMULATOR='a|b|c' overrides it).
#   cmake -DNATIVE_TREE=build/native -DARM64_TREE=build/aarch64 -DOUTPUT=build/MacOSX.xojo_plugin
#         -P cmake/package.cmake
cmake_policy(SET CMP0007 NEW)
set(library libZKVMacOSX.Linux32.so.21016)
set(slots "Linux x86-64=${NATIVE_TREE}" "Linux arm64=${ARM64_TREE}")
get_filename_component(output "${OUTPUT}" ABSOLUTE)
get_filename_component(work "${output}.d" ABSOLUTE)
if(NOT DEFINED EMULATOR)
  if(NOT EXISTS "${ARM64_TREE}/emulator.txt")
    message(FATAL_ERROR "no ${ARM64_TREE}/emulator.txt: configure that tree first")
  endif()
  file(READ "${ARM64_TREE}/emulator.txt" EMULATOR)
endif()
string(REPLACE "|" ";" emulator "${EMULATOR}")

file(REMOVE_RECURSE "${work}")
file(REMOVE "${output}")
set(expected)
foreach(slot ${slots})
  string(REPLACE "=" ";" pair "${slot}")
  list(GET pair 0 folder)
  list(GET pair 1 tree)
  if(NOT EXISTS "${tree}/${library}")
    message(FATAL_ERROR "no ${tree}/${library}: build that tree first")
  endif()
  file(COPY "${tree}/${library}" DESTINATION "${work}/stage/MacOSX/Build Resources/${folder}")
  list(APPEND expected "MacOSX/Build Resources/${folder}/${library}")
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf "${output}" --format=zip MacOSX
  WORKING_DIRECTORY "${work}/stage" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "could not write ${output}")
endif()

# The archive's files, directories left out.
execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf "${output}" OUTPUT_VARIABLE listing RESULT_VARIABLE status)
string(REPLACE "\n" ";" listing "${listing}")
list(FILTER listing EXCLUDE REGEX "(^$|/$)")
list(SORT listing)
list(SORT expected)
if(NOT status EQUAL 0 OR NOT listing STREQUAL expected)
  message(FATAL_ERROR "${output} holds:\n  ${listing}\nexpected:\n  ${expected}")
endif()

file(MAKE_DIRECTORY "${work}/unpacked")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${output}" WORKING_DIRECTORY "${work}/unpacked")
foreach(slot ${slots})
  string(REPLACE "=" ";" pair "${slot}")
  list(GET pair 0 folder)
  list(GET pair 1 tree)
  set(run)
  if(folder STREQUAL "Linux arm64")
    set(run ${emulator})
  endif()
  execute_process(
    COMMAND ${run} "${tree}/plugin-host" --json "${work}/unpacked/MacOSX/Build Resources/${folder}/${library}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${folder}: the library from the archive did not start (${status}):\n${out}${err}")
  endif()
  string(JSON registered LENGTH "${out}" registered)
  string(JSON record GET "${out}" recordVersion)
  if(NOT record EQUAL 13 OR registered LESS 9)
    message(FATAL_ERROR "${folder}: unexpected start-up from the archive:\n${out}")
  endif()
  message(STATUS "${folder}: loaded from the archive, ${registered} registrations")
endforeach()
file(REMOVE_RECURSE "${work}")
message(STATUS "wrote ${output}")
