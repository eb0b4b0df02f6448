#include "engine/web/WebRequest.h"

#include <cctype>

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

std::string FileUrl(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string url = "file://";
  if (path.empty() || path.front() != '/') url += '/';
  for (unsigned char c : path) {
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
  if (urlOrPath.find("://") == std::string::npos) urlOrPath = FileUrl(urlOrPath);
  return std::unique_ptr<WebRequest>(new WebRequest(std::move(urlOrPath), Kind::AudioClip, type));
}

WebRequest::~WebRequest() { Abort(); }

void WebRequest::Send() {
  if (sent_) return;
  sent_ = true;
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) {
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
  worker_->AddPending(this);
  worker_->Submit(job_);
}

void WebRequest::Abort() {
  if (!sent_ || done_) return;
  worker_->Cancel(job_);
  worker_->RemovePending(this);
  done_ = true;
  result_ = WebResult::ConnectionError;
  error_ = "aborted";
}

void WebRequest::Poll() {
  if (done_ || !job_ || !job_->finished.load(std::memory_order_acquire)) return;
  done_ = true;
  result_ = job_->result;
  responseCode_ = job_->responseCode;
  error_ = job_->error;
}

const std::vector<std::uint8_t>& WebRequest::Data() const {
  static const std::vector<std::uint8_t> none;
  return done_ && job_ && job_->finished.load(std::memory_order_acquire) ? job_->body : none;
}

std::shared_ptr<AssetBundle> WebRequest::TakeAssetBundle() const {
  return result_ == WebResult::Success && job_ ? job_->bundle : nullptr;
}

std::shared_ptr<AudioClip> WebRequest::TakeAudioClip() const {
  return result_ == WebResult::Success && job_ ? job_->clip : nullptr;
}

detail::WaitAwaiter WaitRequest::operator co_await() const {
  const WebRequest* r = &request;
  return WaitUntil{[r] { return r->IsDone(); }}.operator co_await();
}

}  // namespace engine
