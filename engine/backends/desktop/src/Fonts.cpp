/*
 * Collects the fonts, pixel sizes and characters that GUI texts need and bakes them into an ImGui
 * atlas. Want resolves a style font name to a file and records file, size and glyphs; Rebuild
 * turns the records into atlas fonts; Find picks among those without recording anything. A true
 * from Want or AddGlyphs is the caller's cue to Rebuild, and until then Find answers from the
 * previous build. Rebuild clears the atlas, so font pointers obtained earlier must not be kept
 * across it.
 */
#include "Fonts.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/Log.h"

namespace engine::desktop {
namespace {

bool Exists(const std::string& file) {
  // With an error code, a path that cannot be examined counts as missing instead of throwing.
  std::error_code ec;
  return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

bool IsHangul(ImWchar c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xA960 && c <= 0xA97F) ||
         (c >= 0xAC00 && c <= 0xD7AF);
}

// Pairs of inclusive bounds with a zero at the end, as ImGui wants glyph ranges.
std::vector<ImWchar> Ranges(const std::set<ImWchar>& glyphs) {
  std::vector<ImWchar> out;
  // The set iterates in ascending order, so a run only has to grow its upper bound: 65, 66, 67, 70
  // becomes 65, 67, 70, 70, 0.
  for (ImWchar c : glyphs) {
    if (!out.empty() && out.back() + 1 == c)
      out.back() = c;
    else
      out.insert(out.end(), {c, c});
  }
  out.push_back(0);
  return out;
}

}  // namespace

std::vector<char32_t> DecodeUtf8(std::string_view s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the length; a stray continuation byte (0x80 to 0xBF) matches
    // none and gets 0.
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask drops the length bits. E2 82 AC starts as 0x2, grows to 0x82 and ends as 0x20AC,
    // the euro sign.
    char32_t c = len == 1 ? b : b & (0x7F >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      auto cb = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((cb & 0xC0) != 0x80) ok = false;
      c = (c << 6) | (cb & 0x3F);
    }
    out.push_back(ok ? c : 0xFFFD);
    // A broken sequence gives up only its first byte, so a valid character starting right after it
    // is still decoded.
    i += ok ? static_cast<std::size_t>(len) : 1;
  }
  return out;
}

FontLibrary::FontLibrary(ImFontAtlas& atlas, FontFiles files, std::string assetsPath)
    : atlas_(atlas), files_(std::move(files)), assetsPath_(std::move(assetsPath)) {
  if (!Exists(files_.base)) {
    baseMissing_ = true;
    Log::Error("GUI: base font " + files_.base +
               " is missing (Debian package fonts-dejavu-core); text uses Dear ImGui's built-in font");
  }
  // An empty path is a font not looked for (the browser's page ships only what its languages need).
  if (!files_.hangul.empty() && !Exists(files_.hangul))
    Log::Warning("GUI: Korean font " + files_.hangul + " is missing (fonts-nanum); Hangul will not show");
  if (!files_.cjk.empty() && !Exists(files_.cjk))
    Log::Warning("GUI: CJK font " + files_.cjk +
                 " is missing (fonts-droid-fallback); Chinese and Japanese will not show");
  // Latin, Latin-1, Latin Extended-A, Cyrillic, general punctuation and the euro sign are
  // always there: they are small and cover most languages without a rebuild.
  for (auto [lo, hi] : {std::pair{0x20, 0x7E}, {0xA0, 0x17F}, {0x400, 0x45F}, {0x2010, 0x2027}, {0x20AC, 0x20AC}})
    for (int c = lo; c <= hi; ++c) glyphs_.insert(static_cast<ImWchar>(c));
}

std::string FontLibrary::FileFor(const std::string& font) {
  // These names never enter resolved_; Find falls back to the base file for names it lacks there,
  // so both agree.
  if (font.empty() || font == "DejaVuSans" || font == "DejaVu Sans") return files_.base;
  auto it = resolved_.find(font);
  if (it != resolved_.end()) return it->second;
  std::string file;
  if (font == "Bold" || font == "DejaVuSans-Bold" || font == "DejaVu Sans Bold") file = files_.bold;
  for (const std::string& candidate : {font, assetsPath_ + "/" + font, assetsPath_ + "/fonts/" + font + ".ttf"})
    if (file.empty() && Exists(candidate)) file = candidate;
  if (file.empty() || !Exists(file)) {
    Log::Warning("GUI: font '" + font + "' not found; drawing it with DejaVu Sans");
    file = files_.base;
  }
  // Caching the fallback too keeps the warning to one per name.
  return resolved_[font] = file;
}

ImFont* FontLibrary::Add(const std::string& file, float pixels, ImFontConfig cfg, const ImWchar* ranges) {
  // Each size would read the file again; the CJK fallback alone is several megabytes.
  std::vector<unsigned char>& data = fileData_[file];
  if (data.empty()) {
    std::ifstream in(file, std::ios::binary);
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (data.empty()) return nullptr;
  }
  // fileData_ keeps ownership; its entries are never erased and map nodes do not move, so the
  // atlas's pointer stays valid.
  cfg.FontDataOwnedByAtlas = false;
  return atlas_.AddFontFromMemoryTTF(data.data(), static_cast<int>(data.size()), pixels, &cfg, ranges);
}

int FontLibrary::BakedPixels(float pixels) const {
  // Want and Find both round here, so 12.6 and 13.4 share the key 13.
  return std::clamp(static_cast<int>(std::lround(pixels)), 6, kMaxBakedPixels);
}

bool FontLibrary::Want(const std::string& font, float pixels, std::string_view text) {
  bool missing = false;
  Key key{FileFor(font), BakedPixels(pixels)};
  if (!wanted_.contains(key)) {
    // The cap counts file and size pairs. Beyond it a new pair is not reported as missing, which
    // would otherwise ask for a rebuild on every call.
    if (static_cast<int>(wanted_.size()) < kMaxSizes) {
      wanted_.insert(key);
      missing = true;
    }
  }
  // AddGlyphs comes first so that short-circuiting cannot skip recording the text.
  return AddGlyphs(text) || missing;
}

bool FontLibrary::AddGlyphs(std::string_view text) {
  bool added = false;
  for (char32_t c : DecodeUtf8(text)) {
    if (c < 0x20 || c > 0xFFFF) continue;  // ImGui's 16-bit glyphs stop at the BMP
    if (glyphs_.insert(static_cast<ImWchar>(c)).second) added = true;
  }
  return added;
}

void FontLibrary::Rebuild() {
  atlas_.Clear();
  fonts_.clear();
  ranges_.clear();
  std::set<ImWchar> hangul;
  for (ImWchar c : glyphs_)
    if (IsHangul(c)) hangul.insert(c);
  ranges_.push_back(Ranges(glyphs_));
  const ImWchar* all = ranges_.back().data();
  const ImWchar* korean = nullptr;
  if (!hangul.empty()) {
    // This may reallocate ranges_, but moving the inner vectors keeps their buffers, so `all`
    // remains valid until Build reads it.
    ranges_.push_back(Ranges(hangul));
    korean = ranges_.back().data();
  }
  bool hangulFont = Exists(files_.hangul), cjkFont = Exists(files_.cjk);
  for (const Key& key : wanted_) {
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    cfg.OversampleV = 1;
    cfg.PixelSnapH = true;
    ImFont* font = nullptr;
    auto px = static_cast<float>(key.pixels);
    if (baseMissing_ && key.file == files_.base) {
      cfg.SizePixels = px;
      font = atlas_.AddFontDefault(&cfg);
    } else {
      font = Add(key.file, px, cfg, all);
    }
    // Merged fonts only fill glyphs the ones before them lack: Hangul from NanumGothic, the
    // rest of CJK from Droid Sans Fallback.
    ImFontConfig merge = cfg;
    merge.MergeMode = true;
    if (korean && hangulFont) Add(files_.hangul, px, merge, korean);
    if (cjkFont) Add(files_.cjk, px, merge, all);
    if (!font) font = atlas_.AddFontDefault(&cfg);  // unreadable file: already reported once
    fonts_[key] = font;
  }
  // fonts_ stays empty in this case, so Find still returns nullptr.
  if (wanted_.empty()) atlas_.AddFontDefault();
  atlas_.Build();
}

ImFont* FontLibrary::Find(const std::string& font, float pixels) const {
  if (fonts_.empty()) return nullptr;
  auto it = resolved_.find(font);
  std::string file = font.empty() || it == resolved_.end() ? files_.base : it->second;
  int want = BakedPixels(pixels);
  ImFont* best = nullptr;
  int bestDistance = 1 << 30;
  for (auto& [key, f] : fonts_) {
    // Prefer the requested file; any file beats none.
    int distance = std::abs(key.pixels - want) + (key.file == file ? 0 : 100000);
    // Sizes lie within 6 to 160, so the penalty for another file outweighs any size gap. On a tie
    // the earlier key wins: wanting 20 with 18 and 22 baked picks 18.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = f;
    }
  }
  return best;
}

}  // namespace engine::desktop
