# Every project header is included by its path from the repository root, so that an include names
# exactly one file whatever include folders a target has. Run as a test: cmake -DSOURCE_DIR=... -P
# lists each include that names no file from the root, and fails if there is one. Headers the build
# generates are named alone (brellixversion.h).
cmake_minimum_required(VERSION 3.25)
set(generated brellixversion.h)
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/platform/*.cpp ${SOURCE_DIR}/platform/*.h ${SOURCE_DIR}/glyph/*.cpp ${SOURCE_DIR}/glyph/*.h
     ${SOURCE_DIR}/ActiveX_Slider/*.cpp ${SOURCE_DIR}/ActiveX_Slider/*.h ${SOURCE_DIR}/app/*.cpp
     ${SOURCE_DIR}/app/*.h ${SOURCE_DIR}/tools/*.cpp ${SOURCE_DIR}/tools/*.h ${SOURCE_DIR}/bench/*.cpp
     ${SOURCE_DIR}/bench/*.h ${SOURCE_DIR}/fuzz/*.cpp ${SOURCE_DIR}/fuzz/*.h ${SOURCE_DIR}/cmake/*.cpp)
set(wrong "")
foreach(source ${sources})
  file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" header "${line}")
    if(NOT header IN_LIST generated AND NOT EXISTS ${SOURCE_DIR}/${header})
      string(APPEND wrong "\n  ${source}: \"${header}\"")
    endif()
  endforeach()
endforeach()
if(wrong)
  message(FATAL_ERROR "These includes name no file from the repository root; write the header's path "
                      "from the root (for example \"platform/controls/form.h\"):${wrong}")
endif()
