#include "Modules/Engine/StreamingExtensions.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace tarsa {

engine::AudioType StreamingExtensions::DetermineAudioType(const std::string& filePath) {
  const std::size_t slash = filePath.find_last_of('/');
  const std::string name = slash == std::string::npos ? filePath : filePath.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string::npos) return engine::AudioType::Unknown;
  std::string extension = name.substr(dot);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".ogg") return engine::AudioType::OggVorbis;
  if (extension == ".wav") return engine::AudioType::Wav;
  if (extension == ".mp3") return engine::AudioType::Mpeg;
  return engine::AudioType::Unknown;
}

std::optional<std::string> StreamingExtensions::JoinInside(const std::string& folder, const std::string& relativePath) {
  const std::filesystem::path relative(relativePath);
  if (relative.has_root_path()) return std::nullopt;
  for (const auto& part : relative)
    if (part == "..") return std::nullopt;
  return (std::filesystem::path(folder) / relative).string();
}

}  // namespace tarsa
