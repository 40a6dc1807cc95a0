# REALarrayHandles.h on an SDK that declares the typed array handles and
# AsObject itself (NewerSdkArrays.h): with ZKV_SDK_DECLARES_TYPED_ARRAYS, as
# ZKV_HOST_SDK_TYPED_ARRAYS defines it, the library's rbArray.h compiles on
# top of it; without, the two declarations of AsObject collide.
# -DCOMPILER -DSOURCE_DIR -DWORK
file(MAKE_DIRECTORY ${WORK})
set(source ${WORK}/on-newer-sdk.cpp)
file(WRITE ${source} "#include \"${CMAKE_CURRENT_LIST_DIR}/NewerSdkArrays.h\"\n#include \"rbArray.h\"\n"
  "static_assert(sizeof(REALarrayDateTime) == sizeof(REALarray));\n")
set(flags -std=c++20 -fsyntax-only -I${SOURCE_DIR}/SDK/Includes -I${SOURCE_DIR}/SDK/Project -I${SOURCE_DIR}/Utility)
execute_process(COMMAND ${COMPILER} ${flags} -DZKV_SDK_DECLARES_TYPED_ARRAYS ${source}
  RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "with ZKV_SDK_DECLARES_TYPED_ARRAYS rbArray.h does not compile on the SDK's handles:\n${err}")
endif()
execute_process(COMMAND ${COMPILER} ${flags} ${source} RESULT_VARIABLE status ERROR_VARIABLE err)
if(status EQUAL 0 OR NOT err MATCHES "redefinition of [^\n]*AsObject")
  message(FATAL_ERROR "without ZKV_SDK_DECLARES_TYPED_ARRAYS the project's declarations were not the ones left out:\n${err}")
endif()
message(STATUS "the typed array handles: the SDK's kept with the option, the project's collide without")
