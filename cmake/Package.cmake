# The SDK and the engine as a package another game can use: `cmake --install <build> --prefix P`
# puts the public headers, the libraries (static, or shared with -DBUILD_SHARED_LIBS=ON) and the
# CMake package files under P, so that
#
#   find_package(TarsaSDK 3.17 REQUIRED)          # OPTIONAL_COMPONENTS Desktop for the window
#   target_link_libraries(mygame PRIVATE Tarsa::SDK Tarsa::EngineHeadless)
#
# works, and P/lib/pkgconfig/tarsa-sdk.pc (and tarsa-sdk-desktop.pc for the window) serves
# projects that do not use CMake.
#
# The libraries alone are the target `tarsa_package` (`cmake --build <build> --target
# tarsa_package`, then the install): the tests, benchmarks and the game are not needed for it.
# Debug and Release trees install into one prefix side by side: a Debug library carries the
# suffix "d" (libtarsa_sdkd.a) and each configuration has its own export file, so a game's Debug
# build links the Debug libraries. Install the Debug tree first: the pkg-config files are the
# last tree's.
#
# Headers go to P/include: the engine's and the packages' include/ folders as they are, the
# SDK's game-facing folders under include/TarsaSDK (their includes are relative to sdk/). Only
# public headers are installed; `cmake --install <build> --component TarsaHeaders` installs just
# them, without a build (scripts/docs does).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Exported name of each target, Tarsa::<name>. The desktop backend has a file of its own: it
# needs SDL2 and OpenGL, which a headless game should not have to find.
set(TARSA_PACKAGE_TARGETS
  engine_core EngineCore
  engine_headless EngineHeadless
  engine_physics EnginePhysics
  engine_web EngineWeb
  ragdoll Ragdoll
  localization Localization
  adnetwork AdNetwork
  tarsa_sdk SDKModules
  tarsa_startup SDK)

set(tarsa_targets "")
set(tarsa_missing "")
while(TARSA_PACKAGE_TARGETS)
  list(POP_FRONT TARSA_PACKAGE_TARGETS target name)
  if(TARGET ${target})
    set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
    list(APPEND tarsa_targets ${target})
  else()
    list(APPEND tarsa_missing ${target})
  endif()
endwhile()
if(tarsa_missing)
  message(STATUS "TarsaSDK package: not installable, this build leaves out ${tarsa_missing}")
  return()
endif()

# The package's version is the SDK's own (TARSA_SDK_VERSION, TarsaSDK::Version), read so the
# two never drift.
file(STRINGS ${CMAKE_SOURCE_DIR}/sdk/Master/Version.h tarsa_version_line
  REGEX "#define TARSA_SDK_VERSION \"[0-9.]+\"")
string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+" TARSA_SDK_VERSION "${tarsa_version_line}")
if(NOT TARSA_SDK_VERSION)
  message(FATAL_ERROR "TarsaSDK package: no version found in sdk/Master/Version.h")
endif()

set(TARSA_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/TarsaSDK)
set(TARSA_SDK_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/TarsaSDK)  # sdk/CMakeLists.txt names it too

# Shared, the installed libraries find each other beside themselves, wherever the prefix moves.
set(TARSA_INSTALLED_LIBRARIES ${tarsa_targets})
if(TARGET engine_desktop)
  list(APPEND TARSA_INSTALLED_LIBRARIES engine_desktop)
endif()
set_target_properties(${TARSA_INSTALLED_LIBRARIES} PROPERTIES DEBUG_POSTFIX d INSTALL_RPATH "$ORIGIN")
add_custom_target(tarsa_package DEPENDS ${TARSA_INSTALLED_LIBRARIES})

install(TARGETS ${tarsa_targets} EXPORT TarsaSDKTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT TarsaLibraries
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT TarsaLibraries
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT TarsaSDKTargets NAMESPACE Tarsa:: DESTINATION ${TARSA_CMAKE_DIR} COMPONENT TarsaLibraries)

foreach(dir engine/core engine/backends/headless engine/physics engine/web
    packages/ragdoll packages/localization packages/adnetwork)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/${dir}/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
    COMPONENT TarsaHeaders FILES_MATCHING PATTERN "*.h")
endforeach()
# The SDK's public folders (the start-up hook is Master/Startup.h), and the one header outside
# them that a game needs: the provider enumerations the settings name
# (Modules/Core/BuildPipeline/ProviderTypes.h, included by CoreInterfaces/IPlatformMapping.h).
foreach(dir Interfaces Master CoreInterfaces)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/sdk/${dir} DESTINATION ${TARSA_SDK_INCLUDE_DIR}
    COMPONENT TarsaHeaders FILES_MATCHING PATTERN "*.h")
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/sdk/Modules/Core/BuildPipeline/ProviderTypes.h
  DESTINATION ${TARSA_SDK_INCLUDE_DIR}/Modules/Core/BuildPipeline COMPONENT TarsaHeaders)

if(TARGET engine_desktop)
  set_target_properties(engine_desktop PROPERTIES EXPORT_NAME EngineDesktop)
  install(TARGETS engine_desktop EXPORT TarsaSDKDesktopTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT TarsaLibraries
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT TarsaLibraries
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(EXPORT TarsaSDKDesktopTargets NAMESPACE Tarsa:: DESTINATION ${TARSA_CMAKE_DIR} COMPONENT TarsaLibraries)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/engine/backends/desktop/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
    COMPONENT TarsaHeaders FILES_MATCHING PATTERN "*.h")
endif()

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/TarsaSDKConfig.cmake.in
  ${CMAKE_BINARY_DIR}/package/TarsaSDKConfig.cmake
  INSTALL_DESTINATION ${TARSA_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/TarsaSDKConfigVersion.cmake
  VERSION ${TARSA_SDK_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/package/TarsaSDKConfig.cmake ${CMAKE_BINARY_DIR}/package/TarsaSDKConfigVersion.cmake
  DESTINATION ${TARSA_CMAKE_DIR} COMPONENT TarsaLibraries)

# pkg-config: relocatable, the prefix found from the file's own place.
file(RELATIVE_PATH TARSA_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
# The libraries' names carry this tree's suffix (Debug: "d").
set(TARSA_PC_SUFFIX "")
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(TARSA_PC_SUFFIX d)
endif()
set(tarsa_pc_files tarsa-sdk)
if(TARGET engine_desktop)
  list(APPEND tarsa_pc_files tarsa-sdk-desktop)
endif()
foreach(pc ${tarsa_pc_files})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${pc}.pc.in ${CMAKE_BINARY_DIR}/package/${pc}.pc @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/package/${pc}.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT TarsaLibraries)
endforeach()
