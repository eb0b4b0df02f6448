// The native web worker: one thread running every transfer through a libcurl multi handle, on
// the library loaded when the first worker starts (CurlLibrary.h).
#ifndef __EMSCRIPTEN__
#include <map>
#include <mutex>

#include "CurlLibrary.h"
#include "WebWorker.h"

namespace engine::detail {
namespace {

// Lives on the heap because libcurl keeps raw pointers to it and to its errorBuffer; it must stay
// in place until the easy handle is cleaned up.
struct Transfer {
  std::shared_ptr<WebJob> job;
  CURL* easy = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  bool tooLarge = false;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::size_t n = size * count;
  // Tested before the insert, so the body never grows past the limit. The flag lets Complete give
  // the real reason instead of libcurl's general write error.
  if (t->job->body.size() + n > kMaxBodyBytes) {
    t->tooLarge = true;
    return 0;  // ends the transfer with a write error
  }
  t->job->body.insert(t->job->body.end(), data, data + n);
  return n;
}

// Runs on the worker thread while the easy handle still exists, since the status is read from it.
// CompleteJob unpacks bundles here too, and the other transfers wait meanwhile.
void Complete(const CurlLibrary& curl, Transfer& t, CURLcode code) {
  WebJob& job = *t.job;
  long status = 0;
  curl.easyGetinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  if (code != CURLE_OK) {
    // Set before FinishJob, whose release store publishes the result fields to the main thread.
    job.responseCode = status;
    std::string text = t.tooLarge         ? "download larger than the limit"
                       : t.errorBuffer[0] ? std::string(t.errorBuffer)
                                          : std::string(curl.easyStrerror(code));
    return FinishJob(job, WebResult::ConnectionError, text);
  }
  CompleteJob(job, status);
}

}  // namespace

WebWorker::WebWorker() : curl_(LoadCurlLibrary(loadError_)) {
  if (!curl_) return;  // every transfer fails with loadError_
  multi_ = curl_->multiInit();
  if (!multi_) {
    curl_ = nullptr;
    loadError_ = std::string(kCurlLibraryFile) + " could not start a transfer";
    return;
  }
  // Started last, because Run reads curl_ and multi_ without a lock.
  thread_ = std::thread([this] { Run(); });
}

WebWorker::~WebWorker() {
  // The thread must be joined before the multi handle it uses is cleaned up.
  Stop();
  if (multi_) curl_->multiCleanup(static_cast<CURLM*>(multi_));
}

void WebWorker::Wake() {
  // curl_multi_wakeup may be called from any thread. A wakeup sent before the poll begins makes
  // that poll return at once, so none is lost.
  if (multi_) curl_->multiWakeup(static_cast<CURLM*>(multi_));
}

void WebWorker::Submit(std::shared_ptr<WebJob> job) {
  if (!curl_) return FinishJob(*job, WebResult::ConnectionError, loadError_);
  {
    std::lock_guard lock(mutex_);
    // The flag and the queue share one mutex, and Run takes both together. No job can therefore
    // slip in after Run has seen the stop and emptied the queue.
    if (!stopping_) {
      incoming_.push_back(std::move(job));
      job = nullptr;
    }
  }
  // A job still held here was refused; it is finished outside the lock.
  if (job) return FinishJob(*job, WebResult::ConnectionError, "the web worker has stopped");
  Wake();
}

void WebWorker::Cancel(const std::shared_ptr<WebJob>& job) {
  // Only sets the flag; Run drops the transfer on its next pass, so libcurl's handles stay with
  // one thread.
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
  // Not joinable when the constructor gave up before starting the thread.
  if (thread_.joinable()) thread_.join();
}

void WebWorker::Run() {
  const CurlLibrary& curl = *curl_;
  auto* multi = static_cast<CURLM*>(multi_);
  std::map<CURL*, std::unique_ptr<Transfer>> active;
  // The order matters: detach from the multi handle, clean up the easy handle, and only then free
  // the Transfer that libcurl points to. Returns the next iterator so that loops can go on.
  auto drop = [&](std::map<CURL*, std::unique_ptr<Transfer>>::iterator it, const char* why) {
    curl.multiRemoveHandle(multi, it->first);
    curl.easyCleanup(it->first);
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
      t->easy = curl.easyInit();
      CURL* e = t->easy;
      curl.easySetopt(e, CURLOPT_URL, job->url.c_str());
      curl.easySetopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
      curl.easySetopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");  // a server never redirects to a local file
      curl.easySetopt(e, CURLOPT_FOLLOWLOCATION, 1L);
      curl.easySetopt(e, CURLOPT_MAXREDIRS, 5L);
      // Keeps libcurl from using signals for timeouts, which is unsuitable in a process with
      // several threads.
      curl.easySetopt(e, CURLOPT_NOSIGNAL, 1L);
      curl.easySetopt(e, CURLOPT_CONNECTTIMEOUT, 30L);
      curl.easySetopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);  // a stalled server ends the transfer
      // Under 1 byte per second for 60 seconds ends the transfer. There is no limit on the total
      // time, so a slow but moving download may go on.
      curl.easySetopt(e, CURLOPT_LOW_SPEED_TIME, 60L);
      curl.easySetopt(e, CURLOPT_WRITEFUNCTION, &WriteBody);
      curl.easySetopt(e, CURLOPT_WRITEDATA, t.get());
      curl.easySetopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
      curl.multiAddHandle(multi, e);
      active.emplace(e, std::move(t));
    }
    for (auto it = active.begin(); it != active.end();) {
      if (stopping || it->second->job->cancelled.load())
        it = drop(it, "aborted");
      else
        ++it;
    }
    // The loop above has dropped every transfer by now, so `active` is empty.
    if (stopping) break;

    int running = 0;
    curl.multiPerform(multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl.multiInfoRead(multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = active.find(msg->easy_handle);
      if (it == active.end()) continue;
      // Copied out first, because `msg` does not survive the removal of its handle in drop.
      CURLcode code = msg->data.result;
      Complete(curl, *it->second, code);
      drop(it, nullptr);
    }
    // Sleeps until there is socket activity, a wakeup or a second has passed.
    curl.multiPoll(multi, nullptr, 0, 1000, nullptr);
  }
}

}  // namespace engine::detail

#endif  // !__EMSCRIPTEN__
