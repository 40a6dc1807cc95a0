# Runs plugin-host --json --host-version V on PLUGIN (under EMULATOR,
# '|'-separated, when set) for each V of VERSIONS (default: every golden
# version) and compares the document with GOLDEN_DIR/host-V.json; with
# UPDATE=ON writes the file instead. A difference fails and is printed.
string(REPLACE "|" ";" emulator "${EMULATOR}")
if(NOT VERSIONS)
  set(VERSIONS 0.0 2012.0 2013.0 2019.01 2019.02 2020.01 2020.02 2021.02 2021.03 2999.99 3000.0)
endif()
get_filename_component(plugin_dir "${PLUGIN}" DIRECTORY)
get_filename_component(plugin_name "${PLUGIN}" NAME)
get_filename_component(plugin_host "${PLUGIN_HOST}" ABSOLUTE)

foreach(version ${VERSIONS})
  set(golden "${GOLDEN_DIR}/host-${version}.json")
  # A normal start-up logs nothing: ZKVDEBUG must not switch the traces on.
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=ZKVDEBUG ${emulator} ${plugin_host} --json --host-version ${version}
      ${plugin_name}
    WORKING_DIRECTORY "${plugin_dir}"
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "host ${version}: plugin-host exited with '${status}'\nstdout: ${out}\nstderr: ${err}")
  endif()
  string(JSON log_lines LENGTH "${out}" log)
  if(NOT log_lines EQUAL 0)
    string(JSON log GET "${out}" log)
    message(FATAL_ERROR "host ${version}: the start-up logged ${log_lines} lines: ${log}")
  endif()
  if(UPDATE)
    file(WRITE "${golden}" "${out}")
    message(STATUS "wrote ${golden}")
    continue()
  endif()
  if(NOT EXISTS "${golden}")
    message(FATAL_ERROR "host ${version}: no golden dump ${golden}")
  endif()
  file(READ "${golden}" expected)
  if(NOT out STREQUAL expected)
    string(MAKE_C_IDENTIFIER "${version}" tag)
    set(actual "${CMAKE_CURRENT_BINARY_DIR}/golden-actual-${tag}.json")
    if(NOT CMAKE_CURRENT_BINARY_DIR)
      set(actual "${plugin_dir}/golden-actual-${tag}.json")
    endif()
    file(WRITE "${actual}" "${out}")
    execute_process(COMMAND diff -u "${golden}" "${actual}" OUTPUT_VARIABLE difference ERROR_VARIABLE difference)
    message(FATAL_ERROR "host ${version}: the registrations differ from ${golden}:\n${difference}")
  endif()
endforeach()
