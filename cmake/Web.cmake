# The browser build: the same engine, SDK and game compiled with emscripten (emcmake; scripts/build
# web). Its libraries come from scripts/web-deps, built for WebAssembly from Debian's source
# packages into STRAYBULLET_WEB_DEPS; nothing of the host's /usr/include or /usr/lib may reach it.
# SQLite, libcurl, GoogleTest, the benchmarks and the fuzz targets stay out: the page keeps the
# store, the browser runs the downloads, and the tests run on the native builds.
set(STRAYBULLET_WEB_DEPS "${CMAKE_BINARY_DIR}/../web-deps" CACHE PATH "scripts/web-deps' output folder")
get_filename_component(STRAYBULLET_WEB_DEPS "${STRAYBULLET_WEB_DEPS}" ABSOLUTE)
set(STRAYBULLET_WEB_PREFIX "${STRAYBULLET_WEB_DEPS}/prefix")
if(NOT EXISTS "${STRAYBULLET_WEB_PREFIX}/lib/pkgconfig/imgui.pc")
  message(FATAL_ERROR "the browser build needs the libraries scripts/web-deps builds; none in ${STRAYBULLET_WEB_DEPS}")
endif()

foreach(option STRAYBULLET_BENCH STRAYBULLET_FUZZ STRAYBULLET_SANITIZE STRAYBULLET_LIBCXX)
  if(${option})
    message(STATUS "browser build: ${option} does not apply; left off")
    set(${option} OFF CACHE BOOL "" FORCE)
  endif()
endforeach()

# pkg-config reads the web prefix alone, also when a build step re-runs CMake without emcmake's
# environment; CMake's searches may look inside the prefix.
set(ENV{PKG_CONFIG_LIBDIR} "${STRAYBULLET_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
list(APPEND CMAKE_FIND_ROOT_PATH "${STRAYBULLET_WEB_PREFIX}")
# Dear ImGui's SDL and OpenGL3 backend sources, which the desktop backend compiles itself.
set(IMGUI_BACKENDS_DIR "${STRAYBULLET_WEB_PREFIX}/share/imgui/backends" CACHE PATH "" FORCE)

# nlohmann-json is header-only: its headers from web-deps' own include folder.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${STRAYBULLET_WEB_DEPS}/include")
# No pthreads in the browser (that would need cross-origin isolation of the page): every target
# runs on the browser's main thread, and the thread library is nothing.
add_library(Threads::Threads INTERFACE IMPORTED)

# emscripten's optimiser, run by the link, needs Node's acorn (Debian's node-acorn); the link
# finds it also when `cmake --build` runs without scripts/build's environment.
if(DEFINED ENV{NODE_PATH})
  set(STRAYBULLET_WEB_NODE_PATH "$ENV{NODE_PATH}" CACHE PATH "Node's module path for emscripten's optimiser")
else()
  set(STRAYBULLET_WEB_NODE_PATH /usr/share/nodejs CACHE PATH "Node's module path for emscripten's optimiser")
endif()
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env "NODE_PATH=${STRAYBULLET_WEB_NODE_PATH}")

# Exceptions are errors the game reports (they carry the texts), so they are caught for real:
# emscripten leaves catching out unless compile and link both ask for it.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# C++20's <coroutine> over emscripten's <experimental/coroutine> (cmake/web/include/coroutine).
# clang then warns that the experimental library goes away in LLVM 15; this emscripten is LLVM 14.
include_directories(BEFORE SYSTEM "${CMAKE_CURRENT_LIST_DIR}/web/include")
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)

# Where the game's assets sit in the module's file system (straybullet.data preloads them).
set(STRAYBULLET_WEB_ASSETS_PATH "/assets")
# The font files the desktop painter and the text metrics load, at the paths they load them from.
set(STRAYBULLET_WEB_FONTS /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)

# straybullet_web_executable(target): links `target` as the page-less module: straybullet.js
# (emscripten's loader; the page defines `Module` before loading it), straybullet.wasm and
# straybullet.data, exporting the C functions the page calls.
function(straybullet_web_executable target)
  # The page's entry points are defined in game/src/web/WebPage.cpp.
  set(exported _main _malloc _free _straybullet_send_message _straybullet_message_limit _straybullet_state)
  list(JOIN exported "," exported)

  # SHELL: keeps each pair together (CMake folds repeated options into one).
  set(preload "SHELL:--preload-file '${STRAYBULLET_ASSETS_DIR}@${STRAYBULLET_WEB_ASSETS_PATH}'")
  foreach(font ${STRAYBULLET_WEB_FONTS})
    if(NOT EXISTS "${font}")
      message(FATAL_ERROR "browser build: the font ${font} is missing (Debian package fonts-dejavu-core)")
    endif()
    list(APPEND preload "SHELL:--preload-file '${font}@${font}'")
  endforeach()
  # The built-in player's plans, found by the native search (the browser has no fork to search
  # with copies of the game): where --autoplay=serial --plans=autoplay/plans.json finds them.
  set(STRAYBULLET_WEB_PLANS "" CACHE FILEPATH "A plans file of straybullet --autoplay to ship in the page's data")
  if(STRAYBULLET_WEB_PLANS)
    if(NOT EXISTS "${STRAYBULLET_WEB_PLANS}")
      message(FATAL_ERROR "browser build: STRAYBULLET_WEB_PLANS names ${STRAYBULLET_WEB_PLANS}, which does not exist")
    endif()
    list(APPEND preload
         "SHELL:--preload-file '${STRAYBULLET_WEB_PLANS}@${STRAYBULLET_WEB_ASSETS_PATH}/StreamingAssets/autoplay/plans.json'")
  endif()
  # The data file is written by the link: assets changed, the module links again.
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS "${STRAYBULLET_ASSETS_DIR}/*")
  if(STRAYBULLET_WEB_PLANS)
    list(APPEND assets "${STRAYBULLET_WEB_PLANS}")
  endif()

  set_target_properties(${target} PROPERTIES SUFFIX ".js" LINK_DEPENDS "${assets}")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sMODULARIZE=0
    -sMIN_WEBGL_VERSION=2
    -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1
    "-sEXPORTED_FUNCTIONS=${exported}"
    "-sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString,lengthBytesUTF8,stringToUTF8"
    ${preload})
  message(STATUS "browser build: ${target} exports ${exported}")
endfunction()
