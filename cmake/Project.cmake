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

# Where the game's assets live; tests and benchmarks load the same scenes.
set(STRAYBULLET_ASSETS_DIR ${CMAKE_SOURCE_DIR}/game/assets CACHE PATH "Asset folder")

# straybullet_test(name SOURCES...): one GoogleTest executable per layer, run through ctest.
function(straybullet_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main project_options)
  target_compile_definitions(${name} PRIVATE STRAYBULLET_ASSETS_DIR="${STRAYBULLET_ASSETS_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endfunction()

# Adds a folder of the tree when it has a CMakeLists.txt and is not in STRAYBULLET_SKIP.
function(straybullet_add_part dir)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt AND NOT rel IN_LIST STRAYBULLET_SKIP)
    add_subdirectory(${dir})
  endif()
endfunction()
