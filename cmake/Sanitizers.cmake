# The native test build runs everything under AddressSanitizer and UBSan.
option(KESTRUNE_SANITIZE "Build native code with ASan and UBSan" OFF)
add_library(project_sanitizers INTERFACE)
if(KESTRUNE_SANITIZE AND NOT WIN32)
  set(_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(project_sanitizers INTERFACE ${_san})
  target_link_options(project_sanitizers INTERFACE ${_san})
endif()
