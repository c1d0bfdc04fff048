# One library per layer of src/. The link lists given to calcprod_layer are the layer rules.
# All layers share the include root src/, so the rules are also checked on the sources of every
# subfolder of a layer, by a build step (CheckLayer.cmake) that runs before the layer compiles
# and again whenever one of its sources changes: a layer that includes a header of a layer it
# does not depend on, or of a library it does not link, fails the build.

# Headers of outside libraries, and the target a layer must link to include them.
set(CALCPROD_GUARDED_HEADERS "firebird/=firebird_client" "Q=Qt6::Widgets"
    "pugixml.hpp=pugixml::pugixml" "orcus/=PkgConfig::ORCUS" "xlsxwriter=PkgConfig::XLSXWRITER")
set(CALCPROD_LAYER_CHECK ${CMAKE_CURRENT_LIST_DIR}/CheckLayer.cmake)

# The layers whose headers the sources of a target linking `links` may include.
function(calcprod_reachable_layers out links)
  set(reachable "")
  foreach(link ${links})
    get_property(below GLOBAL PROPERTY CALCPROD_REACHABLE_${link})
    list(APPEND reachable ${link} ${below})
  endforeach()
  list(REMOVE_DUPLICATES reachable)
  set(${out} "${reachable}" PARENT_SCOPE)
endfunction()

# Records the rules of the sources below `folder` (relative to the current source folder),
# checked before `target` builds; the checks are added once every rule is known.
function(calcprod_check_folder folder target allowed_layers allowed_targets)
  get_property(deferred GLOBAL PROPERTY CALCPROD_CHECKS_DEFERRED)
  if(NOT deferred)
    set_property(GLOBAL PROPERTY CALCPROD_CHECKS_DEFERRED TRUE)
    cmake_language(DEFER CALL calcprod_add_layer_checks)
  endif()
  set_property(GLOBAL APPEND PROPERTY CALCPROD_CHECKED_FOLDERS ${folder})
  set_property(GLOBAL PROPERTY CALCPROD_CHECK_TARGET_${folder} ${target})
  set_property(GLOBAL PROPERTY CALCPROD_CHECK_LAYERS_${folder} "${allowed_layers}")
  set_property(GLOBAL PROPERTY CALCPROD_CHECK_TARGETS_${folder} "${allowed_targets}")
endfunction()

# A subfolder of a layer that builds a target of its own (the plug-in in plugin/library): its
# sources may include what that target links instead of what the layer links.
function(calcprod_layer_folder folder target)
  get_target_property(links ${target} LINK_LIBRARIES)
  calcprod_reachable_layers(reachable "${links}")
  calcprod_check_folder(${folder} ${target} "${reachable}" "${links}")
endfunction()

# Deferred to the end of the folder that declares the layers, when every subfolder with rules
# of its own is known.
function(calcprod_add_layer_checks)
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*)
  set(layers "")
  foreach(entry ${entries})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${entry})
      list(APPEND layers ${entry})
    endif()
  endforeach()
  get_property(folders GLOBAL PROPERTY CALCPROD_CHECKED_FOLDERS)
  foreach(folder ${folders})
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h
         ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    # A subfolder with rules of its own is checked by them alone.
    foreach(other ${folders})
      string(FIND "${other}" "${folder}/" at)
      if(at EQUAL 0)
        foreach(file ${files})
          string(FIND "${file}" "${CMAKE_CURRENT_SOURCE_DIR}/${other}/" at)
          if(at EQUAL 0)
            list(REMOVE_ITEM files ${file})
          endif()
        endforeach()
      endif()
    endforeach()
    get_property(target GLOBAL PROPERTY CALCPROD_CHECK_TARGET_${folder})
    get_property(allowed_layers GLOBAL PROPERTY CALCPROD_CHECK_LAYERS_${folder})
    get_property(allowed_targets GLOBAL PROPERTY CALCPROD_CHECK_TARGETS_${folder})
    string(MAKE_C_IDENTIFIER ${folder} id)
    set(rules ${CMAKE_CURRENT_BINARY_DIR}/layer_checks/${id}.cmake)
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/layer_checks/${id}.stamp)
    # Rewritten only when they change, so that a configuration alone does not rerun the check.
    file(CONFIGURE OUTPUT ${rules} @ONLY CONTENT
"set(LAYER [==[${folder}]==])
set(FILES [==[${files}]==])
set(LAYERS [==[${layers}]==])
set(ALLOWED_LAYERS [==[${allowed_layers}]==])
set(ALLOWED_TARGETS [==[${allowed_targets}]==])
set(GUARDED_HEADERS [==[${CALCPROD_GUARDED_HEADERS}]==])
")
    add_custom_command(
      OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -DRULES=${rules} -DSTAMP=${stamp} -P ${CALCPROD_LAYER_CHECK}
      DEPENDS ${files} ${rules} ${CALCPROD_LAYER_CHECK}
      COMMENT "Checking the includes of layer ${folder}"
      VERBATIM)
    add_custom_target(${id}_includes DEPENDS ${stamp})
    add_dependencies(${target} ${id}_includes)
  endforeach()
endfunction()

function(calcprod_layer name)
  cmake_parse_arguments(LAYER "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  # The layers reachable through DEPS; earlier layers are declared first.
  calcprod_reachable_layers(reachable "${LAYER_DEPS}")
  set_property(GLOBAL PROPERTY CALCPROD_REACHABLE_${name} "${reachable}")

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
  calcprod_check_folder(${name} ${name} "${name};${reachable}"
                        "${LAYER_DEPS};${LAYER_PRIVATE_DEPS}")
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
