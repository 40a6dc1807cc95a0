# Runs plugin-host on PLUGIN (under EMULATOR, '|'-separated, when set) and
# checks the outcome EXPECT:
#   bad  - exit status 2 and exactly one line on standard error, nothing on standard output
#   json - exit status 0 and a JSON document with the negotiated record version
#   text - exit status 0 and the sections of the readable report
string(REPLACE "|" ";" emulator "${EMULATOR}")
set(args)
if(EXPECT STREQUAL "json")
  set(args --json)
endif()
execute_process(
  COMMAND ${emulator} ${PLUGIN_HOST} ${args} ${PLUGIN}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)

if(EXPECT STREQUAL "bad")
  if(NOT status EQUAL 2)
    message(FATAL_ERROR "expected exit status 2, got '${status}'\nstdout: ${out}\nstderr: ${err}")
  endif()
  string(REGEX MATCHALL "\n" newlines "${err}")
  list(LENGTH newlines count)
  if(NOT count EQUAL 1 OR NOT err MATCHES "^plugin-host: [^\n]+\n$")
    message(FATAL_ERROR "expected one line on standard error, got:\n${err}")
  endif()
  if(NOT out STREQUAL "")
    message(FATAL_ERROR "expected nothing on standard output, got:\n${out}")
  endif()
  return()
endif()

if(NOT status EQUAL 0)
  message(FATAL_ERROR "expected exit status 0, got '${status}'\nstdout: ${out}\nstderr: ${err}")
endif()

if(EXPECT STREQUAL "json")
  string(JSON record ERROR_VARIABLE problem GET "${out}" recordVersion)
  if(problem)
    message(FATAL_ERROR "output is not the expected JSON document (${problem}):\n${out}")
  endif()
  if(NOT record EQUAL 13)
    message(FATAL_ERROR "host 2023.05 should negotiate record version 13, got ${record}")
  endif()
  string(JSON kind TYPE "${out}" registered)
  string(JSON violations LENGTH "${out}" violations)
  string(JSON log TYPE "${out}" log)
  if(NOT kind STREQUAL "ARRAY" OR NOT log STREQUAL "ARRAY" OR NOT violations EQUAL 0)
    message(FATAL_ERROR "unexpected document:\n${out}")
  endif()
else()
  foreach(section "Record version: 13" "Start-up log (" "Registered API (" "Host violations (0)")
    string(FIND "${out}" "${section}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "missing '${section}' in:\n${out}")
    endif()
  endforeach()
endif()
