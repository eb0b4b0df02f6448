/*
 * Opens libcurl at run time and fills a table of function pointers from it. The first call to
 * LoadCurlLibrary does the work under a once flag: open the file, resolve every symbol, then run
 * libcurl's global initialisation. The outcome, good or bad, is kept in a static that later calls
 * read.
 */
#ifndef __EMSCRIPTEN__
#include "CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace engine::detail {
namespace {

// The table may be used only when `ok` is true; otherwise `error` says which step failed.
struct Loaded {
  CurlLibrary library{};
  bool ok = false;
  std::string error;
};

// A symbol of `handle` as the function pointer `slot` is; false (and `error` set) when missing.
template <typename Fn>
bool Resolve(void* handle, const char* name, Fn& slot, std::string& error) {
  void* symbol = dlsym(handle, name);
  if (!symbol) {
    error = std::string(kCurlLibraryFile) + " has no " + name;
    return false;
  }
  // Fn is deduced from the slot, so the signature called is the one declared in CurlLibrary; dlsym
  // itself checks no types.
  slot = reinterpret_cast<Fn>(symbol);
  return true;
}

Loaded Load() {
  Loaded loaded;
  // Never closed: the worker thread and libcurl's own global state live to the end of the process.
  void* handle = dlopen(kCurlLibraryFile, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // dlerror may return null, which must not reach std::string.
    const char* why = dlerror();
    loaded.error = std::string("cannot load ") + kCurlLibraryFile + ": " + (why ? why : "unknown error");
    return loaded;
  }
  CurlLibrary& c = loaded.library;
  std::string& e = loaded.error;
  // The chain stops at the first missing symbol, so the error names that one.
  loaded.ok =
      Resolve(handle, "curl_global_init", c.globalInit, e) && Resolve(handle, "curl_multi_init", c.multiInit, e) &&
      Resolve(handle, "curl_multi_cleanup", c.multiCleanup, e) &&
      Resolve(handle, "curl_multi_wakeup", c.multiWakeup, e) &&
      Resolve(handle, "curl_multi_add_handle", c.multiAddHandle, e) &&
      Resolve(handle, "curl_multi_remove_handle", c.multiRemoveHandle, e) &&
      Resolve(handle, "curl_multi_perform", c.multiPerform, e) &&
      Resolve(handle, "curl_multi_info_read", c.multiInfoRead, e) &&
      Resolve(handle, "curl_multi_poll", c.multiPoll, e) && Resolve(handle, "curl_easy_init", c.easyInit, e) &&
      Resolve(handle, "curl_easy_cleanup", c.easyCleanup, e) && Resolve(handle, "curl_easy_setopt", c.easySetopt, e) &&
      Resolve(handle, "curl_easy_getinfo", c.easyGetinfo, e) &&
      Resolve(handle, "curl_easy_strerror", c.easyStrerror, e);
  // Testing `ok` first matters: globalInit is certain to be set only when every symbol was
  // resolved.
  if (loaded.ok && c.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    loaded.ok = false;
    loaded.error = std::string(kCurlLibraryFile) + " did not initialise";
  }
  return loaded;
}

}  // namespace

const CurlLibrary* LoadCurlLibrary(std::string& error) {
  static std::once_flag once;
  static Loaded loaded;
  // Concurrent first callers wait here until the load has ended. A failed load is not tried again.
  std::call_once(once, [] { loaded = Load(); });
  if (!loaded.ok) {
    error = loaded.error;
    return nullptr;
  }
  return &loaded.library;
}

}  // namespace engine::detail
#endif  // !__EMSCRIPTEN__
