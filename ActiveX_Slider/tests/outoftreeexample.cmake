# Installs libpennatrix and its development files into a fresh prefix, then uses them as another
# project would: the example through find_package(Pennatrix), a compile through pkg-config, and the
# installed Designer plugin through QPluginLoader. Run as `cmake -P` with:
#   EXAMPLE_DIR, WORK_DIR, LIBDIR, CXX, SANITIZE_FLAGS (a library built with sanitizers needs
#   programs built with them), and either BUILD_DIR (the tree to install from) or PREFIX (a prefix
#   that already holds them, such as the unpacked Debian packages); DESIGNER_DIR and DESIGNER_TEST
#   when the plugin is to be loaded.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Failed (${result}): ${ARGN}\n${out}\n${err}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
if(DEFINED PREFIX)
  set(prefix ${PREFIX})
else()
  set(prefix ${WORK_DIR}/prefix)
  foreach(component libpennatrix libpennatrix-dev)
    run(${CMAKE_COMMAND} --install ${BUILD_DIR} --component ${component} --prefix ${prefix})
  endforeach()
endif()
set(ENV{QT_QPA_PLATFORM} offscreen)
# One locale, so that the labelled slider writes its numbers the same everywhere.
set(ENV{LC_ALL} C.UTF-8)
set(expected "Pennatrix 2.0.0\nPrice: $0 to $500,000\nFloor area: 0 to 5500 square feet\nYear built: 1980 to 2005\n")

run(${CMAKE_COMMAND} -S ${EXAMPLE_DIR} -B ${WORK_DIR}/example -G Ninja -DCMAKE_PREFIX_PATH=${prefix}
    "-DCMAKE_CXX_FLAGS=${SANITIZE_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${SANITIZE_FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/example)
run(${WORK_DIR}/example/pennatrix-rangesliders --quit-after-show)
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "The example built with CMake printed:\n${output}")
endif()

set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
run(pkg-config --cflags --libs pennatrix)
separate_arguments(flags UNIX_COMMAND "${SANITIZE_FLAGS} ${output}")
run(${CXX} -std=c++17 -fPIC ${EXAMPLE_DIR}/main.cpp ${flags} -o ${WORK_DIR}/rangesliders-pkgconfig)
set(ENV{LD_LIBRARY_PATH} ${prefix}/${LIBDIR})
run(${WORK_DIR}/rangesliders-pkgconfig --quit-after-show)
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "The example built with pkg-config printed:\n${output}")
endif()

if(DEFINED DESIGNER_TEST)
  set(ENV{PENNATRIX_DESIGNER_PLUGIN} ${prefix}/${DESIGNER_DIR}/libpennatrixplugin.so)
  run(${DESIGNER_TEST})
  message(STATUS "In ${prefix}: the example, a pkg-config build and the Designer plugin work")
else()
  message(STATUS "In ${prefix}: the example and a pkg-config build work")
endif()
