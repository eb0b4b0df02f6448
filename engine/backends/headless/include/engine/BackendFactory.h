// The backend a run asks for on its command line, made in one place for every game's main: the
// headless backend (--headless) or the desktop window.
//
// The window (SDL2, OpenGL, Dear ImGui, SDL2_mixer and the hundred-odd shared libraries behind
// them) costs a headless run nothing: natively it is a module file next to the executable
// (kDesktopModuleFile), loaded only when a window is asked for, whose code takes the engine's
// symbols from the program (the program exports them). A program that links the desktop backend
// library itself (the browser build, a game on the package's Desktop component) uses that one
// and loads nothing.
#pragma once

#include <memory>
#include <stdexcept>

#include "engine/Backend.h"
#include "engine/Options.h"

namespace engine {

// There is no window backend to run on: the module file is missing or unusable, or the build
// has none. The message names the file and says why; `--headless` still runs.
class BackendError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The desktop backend module's file name, looked for in the running executable's folder.
inline constexpr const char* kDesktopModuleFile = "engine-desktop.so";

// --headless: a HeadlessBackend with the options' --frames, --seconds, --device and --input
// script (a DataError names a bad script). Otherwise the desktop window, as
// CreateDesktopBackend makes it (a DesktopError when there is no display or no GL), or a
// BackendError when there is no window backend to load.
std::unique_ptr<Backend> CreateBackend(const Options& options);

}  // namespace engine
