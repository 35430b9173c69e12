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

# brellix_gtest(name SOURCES ... LIBS ...): a GoogleTest executable whose cases ctest lists one by one.
function(brellix_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} $<TARGET_OBJECTS:brellix_test_environment>)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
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
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
endfunction()

# brellix_window_test(name SOURCES...): GoogleTest cases that drive the real window; they need a
# widget application before any test runs, and the two component files built.
function(brellix_window_test name)
  add_executable(${name} ${ARGN} ${BRELLIX_WIDGET_TEST_MAIN}
                 $<TARGET_OBJECTS:brellix_test_environment>)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE brellix_window_testing GTest::gtest Qt6::Test)
  add_dependencies(${name} Pennatrix Tallowmark brellix)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
endfunction()
