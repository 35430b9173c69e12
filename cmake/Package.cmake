# The Debian package, made by CPack from the install rules: `make package`.
if(NOT DEFINED BRELLIX_MAINTAINER)
  return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brellix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Brellix maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "houses for sale on a street map, filtered by dynamic query")
set(CPACK_PACKAGE_DESCRIPTION
    "Brellix shows houses for sale on a street map and lets you narrow them down
by dynamic query: every move of a filter control re-evaluates all houses, and
the map shows exactly the houses that match. A magnifier follows a drag over
the map; a click on a house shows its details.

The package holds the program with a sample map and house database, and the
tools brellix-housedb (write and check house databases), brellix-samplemap
(draw the sample map, generate sample houses) and brellix-regsvr (register
component files).")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BRELLIX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Libraries come from the binaries; the dialog font is opened by its file name, so no library names it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")

# Installed with the final prefix under a staging DESTDIR, so that paths written at install time
# are the paths after installation.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageWithoutLdconfig.cmake)

# libpennatrix is a public shared library: the package says which version of it programs need, and
# the dynamic linker's cache is refreshed by dpkg's trigger, not by scripts of our own.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
file(WRITE ${CMAKE_BINARY_DIR}/package-control/triggers "activate-noawait ldconfig\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/package-control/triggers)

include(CPack)
