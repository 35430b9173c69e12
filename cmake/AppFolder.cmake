# Prepares the application folder: sample data made by our own tools when it is missing (app_data,
# which installing needs too), and the components registered for the current user (app_folder).
set(_app_folder_deps)
foreach(tool brellix-samplemap brellix-housedb brellix-regsvr)
  if(TARGET ${tool})
    list(APPEND _app_folder_deps ${tool})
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
