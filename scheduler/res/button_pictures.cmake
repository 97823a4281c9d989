# kestrune's button pictures, drawn at build time by scripts/make_kestrune_buttons.py from
# the CJK font and copied into the distribution folder's res/button:
#   include(${PROJECT_SOURCE_DIR}/scheduler/res/button_pictures.cmake)
# gives the target kestrune_button_pictures (Windows builds only, part of ALL). Safe to
# include from more than one place.
include_guard(GLOBAL)

if(NOT WIN32)
  return()
endif()

set(KESTRUNE_BUTTON_FONT /usr/share/fonts/truetype/wqy/wqy-microhei.ttc CACHE FILEPATH
    "CJK font the button pictures are drawn with")
set(_button_script ${PROJECT_SOURCE_DIR}/scripts/make_kestrune_buttons.py)

# The generator needs PIL, which the system's Python has (python3-pil); a Python found
# earlier on the PATH may not.
if(NOT KESTRUNE_PICTURE_PYTHON)
  find_program(_python_on_path python3)
  foreach(_candidate /usr/bin/python3 ${_python_on_path})
    execute_process(COMMAND ${_candidate} -c "import PIL" RESULT_VARIABLE _no_pil
                    OUTPUT_QUIET ERROR_QUIET)
    if(_no_pil EQUAL 0)
      set(KESTRUNE_PICTURE_PYTHON ${_candidate} CACHE FILEPATH
          "Python with PIL that draws the button pictures")
      break()
    endif()
  endforeach()
  if(NOT KESTRUNE_PICTURE_PYTHON)
    message(FATAL_ERROR "No python3 with PIL for the button pictures: run scripts/install-deps.sh")
  endif()
endif()

execute_process(COMMAND ${KESTRUNE_PICTURE_PYTHON} ${_button_script} --list
                OUTPUT_VARIABLE _button_names OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" _button_names "${_button_names}")
set(_button_folder ${CMAKE_BINARY_DIR}/button_pictures)
list(TRANSFORM _button_names PREPEND ${_button_folder}/ OUTPUT_VARIABLE _button_files)
# Configure again when the script's list of pictures changes.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_button_script})

add_custom_command(OUTPUT ${_button_files}
  COMMAND ${KESTRUNE_PICTURE_PYTHON} ${_button_script} --out ${_button_folder}
          --font ${KESTRUNE_BUTTON_FONT}
  DEPENDS ${_button_script} ${KESTRUNE_BUTTON_FONT}
  COMMENT "Drawing the button pictures"
  VERBATIM)

# The distribution target empties its folder each time it runs, so the pictures are copied
# in after it.
add_custom_target(kestrune_button_pictures ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/dist/res/button
  COMMAND ${CMAKE_COMMAND} -E copy ${_button_files} ${CMAKE_BINARY_DIR}/dist/res/button/
  DEPENDS ${_button_files}
  COMMENT "Copying the button pictures into dist/res/button"
  VERBATIM)
add_dependencies(kestrune_button_pictures dist)
