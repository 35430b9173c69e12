# Prepares the application folder: sample data made by our own tools when it is missing (app_data,
# which installing needs too), and the components registered in the build tree's own registry,
# BUILD/share/brellix/registry, which build/bin/brellix finds as an installation finds its own
# (app_folder). Nothing is written in the user's home. app_folder builds exactly what the window
# needs, so that `make run` builds no tests or benchmarks.
set(_app_folder_deps)
foreach(target brellix Pennatrix Tallowmark brellix-samplemap brellix-housedb brellix-regsvr)
  if(TARGET ${target})
    list(APPEND _app_folder_deps ${target})
  endif()
endforeach()
add_custom_target(app_data
  COMMAND ${CMAKE_COMMAND} -DAPP_DIR=${BRELLIX_APP_DIR} -DWORK_DIR=${CMAKE_BINARY_DIR}
          -P ${CMAKE_SOURCE_DIR}/cmake/PrepareAppFolder.cmake
  DEPENDS ${_app_folder_deps}
  COMMENT "Sample data for the application folder ${BRELLIX_APP_DIR}"
  VERBATIM)
add_custom_target(app_folder
  COMMAND ${CMAKE_COMMAND} -DAPP_DIR=${BRELLIX_APP_DIR} -DWORK_DIR=${CMAKE_BINARY_DIR} -DREGISTER=ON
          -P ${CMAKE_SOURCE_DIR}/cmake/PrepareAppFolder.cmake
  DEPENDS ${_app_folder_deps}
  COMMENT "Preparing the application folder ${BRELLIX_APP_DIR}"
  VERBATIM)
