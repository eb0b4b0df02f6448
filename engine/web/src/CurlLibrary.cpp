/*
 * Fills the table of libcurl function pointers through dlopen and dlsym, runs libcurl's global
 * set-up, and keeps the outcome, success or failure, for the rest of the process.
 */
#ifndef __EMSCRIPTEN__
#include "CurlLibrary.h"

#include "SharedLibrary.h"

namespace engine::detail {
namespace {

using Loaded = LoadedLibrary<CurlLibrary>;

Loaded Load() {
  Loaded loaded;
  void* handle = OpenSharedLibrary(kCurlLibraryFile, loaded.error);
  if (!handle) return loaded;
  auto resolve = [&](const char* name, auto& slot) {
    return Resolve(handle, kCurlLibraryFile, name, slot, loaded.error);
  };
  CurlLibrary& c = loaded.library;
  // The chain stops at the first missing symbol, so the error names that one and later slots stay
  // null; LoadOnce hands the table out only when `ok` is true.
  loaded.ok = resolve("curl_global_init", c.globalInit) && resolve("curl_multi_init", c.multiInit) &&
              resolve("curl_multi_cleanup", c.multiCleanup) && resolve("curl_multi_wakeup", c.multiWakeup) &&
              resolve("curl_multi_add_handle", c.multiAddHandle) &&
              resolve("curl_multi_remove_handle", c.multiRemoveHandle) &&
              resolve("curl_multi_perform", c.multiPerform) && resolve("curl_multi_info_read", c.multiInfoRead) &&
              resolve("curl_multi_poll", c.multiPoll) && resolve("curl_easy_init", c.easyInit) &&
              resolve("curl_easy_cleanup", c.easyCleanup) && resolve("curl_easy_setopt", c.easySetopt) &&
              resolve("curl_easy_getinfo", c.easyGetinfo) && resolve("curl_easy_strerror", c.easyStrerror);
  // Runs inside LoadOnce's call_once, so threads asking at the same time cannot initialise libcurl
  // twice.
  if (loaded.ok && c.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    loaded.ok = false;
    loaded.error = std::string(kCurlLibraryFile) + " did not initialise";
  }
  return loaded;
}

}  // namespace

const CurlLibrary* LoadCurlLibrary(std::string& error) { return LoadOnce<CurlLibrary>(Load, error); }

}  // namespace engine::detail
#endif  // !__EMSCRIPTEN__
