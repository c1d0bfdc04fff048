# One library per layer of src/. The link lists given to calcprod_layer are the layer rules.
# All layers share the include root src/, so the rules are also checked on the sources: a
# layer that includes a header of a layer it does not depend on, or of a library it does not
# link, stops the configuration.

# Headers of outside libraries, and the target a layer must link to include them.
set(CALCPROD_GUARDED_HEADERS "firebird/=firebird_client" "ini.h=inih" "Q=Qt6::Widgets"
    "pugixml.hpp=pugixml::pugixml")

function(calcprod_check_includes name allowed_layers allowed_targets)
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*)
  set(layers "")
  foreach(entry ${entries})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${entry})
      list(APPEND layers ${entry})
    endif()
  endforeach()
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" header
                           "${line}")
      string(REGEX MATCH "^[^/]+" top "${header}")
      if(top IN_LIST layers AND NOT top STREQUAL name AND NOT top IN_LIST allowed_layers)
        message(FATAL_ERROR "${file}: layer '${name}' may not include ${header}")
      endif()
      foreach(guard ${CALCPROD_GUARDED_HEADERS})
        string(REPLACE "=" ";" guard "${guard}")
        list(GET guard 0 prefix)
        list(GET guard 1 target)
        string(FIND "${header}" "${prefix}" at)
        if(at EQUAL 0 AND NOT target IN_LIST allowed_targets)
          message(FATAL_ERROR "${file}: layer '${name}' does not link ${target} (${header})")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()

function(calcprod_layer name)
  cmake_parse_arguments(LAYER "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  # The layers reachable through DEPS; earlier layers are declared first.
  set(reachable "")
  foreach(dep ${LAYER_DEPS})
    get_property(below GLOBAL PROPERTY CALCPROD_REACHABLE_${dep})
    list(APPEND reachable ${dep} ${below})
  endforeach()
  list(REMOVE_DUPLICATES reachable)
  set_property(GLOBAL PROPERTY CALCPROD_REACHABLE_${name} "${reachable}")
  calcprod_check_includes(${name} "${reachable}" "${LAYER_DEPS};${LAYER_PRIVATE_DEPS}")

  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${LAYER_DEPS} PRIVATE ${LAYER_PRIVATE_DEPS})
  else()
    # A layer whose behaviour has not landed yet still declares its dependencies.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${LAYER_DEPS})
  endif()
  add_library(calcprod::${name} ALIAS ${name})
endfunction()

# Adds every folder below the current one that has a CMakeLists.txt, so that a new suite or
# benchmark needs no edit here.
function(calcprod_add_subdirectories)
  file(GLOB dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(dir ${dirs})
    if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
