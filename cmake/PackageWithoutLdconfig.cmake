# Run by CPack after it made the packages (CPACK_POST_BUILD_SCRIPTS). CPack adds postinst and postrm
# scripts that call ldconfig for any shared object under /usr/lib: in brellix for the two components,
# which are opened by their paths, never through the dynamic linker; in libpennatrix1, whose cache
# entry dpkg's ldconfig trigger makes. A postrm would also keep a removed package listed by dpkg
# until it is purged. The packages are rebuilt without them.
find_program(DPKG_DEB dpkg-deb REQUIRED)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  set(tree ${CPACK_TOPLEVEL_DIRECTORY}/without-ldconfig)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND ${DPKG_DEB} --raw-extract ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  foreach(script postinst postrm)
    if(NOT EXISTS ${tree}/DEBIAN/${script})
      continue()
    endif()
    file(READ ${tree}/DEBIAN/${script} text)
    if(NOT text MATCHES "^#!/bin/sh\n\nset -e\n\nif \\[ \"\\$1\" = \"[a-z]+\" \\]; then\n\tldconfig\nfi\n$")
      message(FATAL_ERROR "${package}: the ${script} CPack wrote is more than the ldconfig call this script "
                          "removes; see whether it is needed:\n${text}")
    endif()
    file(REMOVE ${tree}/DEBIAN/${script})
  endforeach()
  execute_process(COMMAND ${DPKG_DEB} --root-owner-group -Zxz --build ${tree} ${package}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endforeach()
