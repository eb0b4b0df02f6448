// The browser build's web worker. The browser runs every transfer (emscripten's fetch, an
// XMLHttpRequest underneath) and calls back on the main thread between two frames, never inside
// one; the main loop polls the results at the end of each frame as natively. There are no
// threads and no waits. File URLs name the module's own file system (the preloaded assets),
// which the browser's downloads cannot reach: they are read from it at once.
#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>

#include "WebWorker.h"

namespace engine::detail {
namespace {

// What one transfer's callbacks hold: the browser owns it from emscripten_fetch to the last
// callback, so a request destroyed or a worker stopped meanwhile leaves nothing dangling.
struct Transfer {
  std::shared_ptr<WebJob> job;
};

// This emscripten's emscripten_fetch_close does not abort a running XMLHttpRequest (whose
// callbacks would then write into the freed fetch), so a fetch is only closed once it has
// ended; a cancelled job just lets its bytes go.
void Ended(emscripten_fetch_t* fetch) {
  std::unique_ptr<Transfer> transfer(static_cast<Transfer*>(fetch->userData));
  WebJob& job = *transfer->job;
  if (!job.cancelled.load() && !job.finished.load()) {
    // Status 0: no answer at all (no connection, a refused or timed-out request, or a server
    // whose answer this page may not read); the browser says no more than that.
    if (fetch->status == 0) {
      FinishJob(job, WebResult::ConnectionError,
                std::string("the browser's download failed") + (fetch->statusText[0] ? ": " : "") + fetch->statusText);
    } else if (fetch->numBytes > kMaxBodyBytes) {
      job.responseCode = fetch->status;
      FinishJob(job, WebResult::ConnectionError, "download larger than the limit");
    } else {
      const auto* data = reinterpret_cast<const std::uint8_t*>(fetch->data);
      if (data) job.body.assign(data, data + fetch->numBytes);
      CompleteJob(job, fetch->status);
    }
  }
  emscripten_fetch_close(fetch);
}

void ReadLocalFile(WebJob& job) {
  const std::optional<std::string> path = PathFromFileUrl(job.url);
  if (!path) return FinishJob(job, WebResult::ConnectionError, "not a local file URL: " + job.url);
  std::ifstream in(*path, std::ios::binary | std::ios::ate);
  if (!in) return FinishJob(job, WebResult::ConnectionError, "cannot open the file " + *path);
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<std::uint64_t>(size) > kMaxBodyBytes)
    return FinishJob(job, WebResult::ConnectionError,
                     size < 0 ? "cannot read the file " + *path : "download larger than the limit");
  in.seekg(0);
  job.body.resize(static_cast<std::size_t>(size));
  if (size > 0 && !in.read(reinterpret_cast<char*>(job.body.data()), size))
    return FinishJob(job, WebResult::ConnectionError, "cannot read the file " + *path);
  CompleteJob(job, 0);
}

bool IsFileUrl(std::string_view url) {
  return url.size() >= 7 && std::equal(url.begin(), url.begin() + 7, "file://",
                                       [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

}  // namespace

WebWorker::WebWorker() = default;
WebWorker::~WebWorker() { Stop(); }

void WebWorker::Submit(std::shared_ptr<WebJob> job) {
  if (stopping_) return FinishJob(*job, WebResult::ConnectionError, "the web worker has stopped");
  if (!IsSupportedUrl(job->url))
    return FinishJob(*job, WebResult::ConnectionError, "unsupported URL (http, https or file): " + job->url);
  if (IsFileUrl(job->url)) return ReadLocalFile(*job);

  std::erase_if(inFlight_, [](const std::weak_ptr<WebJob>& j) {
    auto alive = j.lock();
    return !alive || alive->finished.load();
  });
  inFlight_.push_back(job);
  const std::string url = job->url;
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.onsuccess = Ended;
  attr.onerror = Ended;
  // Handed over before the call: a fetch refused at once calls back inside it.
  attr.userData = std::make_unique<Transfer>(Transfer{std::move(job)}).release();
  emscripten_fetch(&attr, url.c_str());
}

void WebWorker::Cancel(const std::shared_ptr<WebJob>& job) { job->cancelled.store(true); }

void WebWorker::Stop() {
  if (stopping_) return;
  stopping_ = true;
  for (const auto& weak : inFlight_)
    if (auto job = weak.lock(); job && !job->finished.load()) FinishJob(*job, WebResult::ConnectionError, "aborted");
  inFlight_.clear();
}

}  // namespace engine::detail

#endif  // __EMSCRIPTEN__
