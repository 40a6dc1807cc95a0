# The part's descriptions against what the built library registers at every
# gate: cmake -DPLUGIN_HOST=... -DPLUGIN=... -DCHECK=... -DDESCRIPTIONS=...
#   [-DEMULATOR='a|b'] -DWORK=dir -P CheckDescriptions.cmake
string(REPLACE "|" ";" emulator "${EMULATOR}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND ${emulator} "${PLUGIN_HOST}" --json --versions gates "${PLUGIN}"
  OUTPUT_FILE "${WORK}/matrix.json" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "plugin-host --json --versions gates failed (${status})")
endif()
execute_process(COMMAND ${emulator} "${CHECK}" "${DESCRIPTIONS}" "${WORK}/matrix.json" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${DESCRIPTIONS} does not match the registration (above); see docs/contributing.md")
endif()
