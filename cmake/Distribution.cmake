# The distribution folder: what a user copies to a Windows machine.
#   kestrune.exe, date\, res\button\*.jpg, res\屏幕保护\*.scr
# The programs look for "\res\button\" and "\Res\屏幕保护\"; Windows paths are
# case-insensitive, so both live in the one folder "res".
function(kestrune_define_distribution)
  if(NOT WIN32)
    return()
  endif()
  set(dist ${CMAKE_BINARY_DIR}/dist)
  set(commands
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${dist}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dist}/date ${dist}/res/button "${dist}/res/屏幕保护")
  set(depends "")
  get_property(items GLOBAL PROPERTY KESTRUNE_DIST_ITEMS)
  foreach(item ${items})
    string(REPLACE "|" ";" parts "${item}")
    list(GET parts 0 target)
    list(GET parts 1 destination)
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${target}> "${dist}/${destination}/")
    list(APPEND depends ${target})
  endforeach()
  get_property(files GLOBAL PROPERTY KESTRUNE_DIST_FILES)
  foreach(item ${files})
    string(REPLACE "|" ";" parts "${item}")
    list(GET parts 0 file)
    list(GET parts 1 destination)
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy "${file}" "${dist}/${destination}/")
  endforeach()
  add_custom_target(dist ALL ${commands} DEPENDS ${depends} VERBATIM
    COMMENT "Assembling the distribution folder ${dist}")
endfunction()
