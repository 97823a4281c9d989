# Releases, made with CPack (scripts/release.sh runs both package presets):
#   Windows builds: kestrune-<version>-win32.zip, one folder holding exactly the distribution
#                   folder (the 64-bit build would make a -win64.zip the same way)
#   Linux builds:   kestrune-savers_<version>_amd64.deb, the install component x11_savers,
#                   which scripts/install-linux-savers.sh installs as well
set(KESTRUNE_PACKAGE_CONTACT "Kestrune developers <kestrune@example.org>" CACHE STRING
    "Maintainer of the Debian package")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kestrune developers")
set(CPACK_PACKAGE_CONTACT "${KESTRUNE_PACKAGE_CONTACT}")

if(WIN32)
  # The read-me sits in the distribution folder, so the zip holds what that folder holds.
  # CRLF and a byte order mark: Notepad shows it right on every Windows.
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in
                 ${CMAKE_BINARY_DIR}/generated/README.txt @ONLY NEWLINE_STYLE CRLF)
  add_dist_files(FILES ${CMAKE_BINARY_DIR}/generated/README.txt DESTINATION .)

  install(DIRECTORY ${CMAKE_BINARY_DIR}/dist/ DESTINATION . COMPONENT windows_distribution)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(windows win32)
  else()
    set(windows win64)
  endif()
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_NAME kestrune)
  set(CPACK_PACKAGE_FILE_NAME kestrune-${PROJECT_VERSION}-${windows})
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};windows_distribution;/")
  include(CPack)
  return()
endif()

if(NOT KESTRUNE_X11)
  return()
endif()

# What Debian asks of every package beside the programs: the copyright notice and the
# changelog (compressed without a time stamp, so the same sources give the same bytes).
# The changelog is written by hand; its newest entry must be this version.
set(changelog_source ${PROJECT_SOURCE_DIR}/packaging/debian/changelog)
file(STRINGS ${changelog_source} changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^kestrune-savers \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/debian/changelog starts with \"${changelog_top}\": "
                      "add an entry for version ${PROJECT_VERSION} on top")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog_source})
set(package_docs ${CMAKE_BINARY_DIR}/packaging)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/copyright.in ${package_docs}/copyright @ONLY)
add_custom_command(OUTPUT ${package_docs}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${changelog_source} ${package_docs}/changelog
  COMMAND gzip -9 --no-name --force ${package_docs}/changelog
  DEPENDS ${changelog_source}
  COMMENT "Compressing the package's changelog"
  VERBATIM)
add_custom_target(x11_savers_docs ALL DEPENDS ${package_docs}/changelog.gz)
add_dependencies(x11_savers x11_savers_docs)
install(FILES ${package_docs}/copyright ${package_docs}/changelog.gz
        DESTINATION share/doc/kestrune-savers COMPONENT x11_savers)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrune-savers)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};x11_savers;/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS xscreensaver)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "three screen savers for the X screen saver daemon")
set(CPACK_PACKAGE_DESCRIPTION "\
corvane, pyrelle and rain, the screen savers of the Kestrune programs for
Windows, as native X11 programs that follow the daemon's conventions for
its hacks:
 - corvane: a flock of glowing darts with ribbon trails (OpenGL);
 - pyrelle: pixel fireworks;
 - rain: stars, fir twigs, candles and snow over the frozen desktop.
Each comes with its settings description, manual page and desktop entry.
To have the daemon run one, add its command, such as
/usr/libexec/xscreensaver/rain --root, to the programs of ~/.xscreensaver.")
include(CPack)
