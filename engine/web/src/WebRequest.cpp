/*
 * Carries one download from the main thread's side: a request is made by a factory, sent once, and
 * read after it is done. Send gives the engine's worker a shared job and registers the request as
 * pending; Poll later copies the outcome across when the job has finished. Abort settles the
 * request at once without waiting for the worker. The remaining functions recognise URL schemes
 * and turn file paths into URLs.
 */
#include "engine/web/WebRequest.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "WebWorker.h"

namespace engine {

std::string_view WebResultName(WebResult result) {
  switch (result) {
    case WebResult::InProgress:
      return "InProgress";
    case WebResult::Success:
      return "Success";
    case WebResult::ConnectionError:
      return "ConnectionError";
    case WebResult::ProtocolError:
      return "ProtocolError";
    case WebResult::DataProcessingError:
      return "DataProcessingError";
  }
  return "InProgress";
}

bool IsSupportedUrl(std::string_view url) {
  auto colon = url.find("://");
  if (colon == std::string_view::npos) return false;
  std::string scheme;
  for (char c : url.substr(0, colon)) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme == "http" || scheme == "https" || scheme == "file";
}

bool StartsWithScheme(std::string_view text) {
  const std::size_t colon = text.find("://");
  if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  for (char c : text.substr(0, colon))
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
  return true;
}

std::string FileUrl(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  // A file URL has no relative form: a relative path is taken from the working folder.
  std::string full = path;
  // With working folder /w, "a/../b.ogg" becomes "/w/b.ogg". If the folder cannot be found, the
  // path stays as given and gets a leading slash below.
  if (!path.empty() && path.front() != '/') {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (!ec) full = absolute.lexically_normal().string();
  }
  std::string url = "file://";
  if (full.empty() || full.front() != '/') url += '/';
  // Unsigned, as isalnum and the hex lookup need values from 0 to 255. A space (0x20) becomes
  // "%20", and a UTF-8 letter is escaped byte by byte.
  for (unsigned char c : full) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += hex[c >> 4];
      url += hex[c & 15];
    }
  }
  return url;
}

WebRequest::WebRequest(std::string url, Kind kind, AudioType audioType)
    : url_(std::move(url)), kind_(kind), audioType_(audioType) {}

std::unique_ptr<WebRequest> WebRequest::Get(std::string url) {
  return std::unique_ptr<WebRequest>(new WebRequest(std::move(url), Kind::Bytes, AudioType::Unknown));
}

std::unique_ptr<WebRequest> WebRequest::GetAssetBundle(std::string url) {
  return std::unique_ptr<WebRequest>(new WebRequest(std::move(url), Kind::AssetBundle, AudioType::Unknown));
}

std::unique_ptr<WebRequest> WebRequest::GetAudioClip(std::string urlOrPath, AudioType type) {
  // Only a leading scheme makes a URL: "sounds/http://x.ogg" is a (strange) path.
  if (!StartsWithScheme(urlOrPath)) urlOrPath = FileUrl(urlOrPath);
  return std::unique_ptr<WebRequest>(new WebRequest(std::move(urlOrPath), Kind::AudioClip, type));
}

// The worker's pending list holds a raw pointer to this request, and Abort takes it out.
WebRequest::~WebRequest() { Abort(); }

void WebRequest::Send() {
  if (sent_) return;
  sent_ = true;
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) {
    // Fails without a job, which is why the readers below test job_.
    done_ = true;
    result_ = WebResult::ConnectionError;
    error_ = "no engine is running";
    return;
  }
  worker_ = engine->GetService<detail::WebService>().Worker();
  job_ = std::make_shared<detail::WebJob>();
  job_->url = url_;
  job_->kind = kind_;
  job_->audioType = audioType_;
  // Submit may finish the job at once, but the request still learns of it only from a later Poll.
  worker_->AddPending(this);
  worker_->Submit(job_);
}

// Does nothing before Send or after the end. Setting done_ makes later polls return early, so a
// job that still succeeds cannot replace "aborted".
void WebRequest::Abort() {
  if (!sent_ || done_) return;
  worker_->Cancel(job_);
  worker_->RemovePending(this);
  done_ = true;
  result_ = WebResult::ConnectionError;
  error_ = "aborted";
}

void WebRequest::Poll() {
  // The acquire load pairs with the release in FinishJob, so the fields copied below are complete.
  if (done_ || !job_ || !job_->finished.load(std::memory_order_acquire)) return;
  done_ = true;
  result_ = job_->result;
  responseCode_ = job_->responseCode;
  error_ = job_->error;
}

const std::vector<std::uint8_t>& WebRequest::Data() const {
  static const std::vector<std::uint8_t> none;
  // done_ alone is not enough: after Abort the worker may still be writing the body. For a bundle
  // the body is empty, as the archive was freed once unpacked.
  return done_ && job_ && job_->finished.load(std::memory_order_acquire) ? job_->body : none;
}

std::shared_ptr<AssetBundle> WebRequest::TakeAssetBundle() const {
  // The job keeps its reference, so repeated calls return the same bundle; requests of another
  // kind give null.
  return result_ == WebResult::Success && job_ ? job_->bundle : nullptr;
}

std::shared_ptr<AudioClip> WebRequest::TakeAudioClip() const {
  return result_ == WebResult::Success && job_ ? job_->clip : nullptr;
}

detail::WaitAwaiter WaitRequest::operator co_await() const {
  // The wait keeps only this pointer, so the request must outlive it.
  const WebRequest* r = &request;
  return WaitUntil{[r] { return r->IsDone(); }}.operator co_await();
}

}  // namespace engine
