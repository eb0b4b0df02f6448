// Text measurement with the desktop's font, and the retained UI's texts shrinking to fit.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/TextMetrics.h"
#include "engine/Ui.h"

namespace {
using namespace engine;

TEST(TextMetrics, WidthsComeFromTheFontsGlyphs) {
  ASSERT_TRUE(FontMeasurable()) << "DejaVu Sans (fonts-dejavu-core) cannot be read";
  // An estimate would give every character the same advance.
  EXPECT_LT(TextWidth("iiii", 40), TextWidth("MMMM", 40) / 2);
  EXPECT_GT(TextWidth("Сбросить прогресс", 40), TextWidth("Reset progress", 40));
  EXPECT_NEAR(TextWidth("Reset progress", 80), 2 * TextWidth("Reset progress", 40), 1e-3);
  EXPECT_EQ(TextWidth("", 40), 0);
  // The bold face is a face of its own; an unknown font measures as the base one.
  EXPECT_GT(TextWidth("Reset progress", 40, "Bold"), TextWidth("Reset progress", 40));
  EXPECT_EQ(TextWidth("Reset progress", 40, "NoSuchFont"), TextWidth("Reset progress", 40));
}

TEST(TextMetrics, LinesBreakAtBlanksAndLineFeedsAndCutOnlyWordsWiderThanTheWidth) {
  const float px = 40;
  const float both = TextWidth("Reset progress", px), word = TextWidth("progress", px);
  struct Row {
    const char* text;
    float wrapWidth;
    std::vector<std::string> lines;
    bool cut;
  };
  const Row rows[] = {
      {"Reset progress", both, {"Reset progress"}, false},
      {"Reset progress", both - 1, {"Reset", "progress"}, false},
      {"Reset    progress  ", word, {"Reset", "progress"}, false},  // blanks at the break go
      {"Reset progress", 0, {"Reset progress"}, false},             // no wrapping
      {"Reset\nprogress", 0, {"Reset", "progress"}, false},
      {"a\n\nb", 0, {"a", "", "b"}, false},
      {"", 100, {""}, false},
      {"progress", word / 2, {}, true},  // only cut pieces
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string("\"") + r.text + "\" in " + std::to_string(r.wrapWidth));
    TextBlock block = LayOutText(r.text, px, r.wrapWidth);
    EXPECT_EQ(block.wordsCut, r.cut);
    if (!r.cut) {
      EXPECT_EQ(block.lines, r.lines);
    }
    EXPECT_EQ(block.height, px * static_cast<float>(block.lines.size()));
    if (r.wrapWidth > 0 && !r.cut) {
      EXPECT_LE(block.width, r.wrapWidth * (1 + 1e-5f));
    }
  }
  TextBlock cut = LayOutText("progress", px, word / 2);
  EXPECT_GE(cut.lines.size(), 2u);
  std::string joined;
  for (auto& l : cut.lines) joined += l;
  EXPECT_EQ(joined, "progress") << "cutting a word loses or splits no character";
}

TEST(TextMetrics, FitFontSizeFindsTheLargestSizeThatFitsWithinItsBounds) {
  const std::string text = "Сбросить прогресс";
  const Vec2 button{276, 70};
  float size = FitFontSize(text, 40, 16, button);
  EXPECT_LT(size, 40);
  EXPECT_TRUE(TextFits(text, size, button));
  EXPECT_FALSE(TextFits(text, size + 0.2f, button)) << "a larger size would still fit";

  EXPECT_EQ(FitFontSize(text, 40, 16, {1000, 70}), 40) << "fits as it is";
  EXPECT_EQ(FitFontSize(text, 40, 16, {20, 20}), 16) << "nothing fits: the minimum";
  EXPECT_EQ(FitFontSize(text, 12, 16, {20, 20}), 12) << "a minimum above the size is the size";
  // Without wrapping the text has to go on one line, so it comes out smaller.
  EXPECT_LT(FitFontSize(text, 40, 8, button, false), size);
}

class UiTextFit : public enginetest::EngineFixture {
 protected:
  // A 300 x 70 button with a label and a text of the same size, on a 1280 x 720 canvas.
  void Open(int width, int height) {
    Scene("Texts", R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}], "children": [
        {"name": "Text", "components": [{"type": "UiText", "anchorMin": [0, 0], "anchorMax": [0, 0],
          "offsetMin": [20, 20], "offsetMax": [320, 90], "fontSize": 40}]},
        {"name": "Button", "components": [{"type": "UiImage", "anchorMin": [0, 0], "anchorMax": [0, 0],
          "offsetMin": [20, 120], "offsetMax": [320, 190]}, {"type": "UiButton", "label": "OK"}]}]}
    ]})");
    HeadlessDef def;
    def.width = width;
    def.height = height;
    Start(def);
    engine->LoadSceneNow("Texts");
    text = engine->Find("Text")->GetComponent<UiText>();
    button = engine->Find("Button")->GetComponent<UiButton>();
  }
  UiText* text = nullptr;
  UiButton* button = nullptr;
};

TEST_F(UiTextFit, TextsAndLabelsShrinkToTheirRectangleOnTheCanvasScale) {
  for (float scale : {1.0f, 1.5f}) {
    SCOPED_TRACE(scale);
    Open(static_cast<int>(1280 * scale), static_cast<int>(720 * scale));
    const Rect rect = text->ScreenRect();
    ASSERT_FLOAT_EQ(rect.width, 300 * scale);

    text->text = "OK";
    EXPECT_FLOAT_EQ(text->DrawnFontSize(), 40 * scale) << "a text that fits keeps its size";
    EXPECT_FLOAT_EQ(button->LabelFontSize(), 40 * scale);

    text->text = button->label = "Сбросить прогресс";  // two lines of 40 are taller than 70
    const float size = text->DrawnFontSize();
    EXPECT_LT(size, 40 * scale);
    EXPECT_TRUE(TextFits(text->text, size, {rect.width, rect.height}));
    EXPECT_FLOAT_EQ(button->LabelFontSize(), size) << "the same text in the same rectangle";

    text->bestFit = false;
    EXPECT_FLOAT_EQ(text->DrawnFontSize(), 40 * scale) << "best fit off";
    text->bestFit = true;

    text->text = "Сбросить-прогресс-уровней-и-настроек-игры";  // one word, far too long
    EXPECT_FLOAT_EQ(text->DrawnFontSize(), text->minFontSize * scale) << "never below the minimum";

    text->text = "Сбросить прогресс";
    text->offsetMax.x = 1000;  // room to spare: the remembered size follows the rectangle
    EXPECT_FLOAT_EQ(text->DrawnFontSize(), 40 * scale);
    engine.reset();
    backend.reset();
  }
}

}  // namespace
