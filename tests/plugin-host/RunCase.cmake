# One plugin-host case (see CMakeLists.txt): ARGS, STATUS, EXPECT and ERROR
# '|'-separated; EMULATOR '|'-separated when set.
string(REPLACE "|" ";" emulator "${EMULATOR}")
string(REPLACE "|" ";" args "${ARGS}")
string(REPLACE "|" ";" expect "${EXPECT}")
execute_process(
  COMMAND ${emulator} ${PLUGIN_HOST} ${args}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
set(context "plugin-host ${ARGS}\nstdout:\n${out}\nstderr:\n${err}")
if(NOT status STREQUAL "${STATUS}")
  message(FATAL_ERROR "expected exit status ${STATUS}, got '${status}'\n${context}")
endif()
if(ERROR)
  if(NOT err MATCHES "^plugin-host: [^\n]+\n$" OR NOT out STREQUAL "")
    message(FATAL_ERROR "expected one line on standard error and nothing on standard output\n${context}")
  endif()
  return()
endif()
foreach(text IN LISTS expect)
  string(FIND "${out}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing '${text}'\n${context}")
  endif()
endforeach()
if(LAST)
  string(REGEX REPLACE "\n$" "" trimmed "${out}")
  string(REGEX REPLACE "^.*\n" "" last "${trimmed}")
  if(NOT last MATCHES "${LAST}")
    message(FATAL_ERROR "last line '${last}' does not match '${LAST}'\n${context}")
  endif()
endif()
