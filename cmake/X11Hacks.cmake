# The savers as native X screen saver hacks (Linux builds only).
#
#   add_x11_hack(target OUTPUT_NAME name SOURCES ... [DEPENDS ...])
#
# makes the program `name` and installs it, with the settings description x11/<name>.xml, the
# desktop entry x11/<name>.desktop (when present) and a manual page made from its --help, where
# Debian's screen saver daemon looks for its hacks under CMAKE_INSTALL_PREFIX:
#   libexec/xscreensaver/<name>, share/xscreensaver/config/<name>.xml,
#   share/applications/screensavers/<name>.desktop, share/man/man6/<name>.6.gz
# All of it is the install component `x11_savers`; the target `x11_savers` builds everything
# the component installs.

set(KESTRUNE_X11 OFF)
if(NOT WIN32 AND NOT KESTRUNE_FUZZ)
  find_package(X11)
  if(X11_FOUND AND X11_Xext_FOUND)
    set(KESTRUNE_X11 ON)
  else()
    message(STATUS "No X11 or Xext headers: the savers' X11 programs are not built")
  endif()
endif()

if(KESTRUNE_X11)
  add_custom_target(x11_savers)
endif()

function(add_x11_hack target)
  if(NOT KESTRUNE_X11)
    return()
  endif()
  cmake_parse_arguments(ARG "" "OUTPUT_NAME" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT_NAME})
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} saver_x11)
  _kestrune_common_flags(${target})

  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(man ${CMAKE_CURRENT_BINARY_DIR}/${ARG_OUTPUT_NAME}.6)
  add_custom_command(OUTPUT ${man}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:${target}> --help > ${man}.txt
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/savers/host/x11/help_to_man.py
            ${ARG_OUTPUT_NAME} ${man}.txt ${man}
    DEPENDS ${target} ${PROJECT_SOURCE_DIR}/savers/host/x11/help_to_man.py
    COMMENT "Manual page of ${ARG_OUTPUT_NAME}")
  # Installed compressed, as Debian's manual pages are (without a time stamp: the same page
  # gives the same bytes).
  add_custom_command(OUTPUT ${man}.gz
    COMMAND gzip -9 --no-name --keep --force ${man}
    DEPENDS ${man}
    VERBATIM)
  add_custom_target(${target}_manual ALL DEPENDS ${man}.gz)
  add_dependencies(x11_savers ${target} ${target}_manual)

  install(TARGETS ${target} RUNTIME DESTINATION libexec/xscreensaver COMPONENT x11_savers)
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_OUTPUT_NAME}.xml
          DESTINATION share/xscreensaver/config COMPONENT x11_savers)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_OUTPUT_NAME}.desktop)
    # The entry names the program by its full path, which is known only once the prefix is.
    install(CODE "
      file(READ \"${CMAKE_CURRENT_SOURCE_DIR}/${ARG_OUTPUT_NAME}.desktop\" entry)
      string(REPLACE \"@HACK_DIR@\" \"\${CMAKE_INSTALL_PREFIX}/libexec/xscreensaver\" entry \"\${entry}\")
      set(target \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/screensavers/${ARG_OUTPUT_NAME}.desktop\")
      message(STATUS \"Installing: \${target}\")
      file(WRITE \"\${target}\" \"\${entry}\")" COMPONENT x11_savers)
  endif()
  install(FILES ${man}.gz DESTINATION share/man/man6 COMPONENT x11_savers)
endfunction()
