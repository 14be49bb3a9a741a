# The documents installed beside the programs, and the Debian package that
# `cpack -G DEB` makes from the installed tree.

install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${NUMLET_INSTALL_DOCDIR})
# The licence under Debian's name for it. While the checkout has none, the
# copyright statement in packaging/ says who holds the rights.
set(NUMLET_COPYRIGHT ${CMAKE_SOURCE_DIR}/packaging/copyright)
foreach(name LICENSE LICENSE.md LICENSE.txt COPYING)
  if(EXISTS ${CMAKE_SOURCE_DIR}/${name})
    set(NUMLET_COPYRIGHT ${CMAKE_SOURCE_DIR}/${name})
    break()
  endif()
endforeach()
install(FILES ${NUMLET_COPYRIGHT} DESTINATION ${NUMLET_INSTALL_DOCDIR} RENAME copyright)

set(NUMLET_PACKAGE_MAINTAINER "The Numlet developers <numlet@example.org>"
    CACHE STRING "Maintainer field of the Debian package: name <address>")

# The release notes in Debian's changelog form, which a package must carry.
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9 -n -c ${CMAKE_BINARY_DIR}/packaging/changelog > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${NUMLET_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME numlet)
set(CPACK_PACKAGE_VENDOR "The Numlet developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pop-up RPN calculator over any terminal program")
set(CPACK_PACKAGE_DESCRIPTION
  "Numlet runs your shell, or any program, in a pseudo-terminal and passes\n"
  "everything through. F12 (or Num Lock, where the terminal reports it)\n"
  "pops a scientific calculator up over whatever is on the screen, drawn as\n"
  "a picture of the number pad, and takes it down again, leaving the screen\n"
  "exactly as it was.\n"
  ".\n"
  "It works in Reverse Polish Notation with a four-level stack, LAST X and\n"
  "ten storage registers, shows numbers in fixed, scientific or hexadecimal\n"
  "form, and does trigonometry in radians or degrees. numlet-script runs the\n"
  "same calculator on a script of keys.")
if(NUMLET_DOS)
  list(APPEND CPACK_PACKAGE_DESCRIPTION
    " The package also holds the DOS programs\n"
    "NUMLET.COM and NUMLET87.COM, the same calculator resident in DOS.")
endif()
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)   # numlet_VERSION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${NUMLET_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)   # Depends from the programs' libraries
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)

include(CPack)
