// The GUI's fonts: DejaVu Sans as the base, NanumGothic for Hangul and Droid Sans Fallback for
// the other CJK scripts, merged into one ImGui font per style font and pixel size.
//
// The atlas holds only the glyphs of texts seen so far (plus Latin and punctuation): whole CJK
// ranges would make an atlas of tens of megabytes. Each size is baked at the exact pixel size it
// is drawn at, so text stays crisp; past kMaxSizes distinct sizes the nearest baked one is scaled.
#pragma once

#include <imgui.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine::desktop {

// An empty path: that font is not looked for.
struct FontFiles {
  std::string base = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  std::string hangul = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
  std::string cjk = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
};

class FontLibrary {
 public:
  static constexpr int kMaxSizes = 24;
  static constexpr int kMaxBakedPixels = 160;

  FontLibrary(ImFontAtlas& atlas, FontFiles files, std::string assetsPath);

  // Notes that `text` will be drawn in `font` at `pixels`; true when the atlas lacks something.
  bool Want(const std::string& font, float pixels, std::string_view text);
  // Only the glyphs of `text`, at every size (texts not on screen yet); true when any is new.
  bool AddGlyphs(std::string_view text);
  // Rebuilds the atlas with everything wanted so far. The caller re-uploads its texture.
  void Rebuild();
  // The baked font closest to the request (nullptr before the first Rebuild).
  ImFont* Find(const std::string& font, float pixels) const;
  int BakedSizeCount() const { return static_cast<int>(fonts_.size()); }
  std::size_t GlyphCount() const { return glyphs_.size(); }

 private:
  struct Key {
    std::string file;
    int pixels;
    // Spelled out: the libc++ that Android's toolchain ships has no operator<=> on std::string.
    friend bool operator<(const Key& a, const Key& b) {
      return a.file != b.file ? a.file < b.file : a.pixels < b.pixels;
    }
  };
  std::string FileFor(const std::string& font);
  int BakedPixels(float pixels) const;
  ImFont* Add(const std::string& file, float pixels, ImFontConfig cfg, const ImWchar* ranges);

  ImFontAtlas& atlas_;
  FontFiles files_;
  std::string assetsPath_;
  bool baseMissing_ = false;
  std::set<ImWchar> glyphs_;
  std::set<Key> wanted_;
  std::map<Key, ImFont*> fonts_;
  std::map<std::string, std::string> resolved_;                 // style font name -> file
  std::vector<std::vector<ImWchar>> ranges_;                    // alive until the atlas is rebuilt
  std::map<std::string, std::vector<unsigned char>> fileData_;  // font files, read once
};

// UTF-8 to code points; malformed bytes read as U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view text);

}  // namespace engine::desktop
