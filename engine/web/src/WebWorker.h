// The web worker: one thread running every transfer through a libcurl multi handle, and the
// engine service that owns it and hands finished results to the main loop once a frame.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/web/WebRequest.h"

namespace engine::detail {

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

class WebWorker {
 public:
  WebWorker();
  ~WebWorker();
  WebWorker(const WebWorker&) = delete;
  WebWorker& operator=(const WebWorker&) = delete;

  void Submit(std::shared_ptr<WebJob> job);
  void Cancel(const std::shared_ptr<WebJob>& job);
  // Ends every transfer (as connection errors) and joins the thread. Later submissions fail at once.
  void Stop();

  // [SECTION] Main thread: requests waiting for their result
  void AddPending(WebRequest* request) { pending_.push_back(request); }
  void RemovePending(WebRequest* request);
  void PollPending();

 private:
  void Run();
  void Wake();

  std::mutex mutex_;
  std::vector<std::shared_ptr<WebJob>> incoming_;
  bool stopping_ = false;
  void* multi_ = nullptr;  // CURLM*, kept out of the header
  std::thread thread_;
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
