// libcurl, loaded on the first web request rather than at start-up: with its TLS, HTTP/2, SSH,
// Kerberos and LDAP libraries it is most of what the dynamic loader would otherwise map for a
// run that never downloads anything. Only the few entry points the worker calls are resolved.
#pragma once
#ifndef __EMSCRIPTEN__
#include <curl/curl.h>

#include <string>

namespace engine::detail {

// The libcurl entry points the web worker uses, resolved from the loaded library.
struct CurlLibrary {
  CURLcode (*globalInit)(long flags);
  CURLM* (*multiInit)();
  CURLMcode (*multiCleanup)(CURLM* multi);
  CURLMcode (*multiWakeup)(CURLM* multi);
  CURLMcode (*multiAddHandle)(CURLM* multi, CURL* easy);
  CURLMcode (*multiRemoveHandle)(CURLM* multi, CURL* easy);
  CURLMcode (*multiPerform)(CURLM* multi, int* running);
  CURLMsg* (*multiInfoRead)(CURLM* multi, int* queued);
  CURLMcode (*multiPoll)(CURLM* multi, curl_waitfd* extra, unsigned count, int timeoutMs, int* ready);
  CURL* (*easyInit)();
  void (*easyCleanup)(CURL* easy);
  CURLcode (*easySetopt)(CURL* easy, CURLoption option, ...);
  CURLcode (*easyGetinfo)(CURL* easy, CURLINFO info, ...);
  const char* (*easyStrerror)(CURLcode code);
};

// The file dlopen is given; the soname of libcurl's ABI since 7.16.
inline constexpr const char* kCurlLibraryFile = "libcurl.so.4";

// Loads libcurl once per process (later calls return the same answer) and initialises it.
// Nothing when it cannot be loaded; `error` then names the file and says why (dlerror).
const CurlLibrary* LoadCurlLibrary(std::string& error);

}  // namespace engine::detail
#endif  // !__EMSCRIPTEN__
