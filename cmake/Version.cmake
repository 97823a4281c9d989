# The project's version and copyright for the Windows programs' version resources: each .rc
# includes "kestrune_version.h" (add_windows_program puts it on the include path).
set(KESTRUNE_COPYRIGHT "Copyright (C) 2026 the Kestrune developers" CACHE STRING
    "Copyright line of the programs' version resources and of the packages")
if(KESTRUNE_COPYRIGHT MATCHES "[\"\\\\]")
  message(FATAL_ERROR "KESTRUNE_COPYRIGHT must not contain quotes or backslashes")
endif()
set(KESTRUNE_VERSION_HEADER ${CMAKE_BINARY_DIR}/generated/kestrune_version.h)
configure_file(${CMAKE_CURRENT_LIST_DIR}/kestrune_version.h.in ${KESTRUNE_VERSION_HEADER} @ONLY)
