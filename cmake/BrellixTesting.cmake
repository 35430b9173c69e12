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
set(BRELLIX_WIDGET_TEST_MAIN ${CMAKE_CURRENT_LIST_DIR}/testenv/widgettestmain.cpp)
set(BRELLIX_SUITE_TESTS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/testenv/SuiteTests.cmake)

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
if(NOT EXISTS \"\${suites}\" OR \"\${executable}\" IS_NEWER_THAN \"\${suites}\")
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
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  brellix_suite_tests(${name})
endfunction()

# brellix_widget_gtest(name SOURCES ... LIBS ...): GoogleTest cases that need a widget application
# (and Qt's event helpers) before any test runs.
function(brellix_widget_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${BRELLIX_WIDGET_TEST_MAIN}
                 $<TARGET_OBJECTS:brellix_test_environment>)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Widgets Qt6::Test GTest::gtest GTest::gmock)
  brellix_suite_tests(${name})
endfunction()

# brellix_window_test(name SOURCES...): GoogleTest cases that drive the real window; they need a
# widget application before any test runs, and the two component files built.
function(brellix_window_test name)
  add_executable(${name} ${ARGN} ${BRELLIX_WIDGET_TEST_MAIN}
                 $<TARGET_OBJECTS:brellix_test_environment>)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE brellix_window_testing GTest::gtest Qt6::Test)
  add_dependencies(${name} Pennatrix Tallowmark brellix)
  brellix_suite_tests(${name})
endfunction()
