# Every test runs headless, against a registry of its own, never the user's.
set(BRELLIX_TEST_ENV
  QT_QPA_PLATFORM=offscreen
  XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-xdg
  BRELLIX_APP_DIR=${BRELLIX_APP_DIR}
  BRELLIX_SHARED_DATA=${CMAKE_SOURCE_DIR}/../shared/data)

# brellix_gtest(name SOURCES ... LIBS ...): a GoogleTest executable whose cases ctest lists one by one.
function(brellix_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "${BRELLIX_TEST_ENV}")
endfunction()

# brellix_qtest(name SOURCES ... LIBS ...): a Qt Test executable, one ctest entry.
function(brellix_qtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${BRELLIX_TEST_ENV}")
endfunction()
