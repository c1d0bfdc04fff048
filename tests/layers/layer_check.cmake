# cmake -DLAYERS_CMAKE=<Layers.cmake> -DWORK=<folder> -DGENERATOR=<name> -DCOMPILER=<c++>
#       -P layer_check.cmake
# Layers base and side, and top over base, with a tool in top/tool that links side as well.
cmake_minimum_required(VERSION 3.25)

set(src ${WORK}/src)
file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)
project(layers CXX)
include(${LAYERS_CMAKE})
add_subdirectory(src)
")
file(WRITE ${src}/CMakeLists.txt "calcprod_layer(base)
calcprod_layer(side)
calcprod_layer(top DEPS base)
add_executable(tool top/tool/tool.cpp)
target_link_libraries(tool PRIVATE top side)
calcprod_layer_folder(top/tool tool)
")
file(WRITE ${src}/base/base.h "#pragma once\nint Base();\n")
file(WRITE ${src}/base/base.cpp "#include \"base/base.h\"\nint Base() { return 1; }\n")
file(WRITE ${src}/base/deep/inner.h "#pragma once\n")
file(WRITE ${src}/side/side.h "#pragma once\nint Side();\n")
file(WRITE ${src}/side/side.cpp "#include \"side/side.h\"\nint Side() { return 2; }\n")
file(WRITE ${src}/top/top.h "#pragma once\n")
file(WRITE ${src}/top/top.cpp "#include \"top/top.h\"\n#include \"base/base.h\"\nint Top() { return Base(); }\n")
# The tool may include what it links, which its layer may not.
file(WRITE ${src}/top/tool/tool.cpp "#include \"side/side.h\"\n#include \"top/top.h\"\nint main() { return Side() - 2; }\n")

execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK} -B ${WORK}/build -G ${GENERATOR}
                        -DCMAKE_CXX_COMPILER=${COMPILER}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the project does not configure:\n${output}")
endif()

# Each step writes a file (or removes it, without content) and builds again; the build fails
# with the broken rule, or succeeds when the expected text is empty.
set(steps
    "top/top.h|#include \"side/side.h\"|top/top.h: layer 'top' may not include side/side.h"
    "top/top.h|#pragma once|"
    "base/deep/inner.h|#include \"top/top.h\"|base/deep/inner.h: layer 'base' may not include top/top.h"
    "base/deep/inner.h|#pragma once|"
    "top/extra/more.h|#include <QWidget>|top/extra/more.h: layer 'top' does not link Qt6::Widgets (QWidget)"
    "top/extra/more.h||")
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/build RESULT_VARIABLE status
                OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the first build fails:\n${output}")
endif()
foreach(step ${steps})
  string(REPLACE "|" ";" step "${step}")
  list(GET step 0 file)
  list(GET step 1 content)
  list(GET step 2 expected)
  if(content STREQUAL "")
    file(REMOVE ${src}/${file})
  else()
    file(WRITE ${src}/${file} "${content}\n")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/build RESULT_VARIABLE status
                  OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(expected STREQUAL "")
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${file} mended, the build still fails:\n${output}")
    endif()
  else()
    string(FIND "${output}" "${src}/${expected}" at)
    if(status EQUAL 0 OR at EQUAL -1)
      message(FATAL_ERROR "${file} broken, the build does not fail with '${expected}':\n${output}")
    endif()
  endif()
endforeach()
