# Checks the includes of one layer's sources against its rules and touches STAMP when they hold.
# Run as a build step by the layers of Layers.cmake:
#   cmake -DRULES=<file> -DSTAMP=<file> -P CheckLayer.cmake
# RULES sets LAYER (its name in the messages), FILES (its sources), LAYERS (the top folders of
# the include root), ALLOWED_LAYERS (those it may include, its own among them), ALLOWED_TARGETS
# (the targets it links) and GUARDED_HEADERS (PREFIX=TARGET: a header whose path starts with
# PREFIX needs TARGET).

cmake_minimum_required(VERSION 3.25)
include(${RULES})

set(broken FALSE)
foreach(file ${FILES})
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" header
                         "${line}")
    string(REGEX MATCH "^[^/]+" top "${header}")
    if(top IN_LIST LAYERS AND NOT top IN_LIST ALLOWED_LAYERS)
      # One plain line each, so that every broken rule shows, none wrapped.
      message(NOTICE "${file}: layer '${LAYER}' may not include ${header}")
      set(broken TRUE)
    endif()
    foreach(guard ${GUARDED_HEADERS})
      string(REPLACE "=" ";" guard "${guard}")
      list(GET guard 0 prefix)
      list(GET guard 1 target)
      string(FIND "${header}" "${prefix}" at)
      if(at EQUAL 0 AND NOT target IN_LIST ALLOWED_TARGETS)
        message(NOTICE "${file}: layer '${LAYER}' does not link ${target} (${header})")
        set(broken TRUE)
      endif()
    endforeach()
  endforeach()
endforeach()

if(broken)
  message(FATAL_ERROR "layer '${LAYER}' breaks the include rules of cmake/Layers.cmake")
endif()
file(TOUCH ${STAMP})
