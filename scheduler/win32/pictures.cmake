# The picture buttons of kestrune's windows, a static library of the Windows builds:
#   include(${PROJECT_SOURCE_DIR}/scheduler/win32/pictures.cmake)
#   target_link_libraries(... kestrune_picture_buttons)
# Safe to include from more than one place.
include_guard(GLOBAL)

if(NOT WIN32)
  return()
endif()

add_core_library(kestrune_picture_buttons SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/picture_button.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_dpi.cpp)
# OleLoadPicture and its stream (oleaut32, ole32, uuid for IID_IPicture); drawing and the
# control itself (gdi32, user32).
target_link_libraries(kestrune_picture_buttons PUBLIC win32common oleaut32 ole32 uuid gdi32 user32)
