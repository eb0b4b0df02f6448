// The native web worker: one thread running every transfer through a libcurl multi handle.
#ifndef __EMSCRIPTEN__
#include <curl/curl.h>

#include <map>
#include <mutex>

#include "WebWorker.h"

namespace engine::detail {
namespace {

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
  std::shared_ptr<WebJob> job;
  CURL* easy = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  bool tooLarge = false;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::size_t n = size * count;
  if (t->job->body.size() + n > kMaxBodyBytes) {
    t->tooLarge = true;
    return 0;  // ends the transfer with a write error
  }
  t->job->body.insert(t->job->body.end(), data, data + n);
  return n;
}

void Complete(Transfer& t, CURLcode code) {
  WebJob& job = *t.job;
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  if (code != CURLE_OK) {
    job.responseCode = status;
    std::string text = t.tooLarge         ? "download larger than the limit"
                       : t.errorBuffer[0] ? std::string(t.errorBuffer)
                                          : std::string(curl_easy_strerror(code));
    return FinishJob(job, WebResult::ConnectionError, text);
  }
  CompleteJob(job, status);
}

}  // namespace

WebWorker::WebWorker() {
  GlobalInit();
  multi_ = curl_multi_init();
  thread_ = std::thread([this] { Run(); });
}

WebWorker::~WebWorker() {
  Stop();
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void WebWorker::Wake() {
  if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void WebWorker::Submit(std::shared_ptr<WebJob> job) {
  {
    std::lock_guard lock(mutex_);
    if (!stopping_) {
      incoming_.push_back(std::move(job));
      job = nullptr;
    }
  }
  if (job) return FinishJob(*job, WebResult::ConnectionError, "the web worker has stopped");
  Wake();
}

void WebWorker::Cancel(const std::shared_ptr<WebJob>& job) {
  job->cancelled.store(true);
  Wake();
}

void WebWorker::Stop() {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    stopping_ = true;
  }
  Wake();
  if (thread_.joinable()) thread_.join();
}

void WebWorker::Run() {
  auto* multi = static_cast<CURLM*>(multi_);
  std::map<CURL*, std::unique_ptr<Transfer>> active;
  auto drop = [&](std::map<CURL*, std::unique_ptr<Transfer>>::iterator it, const char* why) {
    curl_multi_remove_handle(multi, it->first);
    curl_easy_cleanup(it->first);
    if (why) FinishJob(*it->second->job, WebResult::ConnectionError, why);
    return active.erase(it);
  };
  for (;;) {
    std::vector<std::shared_ptr<WebJob>> fresh;
    bool stopping;
    {
      std::lock_guard lock(mutex_);
      fresh.swap(incoming_);
      stopping = stopping_;
    }
    for (auto& job : fresh) {
      if (stopping || job->cancelled.load()) {
        FinishJob(*job, WebResult::ConnectionError, "aborted");
        continue;
      }
      auto t = std::make_unique<Transfer>();
      t->job = job;
      t->easy = curl_easy_init();
      CURL* e = t->easy;
      curl_easy_setopt(e, CURLOPT_URL, job->url.c_str());
      curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
      curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");  // a server never redirects to a local file
      curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
      curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
      curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, 30L);
      curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);  // a stalled server ends the transfer
      curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, 60L);
      curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody);
      curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
      curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
      curl_multi_add_handle(multi, e);
      active.emplace(e, std::move(t));
    }
    for (auto it = active.begin(); it != active.end();) {
      if (stopping || it->second->job->cancelled.load())
        it = drop(it, "aborted");
      else
        ++it;
    }
    if (stopping) break;

    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = active.find(msg->easy_handle);
      if (it == active.end()) continue;
      CURLcode code = msg->data.result;
      Complete(*it->second, code);
      drop(it, nullptr);
    }
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
}

}  // namespace engine::detail

#endif  // !__EMSCRIPTEN__
