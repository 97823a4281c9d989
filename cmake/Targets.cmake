# Small functions so every program, library and test is declared the same way.
#
#   add_core_library(name SOURCES ... [DEPENDS ...])     portable code, every build
#   add_unit_test(name SOURCES ... [DEPENDS ...]         GoogleTest, native build; PROPERTIES
#                 [PROPERTIES prop value ...])           are set on each of its ctest tests
#   add_benchmark_program(name SOURCES ... [DEPENDS ...]) Google Benchmark, native build
#   add_fuzz_target(name SOURCES ... [DEPENDS ...])      libFuzzer, fuzz build
#   add_native_tool(name SOURCES ... [DEPENDS ...])      Linux tools, native and bench builds
#   add_windows_program(name [SCREEN_SAVER] [CONSOLE] [UNICODE_ENTRY]
#                       SOURCES ... [DEPENDS ...] [DIST_DESTINATION dir])
#                                                        MinGW builds only

set(KESTRUNE_NATIVE_TESTS OFF)
if(NOT WIN32 AND NOT KESTRUNE_FUZZ)
  set(KESTRUNE_NATIVE_TESTS ON)
endif()

function(_kestrune_common_flags target)
  target_link_libraries(${target} PRIVATE project_warnings project_sanitizers)
  if(KESTRUNE_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
  endif()
endfunction()

function(add_core_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  # Its own folder only: a target reaches the headers of the libraries it links, no others.
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  _kestrune_common_flags(${name})
endfunction()

# An executable of our own sources and DEPENDS, plus the given framework libraries.
function(_kestrune_executable name framework)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} ${framework})
  _kestrune_common_flags(${name})
endfunction()

function(add_unit_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PROPERTIES" ${ARGN})
  if(KESTRUNE_NATIVE_TESTS)
    _kestrune_executable(${name} "GTest::gmock;GTest::gtest_main" SOURCES ${ARG_SOURCES} DEPENDS ${ARG_DEPENDS})
    set(properties)
    if(ARG_PROPERTIES)
      set(properties PROPERTIES ${ARG_PROPERTIES})
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_PREFIX "${name}." ${properties})
  endif()
endfunction()

function(add_benchmark_program name)
  if(NOT WIN32 AND NOT KESTRUNE_FUZZ)
    _kestrune_executable(${name} benchmark::benchmark_main ${ARGN})
  endif()
endfunction()

function(add_native_tool name)
  if(NOT WIN32 AND NOT KESTRUNE_FUZZ)
    _kestrune_executable(${name} "" ${ARGN})
  endif()
endfunction()

# A fuzz target is also a ctest test in the fuzz build: a short run over its seed
# corpus (folder <name>_corpus beside its first source, if present) that must not
# crash, with the words of its input format (<name>.dict beside it, if present).
function(add_fuzz_target name)
  if(NOT KESTRUNE_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  _kestrune_executable(${name} "" ${ARGN})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  list(GET ARG_SOURCES 0 first_source)
  get_filename_component(first_source ${first_source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  get_filename_component(beside ${first_source} DIRECTORY)
  set(corpus ${beside}/${name}_corpus)
  set(dictionary ${beside}/${name}.dict)
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}_work)
  file(MAKE_DIRECTORY ${work})
  set(options -runs=20000 -seed=1)
  if(EXISTS ${dictionary})
    list(APPEND options -dict=${dictionary})
  endif()
  set(folders ${work})
  if(EXISTS ${corpus})
    list(APPEND folders ${corpus})
  endif()
  add_test(NAME fuzz.${name} COMMAND ${name} ${options} ${folders})
endfunction()

function(add_windows_program name)
  if(NOT WIN32)
    return()
  endif()
  cmake_parse_arguments(ARG "SCREEN_SAVER;CONSOLE;UNICODE_ENTRY" "DIST_DESTINATION" "SOURCES;DEPENDS" ${ARGN})
  if(ARG_CONSOLE)
    add_executable(${name} ${ARG_SOURCES})
  else()
    add_executable(${name} WIN32 ${ARG_SOURCES})
  endif()
  if(ARG_SCREEN_SAVER)
    set_target_properties(${name} PROPERTIES SUFFIX ".scr")
  endif()
  if(ARG_UNICODE_ENTRY)
    target_link_options(${name} PRIVATE -municode)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
  _kestrune_common_flags(${name})
  # The version resources read kestrune_version.h; windres reports no header dependencies,
  # so a new version must be named as one.
  target_include_directories(${name} PRIVATE ${CMAKE_BINARY_DIR}/generated)
  foreach(source ${ARG_SOURCES})
    if(source MATCHES "\\.rc$")
      set_property(SOURCE ${source} APPEND PROPERTY OBJECT_DEPENDS ${KESTRUNE_VERSION_HEADER})
    endif()
  endforeach()
  if(DEFINED ARG_DIST_DESTINATION)
    set_property(GLOBAL APPEND PROPERTY KESTRUNE_DIST_ITEMS "${name}|${ARG_DIST_DESTINATION}")
  endif()
endfunction()

# Files that go into the distribution folder as they are (pictures, data).
function(add_dist_files)
  cmake_parse_arguments(ARG "" "DESTINATION" "FILES" ${ARGN})
  foreach(f ${ARG_FILES})
    set_property(GLOBAL APPEND PROPERTY KESTRUNE_DIST_FILES "${f}|${ARG_DESTINATION}")
  endforeach()
endfunction()

# add_identical_output_test(name GOLDEN line... COMMAND renderer args...)
# Runs a headless renderer with --hash and passes when it prints exactly the golden lines
# ("frame N hash H"), recorded from a known-good run: a change to any pixel of any frame drawn
# fails it. Only record new golden lines for a change meant to alter the picture.
function(add_identical_output_test name)
  cmake_parse_arguments(ARG "" "" "GOLDEN;COMMAND" ${ARGN})
  list(JOIN ARG_GOLDEN "\n" expected)
  add_test(NAME identical_output.${name} COMMAND ${ARG_COMMAND})
  set_tests_properties(identical_output.${name} PROPERTIES
                       PASS_REGULAR_EXPRESSION "^${expected}\n$" LABELS identical_output)
endfunction()
