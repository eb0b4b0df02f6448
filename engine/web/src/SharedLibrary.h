// Libraries loaded with dlopen on first use rather than by the loader at start-up (CurlLibrary,
// ZipLibrary): loaded once per process, opened, and their entry points resolved into typed
// function pointers.
#pragma once
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <mutex>
#include <string>

namespace engine::detail {

// What loading a library gave: its entry points, or why there are none.
template <typename Library>
struct LoadedLibrary {
  Library library{};
  bool ok = false;
  std::string error;
};

// `load()` (a LoadedLibrary<Library>) the first time, the same answer every later time: the
// entry points, or nothing with `error` saying why.
template <typename Library, typename Load>
const Library* LoadOnce(Load load, std::string& error) {
  static std::once_flag once;
  static LoadedLibrary<Library> loaded;
  std::call_once(once, [&] { loaded = load(); });
  if (!loaded.ok) {
    error = loaded.error;
    return nullptr;
  }
  return &loaded.library;
}

#ifndef __EMSCRIPTEN__

// Never closed: what a library sets up lives to the end of the process. Null, with `error`
// naming `file` and dlerror()'s reason, when it does not load.
inline void* OpenSharedLibrary(const char* file, std::string& error) {
  void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    error = std::string("cannot load ") + file + ": " + (why ? why : "unknown error");
  }
  return handle;
}

// The symbol `name` of `handle` as the function pointer `slot` is; false (and `error` set) when
// `file` has no such symbol.
template <typename Fn>
bool Resolve(void* handle, const char* file, const char* name, Fn& slot, std::string& error) {
  void* symbol = dlsym(handle, name);
  if (!symbol) {
    error = std::string(file) + " has no " + name;
    return false;
  }
  slot = reinterpret_cast<Fn>(symbol);
  return true;
}

#endif  // !__EMSCRIPTEN__

}  // namespace engine::detail
