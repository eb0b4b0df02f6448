#include "engine/BackendFactory.h"

#include <string>
#include <utility>

#include "engine/headless/HeadlessBackend.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <unistd.h>

#include <mutex>
#endif

// The desktop backend's entry point, as engine/desktop/DesktopBackend.h declares it (the two
// must agree). Weak: present when the program links the desktop backend library, which forces
// the symbol into the link (its INTERFACE link options), null otherwise.
namespace engine {
using DesktopBackendFactory = std::unique_ptr<Backend> (*)(const Options& options);
extern "C" __attribute__((weak)) DesktopBackendFactory EngineDesktopBackendFactory();
}  // namespace engine

namespace engine {
namespace {

std::unique_ptr<Backend> CreateHeadless(const Options& options) {
  HeadlessDef def;
  def.maxFrames = options.frames;
  def.maxSeconds = options.seconds;
  def.device = options.device;
  def.systemLanguage = SystemLanguageOf(options);
  auto headless = std::make_unique<HeadlessBackend>(def);
  if (!options.inputFile.empty()) headless->LoadScript(options.inputFile);
  return headless;
}

#ifndef __EMSCRIPTEN__
// The running executable's folder, with a trailing slash ("" when the system will not say).
std::string ExecutableFolder() {
  std::string path(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return "";
  path.resize(static_cast<std::size_t>(n));
  return path.substr(0, path.rfind('/') + 1);
}

// Loads the module once per process; later calls give the same factory or the same error. The
// module stays loaded to the end: the backends it makes, and SDL's exit handlers, run its code.
DesktopBackendFactory LoadDesktopModule() {
  static std::once_flag once;
  static DesktopBackendFactory factory = nullptr;
  static std::string error;
  std::call_once(once, [] {
    const std::string file = ExecutableFolder() + kDesktopModuleFile;
    auto fail = [&](const char* why) {
      error = "no window: cannot load the desktop backend module " + file + ": " + (why ? why : "unknown error") +
              "; run with --headless";
    };
    // Lazily: binding every function of SDL, GL and the codecs now would cost more than the
    // loading itself. A program that lacks an engine symbol the module calls would fail at the
    // call; the binary's window test loads it with LD_BIND_NOW so that shows up there instead.
    void* module = dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!module) return fail(dlerror());
    void* entry = dlsym(module, "EngineDesktopBackendFactory");
    if (!entry) return fail(dlerror());
    factory = reinterpret_cast<DesktopBackendFactory (*)()>(entry)();
    if (!factory) fail("its entry point gave no factory");
  });
  if (!factory) throw BackendError(error);
  return factory;
}
#endif

}  // namespace

std::unique_ptr<Backend> CreateBackend(const Options& options) {
  if (options.headless) return CreateHeadless(options);
  // A weak symbol's address is null when nothing defines it.
  if (&EngineDesktopBackendFactory != nullptr) return EngineDesktopBackendFactory()(options);
#ifdef __EMSCRIPTEN__
  throw BackendError("this build has no window backend; run with --headless");
#else
  return LoadDesktopModule()(options);
#endif
}

}  // namespace engine
