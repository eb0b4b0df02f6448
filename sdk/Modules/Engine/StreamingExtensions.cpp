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
  // A "://" would make the joined path read as a URL further down; no file inside needs one.
  if (relativePath.empty() || relative.has_root_path() || relativePath.find("://") != std::string::npos)
    return std::nullopt;
  for (const auto& part : relative)
    if (part == "..") return std::nullopt;
  const std::filesystem::path joined = std::filesystem::path(folder) / relative;
  // Symbolic links are followed to where they really lead: a link inside the folder to a file
  // outside it is outside. The real folder is compared, so a folder reached through a link
  // itself still works.
  std::error_code ec;
  const std::filesystem::path realFolder = std::filesystem::weakly_canonical(folder, ec);
  if (ec) return std::nullopt;
  const std::filesystem::path realFile = std::filesystem::weakly_canonical(joined, ec);
  if (ec) return std::nullopt;
  auto [inFolder, inFile] = std::mismatch(realFolder.begin(), realFolder.end(), realFile.begin(), realFile.end());
  if (inFolder != realFolder.end() || inFile == realFile.end()) return std::nullopt;
  return joined.string();
}

}  // namespace tarsa
