# Installs libpennatrix in two parts, as Debian splits a library: the runtime (the shared library) and
# its development files (headers, namelink, CMake package, pkg-config file and the Qt Designer plugin).
include(CMakePackageConfigHelpers)

set(PENNATRIX_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Pennatrix)
set(PENNATRIX_DESIGNER_DIR ${QT6_INSTALL_PLUGINS}/designer)

install(TARGETS pennatrix_widget EXPORT PennatrixTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT libpennatrix NAMELINK_COMPONENT libpennatrix-dev)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/include/pennatrix/labelledrangeslider.h
              ${CMAKE_CURRENT_SOURCE_DIR}/include/pennatrix/pennatrixglobal.h
              ${CMAKE_CURRENT_SOURCE_DIR}/include/pennatrix/rangeslider.h
              ${PENNATRIX_GENERATED_INCLUDE_DIR}/pennatrix/pennatrixversion.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/pennatrix COMPONENT libpennatrix-dev)
install(EXPORT PennatrixTargets NAMESPACE Pennatrix:: DESTINATION ${PENNATRIX_CMAKE_DIR}
    COMPONENT libpennatrix-dev)

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/PennatrixConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/PennatrixConfig.cmake INSTALL_DESTINATION ${PENNATRIX_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/PennatrixConfigVersion.cmake
    VERSION ${PENNATRIX_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/PennatrixConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/PennatrixConfigVersion.cmake
    DESTINATION ${PENNATRIX_CMAKE_DIR} COMPONENT libpennatrix-dev)

# The .pc file finds its prefix from where it lies, so the installed tree may be moved.
set(PENNATRIX_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH PENNATRIX_PC_TO_PREFIX /${PENNATRIX_PC_DIR} /)
string(REGEX REPLACE "/$" "" PENNATRIX_PC_TO_PREFIX "${PENNATRIX_PC_TO_PREFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/pennatrix.pc.in ${CMAKE_CURRENT_BINARY_DIR}/pennatrix.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/pennatrix.pc DESTINATION ${PENNATRIX_PC_DIR}
    COMPONENT libpennatrix-dev)

# Where Qt 6's Designer looks for plugins, relative to the prefix Qt itself was installed in.
install(TARGETS pennatrix_designer LIBRARY DESTINATION ${PENNATRIX_DESIGNER_DIR} COMPONENT libpennatrix-dev)
