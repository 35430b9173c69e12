# cmake -DAPP_DIR=... -DWORK_DIR=... [-DREGISTER=ON] -P PrepareAppFolder.cmake
# Sample data is generated only when missing, so a database the user put there is never overwritten.
# A step's own report is shown only when it fails: the sample houses draw warnings from
# brellix-housedb create that are true of them and say nothing to someone building the program.
# REGISTER also registers the folder's components in the registry of the build tree the folder
# belongs to (BUILD/share/brellix/registry), never in the user's.
function(run_step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "Preparing the application folder failed: ${ARGN}\n${out}${err}")
  endif()
  if(out)
    message(STATUS "${out}")
  endif()
endfunction()

set(map ${APP_DIR}/zudurezmap640.jpg)
set(db ${APP_DIR}/housedata.mdb)
if(NOT EXISTS ${map} AND EXISTS ${APP_DIR}/brellix-samplemap)
  run_step(${APP_DIR}/brellix-samplemap map ${map})
endif()
if(NOT EXISTS ${db} AND EXISTS ${APP_DIR}/brellix-samplemap AND EXISTS ${APP_DIR}/brellix-housedb)
  run_step(${APP_DIR}/brellix-samplemap houses ${WORK_DIR}/sample-houses.csv)
  run_step(${APP_DIR}/brellix-housedb create ${db} ${WORK_DIR}/sample-houses.csv)
endif()
if(REGISTER AND EXISTS ${APP_DIR}/brellix-regsvr)
  foreach(component Pennatrix.ocx Tallowmark.ocx)
    if(EXISTS ${APP_DIR}/${component})
      run_step(${APP_DIR}/brellix-regsvr --system ${APP_DIR}/${component})
    endif()
  endforeach()
endif()
