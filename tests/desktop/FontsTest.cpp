// The font atlas: built from the texts in use (Latin, Hangul from NanumGothic, other CJK from
// Droid Sans Fallback), baked at the exact sizes drawn, and a missing base font reported once.
#include <gtest/gtest.h>
#include <imgui.h>

#include "Fonts.h"
#include "engine/Log.h"

using namespace engine;
using engine::desktop::FontFiles;
using engine::desktop::FontLibrary;

namespace {

struct ImGuiAtlas : ::testing::Test {
  ImFontAtlas atlas;
};

TEST_F(ImGuiAtlas, HoldsTheGlyphsOfTextsInUseAtTheirExactSizes) {
  FontLibrary fonts(atlas, FontFiles{}, STRAYBULLET_ASSETS_DIR);
  EXPECT_TRUE(fonts.Want("", 55, "Loading..."));
  std::size_t latin = fonts.GlyphCount();
  EXPECT_TRUE(fonts.Want("", 75, "한국어 日本語 中文"));
  EXPECT_EQ(fonts.GlyphCount(), latin + 8) << "exactly the new code points, not their whole blocks";
  fonts.Rebuild();
  EXPECT_FALSE(fonts.Want("", 55, "Loading...")) << "nothing new: no rebuild";
  EXPECT_FALSE(fonts.Want("", 75.2f, "日本")) << "sizes round to whole pixels";
  for (float px : {55.0f, 75.0f}) {
    ImFont* f = fonts.Find("", px);
    ASSERT_NE(f, nullptr);
    EXPECT_FLOAT_EQ(f->FontSize, px) << "baked at the size it is drawn: crisp";
    for (ImWchar c : {ImWchar('L'), ImWchar(0xD55C) /* 한 */, ImWchar(0x65E5) /* 日 */, ImWchar(0x4E2D) /* 中 */})
      EXPECT_NE(f->FindGlyphNoFallback(c), nullptr) << std::hex << c << " at " << px;
  }
  // Only the glyphs in use: the atlas stays small (whole CJK ranges would be tens of MB).
  EXPECT_LE(atlas.TexWidth * atlas.TexHeight, 2048 * 2048);
}

TEST_F(ImGuiAtlas, MissingFontsAreReportedOnceAndTextStillDraws) {
  LogCapture log;
  FontFiles files;
  files.base = "/nonexistent/DejaVuSans.ttf";
  FontLibrary fonts(atlas, files, STRAYBULLET_ASSETS_DIR);
  fonts.Want("", 20, "Play");
  fonts.Want("NoSuchFont", 20, "Play");
  fonts.Want("NoSuchFont", 30, "Play");
  fonts.Rebuild();
  EXPECT_NE(fonts.Find("", 20), nullptr) << "Dear ImGui's own font stands in";
  EXPECT_NE(fonts.Find("NoSuchFont", 30), nullptr);
  int base = 0, style = 0;
  for (const auto& line : log.Lines()) {
    base += line.text.find("DejaVuSans.ttf") != std::string::npos;
    style += line.text.find("NoSuchFont") != std::string::npos;
  }
  EXPECT_EQ(base, 1) << "the missing base font, once";
  EXPECT_EQ(style, 1) << "the unknown style font, once";
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
  auto cps = desktop::DecodeUtf8("a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80\xFFz");
  std::vector<char32_t> want{U'a', U'\u00E9', U'\u65E5', U'\U0001F600', 0xFFFD, U'z'};
  EXPECT_EQ(cps, want);
}

}  // namespace
