#include "engine/TextMetrics.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "engine/Log.h"

// stb_truetype from Debian's libstb-dev, compiled here with internal linkage: the desktop's Dear
// ImGui carries its own copy, and the two must not meet at link time.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {

constexpr const char* kBaseFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// DejaVu Sans' advances average a little over half an em; an estimate only needs to be roomy.
constexpr float kEstimatedAdvance = 0.62f;

// One font file's advances, in font units, and the factor that turns units into pixels per
// pixel of size (stb's scale for a one-pixel line height).
class FontFace {
 public:
  explicit FontFace(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (data_.empty()) return;
    int offset = stbtt_GetFontOffsetForIndex(data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info_, data_.data(), offset)) return;
    unitScale_ = stbtt_ScaleForPixelHeight(&info_, 1.0f);
    loaded_ = true;
  }
  bool Loaded() const { return loaded_; }

  // The advance of `c` at a size of one pixel.
  float Advance(char32_t c) {
    if (!loaded_) return kEstimatedAdvance;
    auto it = advances_.find(c);
    if (it != advances_.end()) return it->second;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info_, stbtt_FindGlyphIndex(&info_, static_cast<int>(c)), &advance, &bearing);
    return advances_[c] = static_cast<float>(advance) * unitScale_;
  }

 private:
  std::vector<unsigned char> data_;
  stbtt_fontinfo info_{};
  float unitScale_ = 0;
  bool loaded_ = false;
  std::unordered_map<char32_t, float> advances_;
};

std::string FileFor(const std::string& font) {
  if (font.empty() || font == "DejaVuSans" || font == "DejaVu Sans") return kBaseFont;
  if (font == "Bold" || font == "DejaVuSans-Bold" || font == "DejaVu Sans Bold") return kBoldFont;
  std::error_code ec;
  if (std::filesystem::is_regular_file(font, ec)) return font;
  return kBaseFont;
}

// Faces are read once per process and kept: a handful of files, looked up on every layout.
FontFace& Face(const std::string& font) {
  static std::mutex lock;
  static std::map<std::string, std::unique_ptr<FontFace>> faces;
  std::lock_guard guard(lock);
  std::string file = FileFor(font);
  auto& face = faces[file];
  if (!face) {
    face = std::make_unique<FontFace>(file);
    if (!face->Loaded())
      Log::Warning("text metrics: font " + file +
                   " cannot be read (Debian package fonts-dejavu-core); text widths are estimated");
  }
  return *face;
}

// UTF-8 to code points; malformed bytes read as U+FFFD.
std::vector<char32_t> Decode(std::string_view s) {
  std::vector<char32_t> out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    std::size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    bool ok = len != 0 && i + len <= s.size();
    char32_t c = ok && len > 1 ? b & (0x7F >> len) : b;
    for (std::size_t k = 1; ok && k < len; ++k) {
      auto cb = static_cast<unsigned char>(s[i + k]);
      ok = (cb & 0xC0) == 0x80;
      c = (c << 6) | (cb & 0x3F);
    }
    out.push_back(ok ? c : 0xFFFD);
    i += ok ? len : 1;
  }
  return out;
}

std::string Encode(const std::vector<char32_t>& text, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to; ++i) {
    char32_t c = text[i];
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

bool IsBlank(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

}  // namespace

float TextWidth(std::string_view text, float pixels, const std::string& font) {
  FontFace& face = Face(font);
  float width = 0;
  for (char32_t c : Decode(text)) width += face.Advance(c == '\n' ? U' ' : c);
  return width * pixels;
}

TextBlock LayOutText(std::string_view text, float pixels, float wrapWidth, const std::string& font) {
  FontFace& face = Face(font);
  const std::vector<char32_t> chars = Decode(text);
  // Everything is measured at one pixel of size and scaled once: widths are linear in the size.
  // (A width that equals the line's to the last bits of float rounding still fits.)
  const float limit = wrapWidth > 0 ? wrapWidth / std::max(pixels, 1e-6f) * (1 + 1e-5f) : 0;
  TextBlock block;
  float widest = 0;
  auto emit = [&](std::size_t from, std::size_t to, float width) {
    block.lines.push_back(Encode(chars, from, to));
    widest = std::max(widest, width);
  };

  std::size_t i = 0;
  while (i <= chars.size()) {
    auto from = chars.begin() + static_cast<std::ptrdiff_t>(i);
    auto paragraphEnd = static_cast<std::size_t>(std::find(from, chars.end(), U'\n') - chars.begin());
    // The current line runs from lineStart to lineEnd (past its last word), lineWidth wide.
    std::size_t lineStart = i, lineEnd = i;
    float lineWidth = 0;
    std::size_t k = i;
    bool lineHasWord = false;
    while (k < paragraphEnd) {
      float blanks = 0;
      while (k < paragraphEnd && IsBlank(chars[k])) blanks += face.Advance(chars[k++]);
      if (k == paragraphEnd) break;  // trailing blanks do not count
      std::size_t wordStart = k;
      float word = 0;
      while (k < paragraphEnd && !IsBlank(chars[k])) word += face.Advance(chars[k++]);
      if (!lineHasWord) {
        lineStart = wordStart;
        blanks = 0;
      }
      if (limit <= 0 || lineWidth + blanks + word <= limit) {
        lineWidth += blanks + word;
        lineEnd = k;
        lineHasWord = true;
        continue;
      }
      if (lineHasWord) emit(lineStart, lineEnd, lineWidth);
      // The word opens the next line; one wider than a whole line is cut between characters.
      lineStart = wordStart;
      lineWidth = 0;
      for (std::size_t c = wordStart; c < k; ++c) {
        float a = face.Advance(chars[c]);
        if (lineWidth > 0 && lineWidth + a > limit) {
          block.wordsCut = true;
          emit(lineStart, c, lineWidth);
          lineStart = c;
          lineWidth = 0;
        }
        lineWidth += a;
      }
      if (lineWidth > limit) block.wordsCut = true;  // a single character wider than the line
      lineEnd = k;
      lineHasWord = true;
    }
    emit(lineHasWord ? lineStart : i, lineHasWord ? lineEnd : i, lineHasWord ? lineWidth : 0);
    if (paragraphEnd == chars.size()) break;
    i = paragraphEnd + 1;
  }
  block.width = widest * pixels;
  block.height = pixels * static_cast<float>(block.lines.size());
  return block;
}

bool TextFits(std::string_view text, float pixels, Vec2 box, bool wordWrap, const std::string& font) {
  TextBlock block = LayOutText(text, pixels, wordWrap ? box.x : 0, font);
  // A hair of tolerance, as in the wrapping: the sizes come out of float arithmetic.
  auto within = [](float size, float room) { return size <= room * (1 + 1e-5f) + 1e-4f; };
  return !block.wordsCut && within(block.width, box.x) && within(block.height, box.y);
}

float FitFontSize(std::string_view text, float maxPixels, float minPixels, Vec2 box, bool wordWrap,
                  const std::string& font) {
  minPixels = std::min(minPixels, maxPixels);
  if (text.empty() || TextFits(text, maxPixels, box, wordWrap, font)) return maxPixels;
  if (!TextFits(text, minPixels, box, wordWrap, font)) return minPixels;
  // Fitting only gets harder as the size grows (wider lines, more of them), so halve the range
  // between a size that fits and one that does not.
  float fits = minPixels, fails = maxPixels;
  while (fails - fits > 0.1f) {
    float mid = (fits + fails) * 0.5f;
    (TextFits(text, mid, box, wordWrap, font) ? fits : fails) = mid;
  }
  return fits;
}

bool FontMeasurable(const std::string& font) { return Face(font).Loaded(); }

}  // namespace engine
