# SPDX-License-Identifier: GPL-3.0-or-later
# Build helpers shared by every folder:
#   kv_library(name SOURCES ... [LIBS ...])   one library per folder
#   kv_add_test(name SOURCES ... LIBS ... [GUI] [LOCALE])
#   kv_add_fuzzer(name SOURCES ... LIBS ... CORPUS dir)
#   kv_use_pch(target GUI|TEST|GUITEST)  for targets made without the above
# GUI tests get a test main that starts the toolkit (run them under Xvfb);
# LOCALE tests run a second time under de_DE.UTF-8, since number text must not
# depend on the process locale; their test main takes the locale for the run.

set(KV_WARNINGS -Wall -Wextra)
if(KV_WERROR)
  list(APPEND KV_WARNINGS -Werror)
  # GCC 12 at -O3 warns of overlapping or out-of-bounds copies inside
  # libstdc++'s own string concatenation and vector growth (false alarms of
  # its restrict and bounds analysis): kept warnings there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    list(APPEND KV_WARNINGS -Wno-error=restrict -Wno-error=array-bounds)
  endif()
endif()

if(KV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(KV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KV_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Every library and test sees the source root, so includes name their folder:
#   #include "base/RVPStr.h"
set(KV_SOURCE_ROOT ${CMAKE_SOURCE_DIR})
set(KV_EMPTY_SOURCE ${CMAKE_BINARY_DIR}/generated/kv_empty.cpp)
if(NOT EXISTS ${KV_EMPTY_SOURCE})
  file(WRITE ${KV_EMPTY_SOURCE} "// intentionally empty\n")
endif()

# Compiler cache: ccache when it is installed, also when the caller already
# named it as launcher. Precompiled headers need the sloppiness: without it
# every unit that uses one is compiled again (the header is newer than the
# cache entry, and its macros and time stamps are not hashed).
option(KV_CCACHE "Compile through ccache when it is installed" ON)
if(KV_CCACHE)
  if(NOT CMAKE_CXX_COMPILER_LAUNCHER)
    find_program(KV_CCACHE_PROGRAM ccache)
    set(kv_launcher ${KV_CCACHE_PROGRAM})
  elseif(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "(^|/)ccache$")
    set(kv_launcher ${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
  if(kv_launcher)
    set(kv_launcher ${CMAKE_COMMAND} -E env
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${kv_launcher})
    set(CMAKE_C_COMPILER_LAUNCHER ${kv_launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${kv_launcher})
  endif()
endif()

# Precompiled headers, one per kind of target, built once and reused
# (REUSE_FROM) by every target of that kind, which share their compile
# options: the toolkit's headers for the windowed libraries, GoogleTest for
# the tests, both for the window tests. Display-free libraries get none, so
# their includes stay complete and nothing of the toolkit's windows is in
# reach there. Configure with -DKV_PCH=OFF to check that every file includes
# what it uses. The fuzz build (clang, no tests) does without.
option(KV_PCH "Precompile the toolkit and GoogleTest headers" ON)
if(KV_FUZZ)
  set(KV_PCH OFF)
endif()
set(KV_PCH_STD <algorithm> <cstdint> <functional> <map> <memory> <string> <string_view> <vector>)
set(KV_PCH_WX <wx/wx.h> <wx/docview.h> <wx/filename.h> <wx/image.h> <wx/xrc/xmlres.h>)
set(KV_PCH_GTEST <gtest/gtest.h>)
# HACK: GCC 12 loses the system-header state of library code that comes in
# through a precompiled header, so its -O2 string diagnostics fire inside
# libstdc++ (char_traits, new_allocator) where a test builds long strings.
# They stay on for units without one; drop this once the compiler keeps it.
set(KV_PCH_OPTIONS)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  set(KV_PCH_OPTIONS -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread -Wno-restrict)
endif()

# Test code is compiled with -O1 and line tables only (-g1) in the optimised
# builds: GoogleTest's macros make large functions whose full optimisation
# and full debug information took half of all compile time, for no gain at
# run time. Backtraces still name file and line. The code under test keeps
# the build type's flags. The test headers' precompiled form shares them.
set(KV_TEST_OPTIONS)
if(CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release|MinSizeRel)$")
  set(KV_TEST_OPTIONS -O1 -g1)
endif()

# kv_test_options(target): the compile options of test code (see above).
function(kv_test_options target)
  target_compile_options(${target} PRIVATE ${KV_TEST_OPTIONS})
endfunction()

# Test binaries are built from batches of their sources (unity build): each
# unit pays a few seconds for the GoogleTest and toolkit headers, even
# precompiled, which was a third of a test's compile time. The build without
# precompiled headers compiles every source alone, so that it still finds a
# file that does not include what it uses.
if(KV_PCH OR KV_FUZZ)
  set(KV_UNITY_TESTS ON)
else()
  set(KV_UNITY_TESTS OFF)
endif()

# A test binary built from batches of its sources, where the build has them.
function(kv_unity_test name)
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${KV_UNITY_TESTS} UNITY_BUILD_BATCH_SIZE 8)
  if(KV_UNITY_TESTS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # In a batch every source but the first counts as included, so GCC
    # would take each fixture of an anonymous namespace for a header's.
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

function(kv_pch_host name)
  cmake_parse_arguments(H "TEST" "" "HEADERS;LIBS" ${ARGN})
  add_library(${name} OBJECT ${KV_EMPTY_SOURCE})
  target_include_directories(${name} PRIVATE ${KV_SOURCE_ROOT} ${CMAKE_BINARY_DIR}/generated)
  target_compile_options(${name} PRIVATE ${KV_WARNINGS} ${KV_PCH_OPTIONS})
  target_link_libraries(${name} PRIVATE ${H_LIBS})
  target_precompile_headers(${name} PRIVATE ${H_HEADERS})
  if(H_TEST)
    kv_test_options(${name})
  endif()
endfunction()

# Called once the toolkit and GoogleTest are found.
function(kv_pch_hosts)
  if(NOT KV_PCH)
    return()
  endif()
  kv_pch_host(kv_pch_test TEST HEADERS ${KV_PCH_STD} ${KV_PCH_GTEST} LIBS GTest::gtest wx::base)
  if(KV_GUI)
    kv_pch_host(kv_pch_gui HEADERS ${KV_PCH_STD} ${KV_PCH_WX} LIBS wx::gui)
    kv_pch_host(kv_pch_guitest TEST HEADERS ${KV_PCH_STD} ${KV_PCH_WX} ${KV_PCH_GTEST} LIBS wx::gui GTest::gtest)
  endif()
endfunction()

# kv_use_pch(target KIND): KIND is GUI (a windowed library or program),
# TEST or GUITEST.
function(kv_use_pch target kind)
  string(TOLOWER ${kind} kind)
  if(KV_PCH AND TARGET kv_pch_${kind})
    target_precompile_headers(${target} REUSE_FROM kv_pch_${kind})
    target_compile_options(${target} PRIVATE ${KV_PCH_OPTIONS})
  endif()
  if(kind MATCHES "test$")
    kv_test_options(${target})
  endif()
endfunction()

function(kv_library name)
  cmake_parse_arguments(L "" "" "SOURCES;LIBS" ${ARGN})
  # A folder may add its sources later with target_sources(); until it has
  # any, an empty unit keeps the library valid.
  if(NOT L_SOURCES)
    set(L_SOURCES ${KV_EMPTY_SOURCE})
  endif()
  add_library(${name} STATIC ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${KV_SOURCE_ROOT} ${CMAKE_BINARY_DIR}/generated)
  target_compile_options(${name} PRIVATE ${KV_WARNINGS})
  target_link_libraries(${name} PUBLIC ${L_LIBS})
  if("wx::gui" IN_LIST L_LIBS)
    kv_use_pch(${name} GUI)
  endif()
endfunction()

function(kv_add_test name)
  cmake_parse_arguments(T "GUI;LOCALE" "" "SOURCES;LIBS" ${ARGN})
  if(T_GUI AND NOT KV_GUI)
    return()
  endif()
  # A source in two test binaries is compiled twice: put shared code in a
  # library or a header of tests/support instead.
  get_property(known GLOBAL PROPERTY KV_TEST_SOURCES)
  foreach(source IN LISTS T_SOURCES)
    get_filename_component(path ${source} ABSOLUTE)
    if(path IN_LIST known)
      message(FATAL_ERROR "${name}: ${source} is already compiled into another test")
    endif()
    set_property(GLOBAL APPEND PROPERTY KV_TEST_SOURCES ${path})
  endforeach()
  add_executable(${name} ${T_SOURCES})
  kv_unity_test(${name})
  target_compile_options(${name} PRIVATE ${KV_WARNINGS})
  kv_test_options(${name})
  target_include_directories(${name} PRIVATE ${KV_SOURCE_ROOT} ${CMAKE_CURRENT_SOURCE_DIR})
  if(T_GUI)
    target_link_libraries(${name} PRIVATE ${T_LIBS} kv_test_gui_main GTest::gtest)
    kv_use_pch(${name} GUITEST)
  elseif(T_LOCALE)
    target_link_libraries(${name} PRIVATE ${T_LIBS} kv_test_locale_main GTest::gtest wx::base)
    kv_use_pch(${name} TEST)
  else()
    # wx::base for its compile options: the shared header is built with
    # them, and a unit built without them could not use it.
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gtest wx::base)
    kv_use_pch(${name} TEST)
  endif()
  target_compile_definitions(${name} PRIVATE KV_TEST_DATA_DIR="${KV_SOURCE_ROOT}/tests/data")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "LC_ALL=C.UTF-8;LANG=C.UTF-8;KV_TEST_LOCALE=C")
  if(T_GUI)
    # Window tests share one display, where focus and the clipboard are
    # global: they run one at a time.
    set_tests_properties(${name} PROPERTIES LABELS gui RESOURCE_LOCK display)
  else()
    set_property(GLOBAL APPEND PROPERTY KV_NOGUI_TESTS ${name})
  endif()
  if(T_LOCALE)
    add_test(NAME ${name}_de COMMAND ${name})
    set_tests_properties(${name}_de PROPERTIES ENVIRONMENT "LC_ALL=de_DE.UTF-8;LANG=de_DE.UTF-8;KV_TEST_LOCALE=de_DE")
  endif()
endfunction()

function(kv_add_fuzzer name)
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(NOT KV_FUZZ)
    return()
  endif()
  add_executable(${name} ${F_SOURCES})
  target_include_directories(${name} PRIVATE ${KV_SOURCE_ROOT})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY KV_FUZZERS "${name}=${F_CORPUS}")
endfunction()

# Called once at the end of the top CMakeLists: aggregate targets and lists
# that scripts/test reads.
function(kv_finish_targets)
  get_property(nogui GLOBAL PROPERTY KV_NOGUI_TESTS)
  add_custom_target(nogui_tests)
  if(nogui)
    add_dependencies(nogui_tests ${nogui})
  endif()
  get_property(fuzzers GLOBAL PROPERTY KV_FUZZERS)
  add_custom_target(fuzzers)
  set(lines "")
  foreach(entry IN LISTS fuzzers)
    string(REPLACE "=" ";" parts "${entry}")
    list(GET parts 0 exe)
    list(GET parts 1 corpus)
    add_dependencies(fuzzers ${exe})
    string(APPEND lines "${exe} ${corpus}\n")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/fuzzers.txt "${lines}")
endfunction()
