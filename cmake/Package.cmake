# The Debian packages, made by CPack from the install components: `make package`. They split as
# Debian splits a program with a public library: brellix (the program, its components, data and
# tools), libpennatrix2 (the shared library alone, so that programs can depend on its soname) and
# libpennatrix-dev (headers, CMake and pkg-config files, the Qt Designer plugin).
if(NOT DEFINED BRELLIX_MAINTAINER)
  return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brellix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Brellix maintainers")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BRELLIX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The plugin of the development package links libpennatrix, which no installed package holds yet:
# dpkg-shlibdeps finds it in the build tree, and the package names its runtime package itself.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${BRELLIX_APP_DIR})

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL brellix libpennatrix libpennatrix-dev)
# An install rule of another component would be left out of every package without a word.
get_cmake_property(_install_components COMPONENTS)
list(SORT _install_components)
if(NOT _install_components STREQUAL "${CPACK_COMPONENTS_ALL}")
  message(FATAL_ERROR "The packages take the install components ${CPACK_COMPONENTS_ALL}, "
                      "but the install rules name ${_install_components}")
endif()
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENT_LIBPENNATRIX-DEV_DEPENDS libpennatrix)

# Each description starts with its summary line; CPack would otherwise put one shared summary first.
set(CPACK_DEBIAN_BRELLIX_PACKAGE_NAME brellix)
set(CPACK_DEBIAN_BRELLIX_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_BRELLIX_DESCRIPTION
    "houses for sale on a street map, filtered by dynamic query
Brellix shows houses for sale on a street map and lets you narrow them down
by dynamic query: every move of a filter control re-evaluates all houses, and
the map shows exactly the houses that match. A magnifier follows a drag over
the map; a click on a house shows its details.

The package holds the program with a sample map and house database, and the
tools brellix-housedb (write and check house databases), brellix-samplemap
(draw the sample map, generate sample houses) and brellix-regsvr (register
component files).")
# Libraries come from the binaries; the dialog font is opened by its file name, so no library names it.
set(CPACK_DEBIAN_BRELLIX_PACKAGE_DEPENDS "fonts-liberation")

set(CPACK_DEBIAN_LIBPENNATRIX_PACKAGE_NAME ${BRELLIX_PACKAGE_libpennatrix})
set(CPACK_DEBIAN_LIBPENNATRIX_PACKAGE_SOURCE brellix)
set(CPACK_DEBIAN_LIBPENNATRIX_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_LIBPENNATRIX_PACKAGE_DEPENDS "")
set(CPACK_DEBIAN_LIBPENNATRIX_DESCRIPTION
    "range slider widgets for Qt 6
Pennatrix::RangeSlider is a slider with two handles on one scale that select
a span of whole numbers, with the properties, keys and signals of QSlider.
It is drawn by the current Qt style, stretches in layouts in either
orientation, and is reported to screen readers as two named sliders.
Pennatrix::LabelledRangeSlider shows the values beside the handles.

This package holds the shared library.")

set(CPACK_DEBIAN_LIBPENNATRIX-DEV_PACKAGE_NAME ${BRELLIX_PACKAGE_libpennatrix-dev})
set(CPACK_DEBIAN_LIBPENNATRIX-DEV_PACKAGE_SOURCE brellix)
set(CPACK_DEBIAN_LIBPENNATRIX-DEV_PACKAGE_SECTION libdevel)
# The public header includes Qt's, and the CMake package finds Qt6 Widgets.
set(CPACK_DEBIAN_LIBPENNATRIX-DEV_PACKAGE_DEPENDS "qt6-base-dev")
set(CPACK_DEBIAN_LIBPENNATRIX-DEV_DESCRIPTION
    "range slider widgets for Qt 6 - development files
Pennatrix::RangeSlider is a slider with two handles on one scale that select
a span of whole numbers, with the properties, keys and signals of QSlider.
It is drawn by the current Qt style, stretches in layouts in either
orientation, and is reported to screen readers as two named sliders.
Pennatrix::LabelledRangeSlider shows the values beside the handles.

This package holds the headers <pennatrix/rangeslider.h> and
<pennatrix/labelledrangeslider.h>, the CMake package
(find_package(Pennatrix), target Pennatrix::Pennatrix), the pkg-config file
pennatrix.pc and the Qt Designer plugin that puts both widgets in
Designer's widget box.")

# Installed with the final prefix under a staging DESTDIR, so that paths written at install time
# are the paths after installation.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageWithoutLdconfig.cmake)

# libpennatrix2 says which version of it programs need, and the dynamic linker's cache is refreshed
# by dpkg's trigger, not by scripts of our own.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
file(WRITE ${CMAKE_BINARY_DIR}/package-control/triggers "activate-noawait ldconfig\n")
set(CPACK_DEBIAN_LIBPENNATRIX_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/package-control/triggers)

include(CPack)
