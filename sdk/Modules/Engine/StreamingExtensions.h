// StreamingExtensions: helpers for files in the streaming-assets folder.
#pragma once

#include <engine/web/AudioClip.h>

#include <optional>
#include <string>

namespace tarsa {

struct StreamingExtensions {
  // The audio format for a file by its extension (from the file name's last dot, any case):
  // ".ogg" OggVorbis, ".wav" Wav, ".mp3" Mpeg, anything else Unknown (the engine decides).
  static engine::AudioType DetermineAudioType(const std::string& filePath);
  // The streaming-assets folder joined with `relativePath`, or nothing when the path would
  // leave the folder: absolute, with a ".." part, through a symbolic link that leads outside,
  // or holding "://" (it would be read as a URL).
  static std::optional<std::string> JoinInside(const std::string& folder, const std::string& relativePath);
};

}  // namespace tarsa
