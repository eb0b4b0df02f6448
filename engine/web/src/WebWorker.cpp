// What both transports share: how a job ends, how its bytes become a bundle or a clip, file URLs
// back to paths, and the main thread's list of requests waiting for their results.
#include "WebWorker.h"

#include <algorithm>
#include <cctype>

namespace engine::detail {

void FinishJob(WebJob& job, WebResult result, std::string error) {
  job.result = result;
  job.error = std::move(error);
  job.finished.store(true, std::memory_order_release);
}

void CompleteJob(WebJob& job, long status) {
  job.responseCode = status;
  if (status >= 400) return FinishJob(job, WebResult::ProtocolError, "HTTP/" + std::to_string(status));
  std::string error;
  switch (job.kind) {
    case WebRequest::Kind::Bytes:
      break;
    case WebRequest::Kind::AssetBundle:
      job.bundle = AssetBundle::FromZip(job.url, job.body, error);
      if (!job.bundle) return FinishJob(job, WebResult::DataProcessingError, error);
      std::vector<std::uint8_t>().swap(job.body);  // unpacked: free the archive, not only empty it
      break;
    case WebRequest::Kind::AudioClip:
      job.clip = AudioClip::FromBytes(job.url, job.audioType, std::move(job.body), error);
      job.body.clear();
      if (!job.clip) return FinishJob(job, WebResult::DataProcessingError, error);
      break;
  }
  FinishJob(job, WebResult::Success, "");
}

std::optional<std::string> PathFromFileUrl(std::string_view url) {
  constexpr std::string_view scheme = "file://";
  if (url.size() < scheme.size()) return std::nullopt;
  for (std::size_t i = 0; i < scheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return std::nullopt;
  std::string_view rest = url.substr(scheme.size());
  const std::size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  std::string host(rest.substr(0, slash));
  std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
  if (!host.empty() && host != "localhost") return std::nullopt;  // another machine's file
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
  };
  std::string path;
  for (std::size_t i = slash; i < rest.size(); ++i) {
    if (rest[i] != '%') {
      path += rest[i];
      continue;
    }
    const int hi = i + 2 < rest.size() ? hex(rest[i + 1]) : -1, lo = hi >= 0 ? hex(rest[i + 2]) : -1;
    if (lo < 0 || hi * 16 + lo == 0) return std::nullopt;  // a NUL would cut the path short
    path += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return path;
}

void WebWorker::RemovePending(WebRequest* request) {
  pending_.erase(std::remove(pending_.begin(), pending_.end(), request), pending_.end());
}

void WebWorker::PollPending() {
  // Poll never touches the list, so walking it here is safe; done requests leave it afterwards.
  for (WebRequest* r : pending_) r->Poll();
  pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [](WebRequest* r) { return r->IsDone(); }),
                 pending_.end());
}

}  // namespace engine::detail
