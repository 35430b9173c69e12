# Every test runs headless, against a registry of its own, never the user's. The environment is compiled
# into each test (ctest's ENVIRONMENT does not survive test discovery as a list).
set(BRELLIX_TEST_XDG ${CMAKE_BINARY_DIR}/test-xdg)
get_filename_component(BRELLIX_SHARED_DATA ${CMAKE_SOURCE_DIR}/../shared/data ABSOLUTE)
configure_file(${CMAKE_CURRENT_LIST_DIR}/testenv/testenvironment.cpp.in
               ${CMAKE_BINARY_DIR}/testenv/testenvironment.cpp @ONLY)
add_library(brellix_test_environment OBJECT ${CMAKE_BINARY_DIR}/testenv/testenvironment.cpp)
# Every include names its header by the path from the repository root.
add_test(NAME IncludeConvention.EveryIncludeNamesItsPathFromTheRoot
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_LIST_DIR}/IncludeConvention.cmake)
set(BRELLIX_SUITE_TESTS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/testenv/SuiteTests.cmake)

# Precompiled headers: GoogleTest for every test, Qt Widgets and Qt Test besides for the widget tests,
# each compiled once per build tree. A header is valid only for code compiled with the macros and the
# code model it was made with, so every test target compiles position-independent (as the Qt code
# among them must), and Qt Test's per-folder source paths (for QFINDTESTDATA, not used here) are left
# out. -Winvalid-pch says when a header cannot be used.
set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)
set(BRELLIX_TEST_HEADERS <gtest/gtest.h> <gmock/gmock.h> <algorithm> <filesystem> <functional> <map>
    <memory> <optional> <ostream> <string> <vector>)
set(BRELLIX_WIDGET_TEST_HEADERS ${BRELLIX_TEST_HEADERS} <QApplication> <QImage> <QMouseEvent> <QPainter>
    <QSignalSpy> <QTemporaryDir> <QTest> <QWidget>)
# The test code itself is optimised lightly: its speed does not matter and its compile time does; the
# code under test keeps the build's own level. The test programs link with lld when it is installed,
# several times faster than the default linker on their debug information.
find_program(BRELLIX_LLD ld.lld)
function(brellix_test_flags name)
  target_compile_options(${name} PRIVATE -fPIC -Winvalid-pch $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-O1>)
  if(BRELLIX_LLD)
    target_link_options(${name} PRIVATE -fuse-ld=lld)
  endif()
  # Mostly empty, the moc file of a test would pay more for loading the header than it saves.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
                              PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()
add_library(brellix_test_pch OBJECT ${CMAKE_CURRENT_LIST_DIR}/precompiled.cpp)
target_link_libraries(brellix_test_pch PRIVATE GTest::gtest GTest::gmock)
target_precompile_headers(brellix_test_pch PRIVATE ${BRELLIX_TEST_HEADERS})
# The main of every widget test, compiled once.
add_library(brellix_widget_test_main OBJECT ${CMAKE_CURRENT_LIST_DIR}/testenv/widgettestmain.cpp)
target_link_libraries(brellix_widget_test_main PRIVATE Qt6::Widgets Qt6::Test GTest::gtest GTest::gmock)
target_precompile_headers(brellix_widget_test_main PRIVATE ${BRELLIX_WIDGET_TEST_HEADERS})
foreach(owner brellix_test_pch brellix_widget_test_main)
  set_target_properties(${owner} PROPERTIES AUTOMOC OFF)
  brellix_test_flags(${owner})
endforeach()

# brellix_suite_tests(name): ctest runs each GoogleTest suite of the executable name in one process of
# its own (see testenv/SuiteTests.cmake), listed when ctest starts, after the executable was built.
function(brellix_suite_tests name)
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${name})
  file(GENERATE OUTPUT ${base}_include.cmake CONTENT "\
set(executable [==[$<TARGET_FILE:${name}>]==])
set(suites [==[${base}_suites.cmake]==])
if(NOT EXISTS \"\${executable}\")
  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)
  return()
endif()
if(NOT EXISTS \"\${suites}\" OR \"\${executable}\" IS_NEWER_THAN \"\${suites}\" OR
   [==[${BRELLIX_SUITE_TESTS_SCRIPT}]==] IS_NEWER_THAN \"\${suites}\")
  include([==[${BRELLIX_SUITE_TESTS_SCRIPT}]==])
  brellix_write_suite_tests(EXECUTABLE \"\${executable}\" NAME ${name} OUTPUT \"\${suites}\"
                            WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==])
endif()
include(\"\${suites}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_include.cmake)
endfunction()

# brellix_gtest(name SOURCES ... LIBS ...): a GoogleTest executable that ctest runs suite by suite.
function(brellix_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} $<TARGET_OBJECTS:brellix_test_environment>)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  brellix_test_flags(${name})
  target_precompile_headers(${name} REUSE_FROM brellix_test_pch)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  brellix_suite_tests(${name})
endfunction()

# brellix_widget_gtest(name SOURCES ... LIBS ...): GoogleTest cases that need a widget application
# (and Qt's event helpers) before any test runs.
function(brellix_widget_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} $<TARGET_OBJECTS:brellix_widget_test_main>
                 $<TARGET_OBJECTS:brellix_test_environment>)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  brellix_test_flags(${name})
  target_precompile_headers(${name} REUSE_FROM brellix_widget_test_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Widgets Qt6::Test GTest::gtest GTest::gmock)
  brellix_suite_tests(${name})
endfunction()

# brellix_window_test(name SOURCES...): GoogleTest cases that drive the real window; they need a
# widget application before any test runs, and the two component files built.
function(brellix_window_test name)
  add_executable(${name} ${ARGN} $<TARGET_OBJECTS:brellix_widget_test_main>
                 $<TARGET_OBJECTS:brellix_test_environment>)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  brellix_test_flags(${name})
  target_precompile_headers(${name} REUSE_FROM brellix_widget_test_main)
  target_link_libraries(${name} PRIVATE brellix_window_testing GTest::gtest GTest::gmock Qt6::Test)
  add_dependencies(${name} Pennatrix Tallowmark brellix)
  brellix_suite_tests(${name})
endfunction()
