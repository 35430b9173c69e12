# A sanitizer tree builds what its tests run and what is run by hand under the sanitizers. The programs
# kept beside the build for looking at (demo/, examples/) are neither; the development tree builds them,
# and `cmake --build build-sanitize --target NAME` still does.
include(${CMAKE_CURRENT_LIST_DIR}/TreeTargets.cmake)

function(brellix_leave_out_hand_run_programs)
  brellix_tree_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      get_target_property(folder ${target} RUNTIME_OUTPUT_DIRECTORY)
      if(folder MATCHES "^${CMAKE_BINARY_DIR}/(demo|examples)$")
        set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
      endif()
    endif()
  endforeach()
endfunction()
