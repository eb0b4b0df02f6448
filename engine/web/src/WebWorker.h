// The web worker: what runs every transfer, and the engine service that owns it and hands
// finished results to the main loop once a frame. Natively one thread runs the transfers
// through a libcurl multi handle (CurlWebWorker.cpp); in the browser build the browser runs them
// and calls back on the main thread between frames (BrowserWebWorker.cpp). Both end a job the
// same way (FinishJob, CompleteJob), so a request reads alike on either.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <mutex>
#include <thread>
#endif

#include "engine/Engine.h"
#include "engine/web/WebRequest.h"

namespace engine::detail {

struct CurlLibrary;

// A download larger than this is cut off as a failed transfer: memory is not the server's to spend.
constexpr std::size_t kMaxBodyBytes = 512u << 20;

// One transfer. The worker writes the result fields, then sets `finished` (release); the main
// thread reads them only after seeing `finished` (acquire).
struct WebJob {
  std::string url;
  WebRequest::Kind kind = WebRequest::Kind::Bytes;
  AudioType audioType = AudioType::Unknown;
  std::atomic<bool> cancelled{false};
  std::atomic<bool> finished{false};

  WebResult result = WebResult::InProgress;
  long responseCode = 0;
  std::string error;
  std::vector<std::uint8_t> body;
  std::shared_ptr<AssetBundle> bundle;
  std::shared_ptr<AudioClip> clip;
};

// Ends `job` with `result` and `error`; the request takes them over at its next poll.
void FinishJob(WebJob& job, WebResult result, std::string error);
// Ends a transfer that got its answer: `status` is the HTTP status (0 where there is none, as
// for files). 400 and above is a protocol error; otherwise `job.body` becomes what the request
// asked for, or a data processing error naming what is wrong with it.
void CompleteJob(WebJob& job, long status);
// The local path a file URL names ("file:///a%20b" -> "/a b"; the host may be empty or
// "localhost"); nothing when `url` is no file URL or its escapes are broken.
std::optional<std::string> PathFromFileUrl(std::string_view url);

class WebWorker {
 public:
  WebWorker();
  ~WebWorker();
  WebWorker(const WebWorker&) = delete;
  WebWorker& operator=(const WebWorker&) = delete;

  void Submit(std::shared_ptr<WebJob> job);
  void Cancel(const std::shared_ptr<WebJob>& job);
  // Ends every transfer (as connection errors); later submissions fail at once.
  void Stop();

  // [SECTION] Main thread: requests waiting for their result
  void AddPending(WebRequest* request) { pending_.push_back(request); }
  void RemovePending(WebRequest* request);
  void PollPending();

 private:
#ifdef __EMSCRIPTEN__
  bool stopping_ = false;
  std::vector<std::weak_ptr<WebJob>> inFlight_;  // what Stop ends; the browser's callbacks own the jobs
#else
  void Run();
  void Wake();

  std::string loadError_;              // why libcurl is not there: the error of every transfer then
  const CurlLibrary* curl_ = nullptr;  // none when libcurl could not be loaded (after loadError_)
  std::mutex mutex_;
  std::vector<std::shared_ptr<WebJob>> incoming_;
  bool stopping_ = false;
  void* multi_ = nullptr;  // CURLM*, kept out of the header
  std::thread thread_;
#endif
  std::vector<WebRequest*> pending_;
};

// The engine's web service: created on the first request, stopped with the engine.
class WebService : public Service {
 public:
  explicit WebService(Engine&) : worker_(std::make_shared<WebWorker>()) {}
  ~WebService() override { worker_->Stop(); }
  void EndOfFrame() override { worker_->PollPending(); }
  const std::shared_ptr<WebWorker>& Worker() const { return worker_; }

 private:
  std::shared_ptr<WebWorker> worker_;
};

}  // namespace engine::detail
