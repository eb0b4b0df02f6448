/*
 * Turns names into GL textures and keeps them in a map until the object dies. Get answers from the
 * map or has Load generate a built-in image or decode a file, and Upload creates the GL object. A
 * failed load goes back through Get for the white texture and is cached under the requested name,
 * so its error is not logged again. Loading and destruction both call GL, so the context must be
 * current for both.
 */
#include "Textures.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/Log.h"

namespace engine::desktop {
namespace {

// Expects tightly packed RGBA rows, and leaves the new texture bound and the unpack alignment at
// 1.
Texture Upload(int w, int h, const std::uint8_t* rgba, bool smooth) {
  Texture t{0, w, h};
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

// A stand-in that shares another entry's GL texture and must not delete it.
Texture Borrowed(Texture t) {
  // The parameter is a copy, so the cached original keeps its ownership.
  t.owned = false;
  return t;
}

// A white disc with a soft one-pixel edge on transparent black.
Texture Circle() {
  constexpr int n = 128;
  std::vector<std::uint8_t> px(static_cast<std::size_t>(n) * n * 4, 255);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float dx = static_cast<float>(x) + 0.5f - n / 2.0f, dy = static_cast<float>(y) + 0.5f - n / 2.0f;
      // Distance inside a radius of 63: alpha is full up to 62.5 from the centre and zero from
      // 63.5. In row 64, x = 126 lies about 62.5 out and gets 254, x = 127 about 63.5 out and gets
      // 0.
      float edge = n / 2.0f - 1 - std::sqrt(dx * dx + dy * dy);
      // Only alpha is rewritten; the colour stays white even where transparent, so filtering does
      // not darken the rim.
      px[(y * n + x) * 4 + 3] = static_cast<std::uint8_t>(std::clamp(edge + 0.5f, 0.0f, 1.0f) * 255);
    }
  return Upload(n, n, px.data(), true);
}

}  // namespace

Textures::Textures(std::string assetsPath) : assetsPath_(std::move(assetsPath)) {}

Textures::~Textures() {
  for (auto& [name, t] : cache_)
    if (t.id && t.owned) glDeleteTextures(1, &t.id);
}

const Texture& Textures::Get(const std::string& name) {
  auto it = cache_.find(name);
  if (it != cache_.end()) return it->second;
  // Load may itself insert the white entry; map nodes stay put, so references handed out earlier
  // remain valid.
  return cache_.emplace(name, Load(name)).first->second;
}

Texture Textures::Load(const std::string& name) {
  if (name == "builtin:circle") return Circle();
  if (name == "builtin:white" || name.empty()) {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    return Upload(1, 1, white, false);
  }
  namespace fs = std::filesystem;
  std::vector<fs::path> candidates{fs::path(assetsPath_) / name, fs::path(assetsPath_) / "Resources" / name};
  if (fs::path(name).is_absolute()) candidates.insert(candidates.begin(), name);
  // The count is fixed beforehand because the loop appends. "ui/a" is tried as given in both
  // folders, then as "ui/a.png" in both.
  for (std::size_t i = 0, n = candidates.size(); i < n; ++i)
    if (!candidates[i].has_extension()) candidates.push_back(fs::path(candidates[i]) += ".png");
  for (const fs::path& p : candidates) {
    std::error_code ec;
    // With the error code, an unreadable path counts as absent instead of throwing.
    if (!fs::is_regular_file(p, ec)) continue;
    int w = 0, h = 0, channels = 0;
    std::uint8_t* data = stbi_load(p.c_str(), &w, &h, &channels, 4);
    if (!data) {
      Log::Error("texture '" + name + "' (" + p.string() + ") cannot be decoded: " + stbi_failure_reason() +
                 "; it is drawn white");
      // A file that exists but cannot be decoded ends the search; later candidates are not tried.
      return Borrowed(Get("builtin:white"));
    }
    Texture t = Upload(w, h, data, true);
    stbi_image_free(data);
    return t;
  }
  Log::Error("texture '" + name + "' not found under " + assetsPath_ + "; it is drawn white");
  return Borrowed(Get("builtin:white"));
}

}  // namespace engine::desktop
