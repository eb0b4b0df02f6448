/*
 * Turns downloaded bytes into an audio clip after checking that their leading signature fits the
 * wanted type. An Unknown type is settled by trying the known signatures in turn. Only WAV data is
 * examined further, for its channels, frequency and length; the other formats are kept without
 * decoding. The clip takes over the bytes once every check has passed.
 */
#include "engine/web/AudioClip.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// The top byte is widened before its shift, since a value of 0x80 or more shifted by 24 would not
// fit a signed int.
std::uint32_t Le32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

bool LooksLikeWav(const std::vector<std::uint8_t>& b) {
  // Bytes 4 to 7 hold the RIFF size, which is not compared.
  return b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WAVE", 4) == 0;
}
bool LooksLikeOgg(const std::vector<std::uint8_t>& b) { return b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0; }
bool LooksLikeMpeg(const std::vector<std::uint8_t>& b) {
  if (b.size() >= 3 && std::memcmp(b.data(), "ID3", 3) == 0) return true;
  // The mask keeps the top three bits, so 0xFF 0xFB matches: 0xFB & 0xE0 is 0xE0.
  return b.size() >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0;  // frame sync
}

bool Matches(AudioType type, const std::vector<std::uint8_t>& b) {
  switch (type) {
    case AudioType::Wav:
      return LooksLikeWav(b);
    case AudioType::OggVorbis:
      return LooksLikeOgg(b);
    case AudioType::Mpeg:
      return LooksLikeMpeg(b);
    case AudioType::Unknown:
      return false;
  }
  return false;
}

}  // namespace

std::string_view AudioTypeName(AudioType type) {
  switch (type) {
    case AudioType::Unknown:
      return "Unknown";
    case AudioType::OggVorbis:
      return "OggVorbis";
    case AudioType::Wav:
      return "Wav";
    case AudioType::Mpeg:
      return "Mpeg";
  }
  return "Unknown";
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string name, AudioType type, std::vector<std::uint8_t> bytes,
                                                std::string& error) {
  if (type == AudioType::Unknown) {
    for (AudioType t : {AudioType::Wav, AudioType::OggVorbis, AudioType::Mpeg})
      if (Matches(t, bytes)) {
        type = t;
        break;
      }
    if (type == AudioType::Unknown) {
      error = "content is not audio of a known format";
      return nullptr;
    }
  } else if (!Matches(type, bytes)) {
    error = "content is not " + std::string(AudioTypeName(type)) + " audio";
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::move(name);
  clip->type_ = type;
  if (type == AudioType::Wav) {
    // Walk the chunks for "fmt " and "data"; a clip without both is not playable.
    std::size_t at = 12;
    std::uint32_t byteRate = 0, dataBytes = 0;
    bool fmt = false, data = false;
    // Guarantees the eight header bytes, a four-letter id and a size, before they are read.
    while (at + 8 <= bytes.size()) {
      std::uint32_t size = Le32(&bytes[at + 4]);
      const std::uint8_t* body = &bytes[at + 8];
      std::size_t available = bytes.size() - at - 8;
      // The fields read here end at byte 12 of the body, within the 16 bytes required.
      if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && size >= 16 && available >= 16) {
        clip->channels_ = Le16(body + 2);
        clip->frequency_ = static_cast<int>(Le32(body + 4));
        byteRate = Le32(body + 8);
        fmt = true;
      } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
        // A data chunk cut short counts only the bytes present, so the length matches what can be
        // played.
        dataBytes = static_cast<std::uint32_t>(std::min<std::size_t>(size, available));
        data = true;
      }
      // A chunk reaching past the end is the last one. Leaving here also keeps the step below from
      // overflowing.
      if (size > available) break;
      // Chunks are padded to an even size: a 5-byte body advances 8 + 5 + 1 = 14 bytes.
      at += 8 + size + (size & 1);
    }
    // A frequency above the int range has turned negative in the cast and is refused here too.
    if (!fmt || !data || clip->channels_ <= 0 || clip->frequency_ <= 0) {
      error = "WAV audio without a valid format or data chunk";
      return nullptr;
    }
    // 352800 data bytes at 176400 bytes per second last 2 seconds; a byte rate of zero gives
    // length 0 rather than a division by zero.
    clip->length_ = byteRate ? double(dataBytes) / byteRate : 0;
  }
  clip->bytes_ = std::move(bytes);
  return clip;
}

}  // namespace engine
