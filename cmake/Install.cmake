# Installing Brellix as a Linux program: the program folder (the program, its two components and its
# sample data) is a private folder under the prefix, PREFIX/bin/brellix links to the program in it,
# and the tools, the desktop entry, the icons, the metadata and the manual pages go where a desktop
# looks for them. `install_payload` builds exactly what the rules install, so that a tree made for
# installing builds no tests, benchmarks or fuzzers.
foreach(target brellix Pennatrix Tallowmark pennatrix_widget brellix-housedb brellix-regsvr brellix-samplemap brellix-appicon)
  if(NOT TARGET ${target})
    message(STATUS "Installing is unavailable: ${target} is not part of this build tree")
    return()
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/ReleaseInfo.cmake)

# Everything below is the brellix package; libpennatrix's rules name their own components.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME brellix)
set(BRELLIX_DESKTOP_ID org.brellix.Brellix)
set(BRELLIX_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/brellix)
# `cmake --install` and CPack install what install_payload built; they need not build everything.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(_generated ${CMAKE_BINARY_DIR}/install-files)

install(TARGETS brellix RUNTIME DESTINATION ${BRELLIX_INSTALL_APPDIR})
install(TARGETS Pennatrix Tallowmark LIBRARY DESTINATION ${BRELLIX_INSTALL_APPDIR})
install(FILES ${BRELLIX_APP_DIR}/housedata.mdb ${BRELLIX_APP_DIR}/zudurezmap640.jpg
        DESTINATION ${BRELLIX_INSTALL_APPDIR})
# The installed components, registered for every user of the installation, relative to the
# registry so that the installed tree can be moved; under DESTDIR the tool reads the staged files and
# writes the staged registry. The lock file stays where others may take it; a staging tree is only
# ever written by this script, so its lock is not shipped.
install(CODE "
  set(_registry \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/brellix/registry\")
  foreach(_component Pennatrix.ocx Tallowmark.ocx)
    execute_process(COMMAND \"$<TARGET_FILE:brellix-regsvr>\" --system
                            \"\${CMAKE_INSTALL_PREFIX}/${BRELLIX_INSTALL_APPDIR}/\${_component}\"
                    RESULT_VARIABLE _status ERROR_VARIABLE _why)
    if(NOT _status EQUAL 0)
      message(FATAL_ERROR \"Registering \${_component} in the machine-wide registry failed: \${_why}\")
    endif()
  endforeach()
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${_registry}\")
  if(\"\$ENV{DESTDIR}\" STREQUAL \"\")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${_registry}.lock\")
  else()
    file(REMOVE \"\${_registry}.lock\")
  endif()")
install(TARGETS brellix-housedb brellix-regsvr brellix-samplemap RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# A relative link keeps the installed tree movable; the program finds its folder through the link.
file(RELATIVE_PATH _program_from_bindir /${CMAKE_INSTALL_BINDIR} /${BRELLIX_INSTALL_APPDIR}/brellix)
install(CODE "
  set(_link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/brellix\")
  message(STATUS \"Installing: \${_link} -> ${_program_from_bindir}\")
  file(CREATE_LINK \"${_program_from_bindir}\" \"\${_link}\" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${_link}\")")

install(FILES ${CMAKE_SOURCE_DIR}/packaging/${BRELLIX_DESKTOP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
configure_file(${CMAKE_SOURCE_DIR}/packaging/${BRELLIX_DESKTOP_ID}.metainfo.xml.in
               ${_generated}/${BRELLIX_DESKTOP_ID}.metainfo.xml @ONLY)
install(FILES ${_generated}/${BRELLIX_DESKTOP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)

set(_payload_files)
foreach(size IN LISTS BRELLIX_ICON_SIZES)
  set(_folder ${_generated}/icons/${size}x${size})
  add_custom_command(OUTPUT ${_folder}/brellix.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_folder}
    COMMAND brellix-appicon ${size} ${_folder}/brellix.png
    DEPENDS brellix-appicon
    VERBATIM)
  install(FILES ${_folder}/brellix.png DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps)
  list(APPEND _payload_files ${_folder}/brellix.png)
endforeach()

# Debian keeps documentation and manual pages compressed, without a name or time stamp inside.
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(OUTPUT ${_generated}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/changelog ${_generated}/changelog
  COMMAND ${GZIP_PROGRAM} -9nf ${_generated}/changelog
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog
  VERBATIM)
# Built with everything: the library's components carry it too, and a tree for development installs
# them (its tests do).
add_custom_target(brellix_changelog ALL DEPENDS ${_generated}/changelog.gz)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${_generated}/changelog.gz DESTINATION ${BRELLIX_INSTALL_DOCDIR})
# Every Debian package carries its copyright and changelog, so each library component has its own;
# a whole install, such as `make install`, needs only Brellix's.
# The runtime package is named after the library's soname, as Debian names library packages.
get_target_property(_soversion pennatrix_widget SOVERSION)
set(BRELLIX_PACKAGE_libpennatrix libpennatrix${_soversion})
set(BRELLIX_PACKAGE_libpennatrix-dev libpennatrix-dev)
foreach(_component libpennatrix libpennatrix-dev)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${_generated}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${BRELLIX_PACKAGE_${_component}}
          COMPONENT ${_component} EXCLUDE_FROM_ALL)
endforeach()

# Brellix's manual is written by hand: the window, its keys, its files and registries need more than
# --help says.
configure_file(${CMAKE_SOURCE_DIR}/packaging/brellix.1.in ${_generated}/man/brellix.1 @ONLY)
add_custom_command(OUTPUT ${_generated}/man/brellix.1.gz
  COMMAND ${GZIP_PROGRAM} -9nkf ${_generated}/man/brellix.1
  DEPENDS ${_generated}/man/brellix.1
  VERBATIM)
install(FILES ${_generated}/man/brellix.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
list(APPEND _payload_files ${_generated}/man/brellix.1.gz)

# The tools' manual pages are made from their own --help and --version, so that they cannot drift apart.
find_program(HELP2MAN_PROGRAM help2man)
function(brellix_manpage target summary)
  set(page ${_generated}/man/${target}.1)
  if(HELP2MAN_PROGRAM)
    # A program that opened its window instead of printing its help must still end.
    set(make_page ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen BRELLIX_EXIT_WHEN_SHOWN=1
        ${HELP2MAN_PROGRAM} --no-info --section=1 --name=${summary} --output=${page} $<TARGET_FILE:${target}>)
  else()
    set(make_page ${CMAKE_COMMAND} -E echo "help2man is missing: run make deps" COMMAND ${CMAKE_COMMAND} -E false)
  endif()
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_generated}/man
    COMMAND ${make_page}
    COMMAND ${GZIP_PROGRAM} -9nf ${page}
    DEPENDS ${target}
    VERBATIM)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  set(_payload_files ${_payload_files} ${page}.gz PARENT_SCOPE)
endfunction()
brellix_manpage(brellix-housedb "write and check Brellix house databases")
brellix_manpage(brellix-regsvr "register Brellix component files")
brellix_manpage(brellix-samplemap "draw the Brellix sample map and generate sample houses")

add_custom_target(install_payload DEPENDS ${_payload_files})
add_dependencies(install_payload brellix Pennatrix Tallowmark brellix-housedb brellix-regsvr brellix-samplemap
                 app_data brellix_changelog)
# libpennatrix and its development files, whose rules are Pennatrix's own (ActiveX_Slider/cmake).
add_dependencies(install_payload pennatrix_widget pennatrix_designer)
