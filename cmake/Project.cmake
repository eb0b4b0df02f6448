# Warnings and sanitizers shared by every target of the project.
add_library(project_options INTERFACE)
target_compile_options(project_options INTERFACE -Wall -Wextra -Wpedantic)
if(STRAYBULLET_WERROR)
  target_compile_options(project_options INTERFACE -Werror)
endif()
if(STRAYBULLET_SANITIZE)
  target_compile_options(project_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(project_options INTERFACE -fsanitize=address,undefined)
endif()
if(STRAYBULLET_FUZZ)
  # Coverage for libFuzzer on every target of the project; fuzz/ links the fuzzer's runtime.
  target_compile_options(project_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# libc++ for every target of the tree, third-party sources built here included. Libraries that
# come built on libstdc++ still link when no standard-library type crosses their interface (Bullet,
# SDL2, the C libraries); GoogleTest's does not, so it is built from its sources below.
if(STRAYBULLET_LIBCXX)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "STRAYBULLET_LIBCXX needs clang (CXX=clang++)")
  endif()
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-stdlib=libc++>)
  add_link_options(-stdlib=libc++)
endif()

# GoogleTest as GTest::gtest and GTest::gtest_main: Debian's build, or on libc++ one made from
# the sources Debian ships in /usr/src/googletest (its C++ interface takes std::string, so a
# libstdc++ build cannot link into a libc++ program).
set(STRAYBULLET_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources, for builds on libc++")
# GoogleTest is needed for the tests only: without it (a machine set up just to play, scripts/setup
# run) the tree builds the game and leaves the tests out.
macro(straybullet_find_gtest)
  if(STRAYBULLET_LIBCXX AND EXISTS ${STRAYBULLET_GTEST_SOURCE_DIR}/CMakeLists.txt)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(${STRAYBULLET_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
    if(NOT TARGET GTest::gtest)  # GoogleTest 1.11 and later name them so themselves
      add_library(GTest::gtest ALIAS gtest)
      add_library(GTest::gtest_main ALIAS gtest_main)
    endif()
  elseif(NOT STRAYBULLET_LIBCXX)
    find_package(GTest)
  endif()
endmacro()

# The standard headers every library uses and the engine's main header, parsed once per library
# instead of once per source file: most of a source's compile time was spent reading them. GCC
# builds only (release, sanitizers); the clang builds (libc++, fuzz, the browser) and clang-tidy
# read every file on its own, so each one still has to include what it uses.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(STRAYBULLET_PCH_DEFAULT ON)
else()
  set(STRAYBULLET_PCH_DEFAULT OFF)
endif()
option(STRAYBULLET_PCH "Precompile the common headers of each library (GCC)" ${STRAYBULLET_PCH_DEFAULT})
set(STRAYBULLET_COMMON_HEADERS
  <algorithm> <chrono> <cstdint> <functional> <map> <memory> <optional> <ostream> <stdexcept> <string>
  <string_view> <unordered_map> <utility> <vector> <engine/Engine.h>)
# (With <string> precompiled, GCC 12's -Warray-bounds misfires on `std::string("literal") + text`
# inlined into a caller: write `"literal" + std::string(text)`.)
# straybullet_precompile(target): the common headers, precompiled for the target's sources.
function(straybullet_precompile target)
  if(STRAYBULLET_PCH)
    target_precompile_headers(${target} PRIVATE ${STRAYBULLET_COMMON_HEADERS})
  endif()
endfunction()

# Where the game's assets live; tests and benchmarks load the same scenes.
set(STRAYBULLET_ASSETS_DIR ${CMAKE_SOURCE_DIR}/game/assets CACHE PATH "Asset folder")

# Test code in the optimised tree carries line tables, not full debug information: a failure
# or a backtrace still names file, line and function, and a test file compiles in about two
# thirds of the time (GCC's variable tracking through GoogleTest's expanded macros is most of
# the rest). The code under test keeps full debug information; the sanitizer tree builds
# everything with it.
function(straybullet_test_debug_info target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-g1>)
endfunction()

# straybullet_test(name SOURCES...): one GoogleTest executable per layer, run through ctest.
# LABEL names a ctest label for every test of the program (`gl`: it renders through Mesa's
# software rasteriser, whose threads LeakSanitizer's exit check cannot always stop; scripts/test
# runs those without the leak check in the sanitizer build).
function(straybullet_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main project_options)
  target_compile_definitions(${name} PRIVATE STRAYBULLET_ASSETS_DIR="${STRAYBULLET_ASSETS_DIR}")
  # GoogleTest's header is most of what a test file compiles: parse it once per test binary.
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h>)
  straybullet_test_debug_info(${name})
  set(properties ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  if(T_LABEL)
    list(APPEND properties LABELS ${T_LABEL})
  endif()
  # The test list is read when ctest runs, not by running each new binary during the build.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()

# Adds a folder of the tree when it has a CMakeLists.txt and is not in STRAYBULLET_SKIP.
function(straybullet_add_part dir)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt AND NOT rel IN_LIST STRAYBULLET_SKIP)
    add_subdirectory(${dir})
  endif()
endfunction()
