// Web requests: downloads run by libcurl on one worker thread (http, https and file URLs), or in
// the browser build by the browser itself (file URLs there name the module's own files); the
// main loop takes the results over once a frame, at the end of the frame, so a request reads
// as done from one whole frame to the next and never changes under a running step.
//
//   auto request = engine::WebRequest::GetAssetBundle("https://example.org/level.zip");
//   request->Send();
//   co_await engine::WaitRequest{*request};
//   if (request->Result() == engine::WebResult::Success) use(request->TakeAssetBundle());
//
// [SECTION] Results
// - ConnectionError: the transfer failed (no server, refused, time-out, unreadable file, a
//   scheme other than http, https and file).
// - ProtocolError: the server answered with an HTTP status of 400 or more.
// - DataProcessingError: the bytes arrived but are not what the request asked for (a bundle
//   that is not a zip archive, a clip that is not audio of the asked format).
// Destroying a request aborts its transfer; requests never outlive their worker's data.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Sequence.h"
#include "engine/web/AssetBundle.h"
#include "engine/web/AudioClip.h"

namespace engine {

// How a request ended: still running, done, no connection, an HTTP error status, content that could not be read.
enum class WebResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };
// "InProgress", "Success", "ConnectionError", "ProtocolError", "DataProcessingError".
std::string_view WebResultName(WebResult result);

// True for the URL schemes requests accept: http, https and file (case-insensitive).
bool IsSupportedUrl(std::string_view url);
// True when `text` begins with a URL scheme and "://" ("ftp://x", not "music/http://x").
bool StartsWithScheme(std::string_view text);
// A file URL for a local path ("/a b/c.ogg" -> "file:///a%20b/c.ogg"); a relative path is taken
// from the working folder.
std::string FileUrl(const std::string& path);

namespace detail {
struct WebJob;
class WebWorker;
}  // namespace detail

// A download on the engine's web worker (libcurl's thread, or the browser); create, Send, then read it on the main
// thread once IsDone (or wait with WaitRequest).
class WebRequest {
 public:
  // What the downloaded bytes become.
  enum class Kind { Bytes, AssetBundle, AudioClip };

  // [SECTION] Creating (nothing is transferred before Send)
  // Downloads the bytes at `url` (http, https or file).
  static std::unique_ptr<WebRequest> Get(std::string url);
  // Downloads a zip archive and reads it as an asset bundle.
  static std::unique_ptr<WebRequest> GetAssetBundle(std::string url);
  // `urlOrPath` is a URL (it begins with a scheme and "://") or a local file path, relative ones
  // from the working folder; AudioType::Unknown lets the content decide.
  static std::unique_ptr<WebRequest> GetAudioClip(std::string urlOrPath, AudioType type);

  ~WebRequest();  // aborts a transfer still running
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // Starts the transfer on the current engine's web worker. Sending twice does nothing.
  void Send();
  // Stops the transfer; the request then reads as done with a connection error.
  void Abort();

  // [SECTION] Reading (main thread)
  // The URL asked for.
  const std::string& Url() const { return url_; }
  // What the bytes become.
  Kind GetKind() const { return kind_; }
  // The transfer has ended, one way or the other (as seen at the last poll, once a frame).
  bool IsDone() const { return done_; }
  // How it ended (InProgress until done).
  WebResult Result() const { return result_; }
  // The HTTP status code (0 when there was none: file URLs, failed connections).
  long ResponseCode() const { return responseCode_; }
  // What went wrong, "" on success.
  const std::string& Error() const { return error_; }
  // The downloaded bytes (empty until done).
  const std::vector<std::uint8_t>& Data() const;
  // The downloaded bundle or clip once the request succeeded (null otherwise). The request
  // keeps it too until destroyed.
  std::shared_ptr<AssetBundle> TakeAssetBundle() const;
  // The downloaded clip once the request succeeded (null otherwise).
  std::shared_ptr<AudioClip> TakeAudioClip() const;

  // Engine side: takes over the worker's result if the transfer has ended.
  void Poll();

 private:
  WebRequest(std::string url, Kind kind, AudioType audioType);

  std::string url_;
  Kind kind_;
  AudioType audioType_;
  std::shared_ptr<detail::WebJob> job_;
  std::shared_ptr<detail::WebWorker> worker_;
  bool sent_ = false;
  bool done_ = false;
  WebResult result_ = WebResult::InProgress;
  long responseCode_ = 0;
  std::string error_;
};

// Resume on the first frame on which `request` reads as done.
struct WaitRequest {
  // The request to wait for; it must outlive the wait.
  const WebRequest& request;
  // Suspends the routine until the request is done.
  detail::WaitAwaiter operator co_await() const;
};

}  // namespace engine
