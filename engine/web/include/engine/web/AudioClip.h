// Audio clips loaded at run time (streaming assets, downloads): the encoded bytes and what the
// engine can tell about them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The encodings the engine can play. Unknown leaves the choice to the content.
enum class AudioType { Unknown, OggVorbis, Wav, Mpeg };
std::string_view AudioTypeName(AudioType type);  // "Unknown", "OggVorbis", "Wav", "Mpeg"

// An encoded clip; the audio backend decodes it when played.
class AudioClip {
 public:
  // Checks that `bytes` hold audio of `type` (for Unknown: of any known type, which then
  // becomes the clip's type). Null and `error` set when they do not.
  static std::shared_ptr<AudioClip> FromBytes(std::string name, AudioType type, std::vector<std::uint8_t> bytes,
                                              std::string& error);

  // The name it was loaded under (its path or URL).
  const std::string& Name() const { return name_; }
  // The encoding.
  AudioType Type() const { return type_; }
  // The encoded bytes.
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  // Known for WAV (read from its header); 0 for the compressed formats.
  int Channels() const { return channels_; }
  // Samples per second (WAV; 0 for the compressed formats).
  int Frequency() const { return frequency_; }
  // The length (WAV; 0 for the compressed formats).
  double LengthSeconds() const { return length_; }

 private:
  std::string name_;
  AudioType type_ = AudioType::Unknown;
  std::vector<std::uint8_t> bytes_;
  int channels_ = 0;
  int frequency_ = 0;
  double length_ = 0;
};

}  // namespace engine
