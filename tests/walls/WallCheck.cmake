# One wall: a file including FORBIDDEN must fail to compile because the
# header is not found; a file including ALLOWED must compile. INCLUDES is
# the layer's include folders joined with '|'.
string(REPLACE "|" ";" includes "${INCLUDES}")
set(flags -std=c++20 -fsyntax-only)
foreach(dir ${includes})
  list(APPEND flags "-I${dir}")
endforeach()
file(MAKE_DIRECTORY ${WORK})

function(compile header out_result out_text)
  set(source ${WORK}/include_${header}.cpp)
  file(WRITE ${source} "#include \"${header}\"\n")
  execute_process(COMMAND ${COMPILER} ${flags} ${source}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_text} "${out}${err}" PARENT_SCOPE)
endfunction()

compile(${ALLOWED} result text)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the layer's own include of ${ALLOWED} does not compile:\n${text}")
endif()
compile(${FORBIDDEN} result text)
if(result EQUAL 0)
  message(FATAL_ERROR "#include \"${FORBIDDEN}\" compiles in this layer: the wall is down")
endif()
string(FIND "${text}" "${FORBIDDEN}: No such file or directory" at)
if(at EQUAL -1)
  message(FATAL_ERROR "#include \"${FORBIDDEN}\" failed for another reason than the wall:\n${text}")
endif()
message(STATUS "#include \"${FORBIDDEN}\" refused: ${FORBIDDEN} is not in this layer's sight")
