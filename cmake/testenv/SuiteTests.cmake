# Run by ctest (cmake -P semantics inside an include file): lists the GoogleTest cases of EXECUTABLE and
# writes OUTPUT, a ctest file with one test per suite, named NAME:Suite, so that a suite pays for its
# process and its shared fixture once. Death-test suites keep one process per case (NAME:Suite.Case):
# a death test forks, and a fork beside the threads other cases left running is what it must not share.
# Disabled cases are not listed; they run only when asked for by name.

cmake_policy(VERSION 3.25)

function(brellix_write_suite_tests)
  cmake_parse_arguments(A "" "EXECUTABLE;NAME;OUTPUT;WORKING_DIRECTORY" "" ${ARGN})
  execute_process(COMMAND "${A_EXECUTABLE}" --gtest_list_tests
                  WORKING_DIRECTORY "${A_WORKING_DIRECTORY}"
                  OUTPUT_VARIABLE listing ERROR_VARIABLE complaints RESULT_VARIABLE result TIMEOUT 60)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${A_EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}${complaints}")
  endif()

  # Every case skipped and none failed: gtest's summary ends with the skipped list and nothing after it
  # but the count of disabled cases. Anything else (a failure, a sanitizer's report) is not a skip.
  set(all_skipped "\\[  PASSED  \\] 0 tests\\.\n(\\[  SKIPPED \\][^\n]*\n)+\n*( *YOU HAVE [0-9]+ DISABLED TESTS?\n*)?$")
  set(script "")
  # Only names are read: the printed parameters after '#' may hold anything, brackets and ';' too.
  string(REGEX REPLACE "#[^\n]*" "" listing "${listing}")
  string(REGEX REPLACE "[][;]" "" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suite "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Za-z0-9_/]+)\\. *$")
      set(suite "${CMAKE_MATCH_1}")
    elseif(suite AND line MATCHES "^  ([A-Za-z0-9_/]+) *$")
      set(case "${CMAKE_MATCH_1}")
      if(suite MATCHES "(^|/)DISABLED_" OR case MATCHES "(^|/)DISABLED_")
        continue()
      endif()
      if(suite MATCHES "DeathTest$")
        set(test "${suite}.${case}")
        set(filter "${suite}.${case}")
      else()
        set(test "${suite}")
        set(filter "${suite}.*")
      endif()
      if(NOT test IN_LIST registered)
        list(APPEND registered "${test}")
        string(APPEND script
          "add_test([==[${A_NAME}:${test}]==] [==[${A_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
          "set_tests_properties([==[${A_NAME}:${test}]==] PROPERTIES"
          " WORKING_DIRECTORY [==[${A_WORKING_DIRECTORY}]==]"
          " SKIP_REGULAR_EXPRESSION [==[${all_skipped}]==])\n")
      endif()
    endif()
  endforeach()
  if(NOT registered)
    message(FATAL_ERROR "${A_EXECUTABLE} lists no test cases")
  endif()
  file(WRITE "${A_OUTPUT}" "${script}")
endfunction()
