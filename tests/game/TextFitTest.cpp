// The game's texts on screen: every text of every scene fits its rectangle in every language at
// desktop and phone sizes, measured with the desktop's font at the size the UI draws it; and the
// texts are in the display language whichever scene a run opens on.
#include "GameFixture.h"
#include "engine/TextMetrics.h"
#include "engine/Ui.h"
#include "localization/Localization.h"

namespace gametest {
namespace {

struct ScreenSize {
  engine::DeviceKind device;
  int width, height;
};

constexpr ScreenSize kScreens[] = {{engine::DeviceKind::Desktop, 1280, 720},
                                   {engine::DeviceKind::Desktop, 1920, 1080},
                                   {engine::DeviceKind::Phone, 1080, 1920},
                                   {engine::DeviceKind::Phone, 720, 1280}};
constexpr const char* kLanguages[] = {"English", "Russian", "Turkish"};

std::string PathOf(const engine::GameObject& o) { return o.Parent() ? PathOf(*o.Parent()) + "/" + o.Name() : o.Name(); }

class TextFit : public GameTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void TearDown() override {
    localization::Localizer::Instance().SetLanguage("English");
    GameTest::TearDown();
  }

  // The text as the UI sets it: wrapped inside the rectangle at `pixels`.
  void ExpectFits(const engine::UiElement& element, const std::string& text, float pixels, const std::string& font) {
    if (text.empty()) return;
    const engine::Rect rect = element.ScreenRect();
    const engine::TextBlock block = engine::LayOutText(text, pixels, rect.width, font);
    std::string where = PathOf(element.Object()) + " \"" + text + "\" at " + std::to_string(pixels) + " px in " +
                        std::to_string(rect.width) + " x " + std::to_string(rect.height);
    EXPECT_FALSE(block.wordsCut) << where << ": a word is wider than the rectangle";
    EXPECT_LE(block.width, rect.width) << where;
    EXPECT_LE(block.height, rect.height) << where << ": " << block.lines.size() << " lines";
  }
};

TEST_P(TextFit, EveryTextFitsItsRectangleInEveryLanguageAndScreen) {
  ASSERT_TRUE(engine::FontMeasurable()) << "the desktop's font cannot be read: widths would only be estimates";
  for (engine::DeviceKind device : {engine::DeviceKind::Desktop, engine::DeviceKind::Phone}) {
    Reopen(GetParam(), device);
    for (const ScreenSize& screen : kScreens) {
      if (screen.device != device) continue;
      engine->Screen().width = screen.width;
      engine->Screen().height = screen.height;
      for (const char* language : kLanguages) {
        SCOPED_TRACE(std::string(language) + " at " + std::to_string(screen.width) + "x" +
                     std::to_string(screen.height));
        localization::Localizer::Instance().SetLanguage(language);
        ASSERT_EQ(localization::Localizer::Instance().Language(), language);
        // Shown or not: panels and controls that appear later must fit too.
        for (engine::UiText* text : engine->FindComponents<engine::UiText>(true))
          ExpectFits(*text, text->text, text->DrawnFontSize(), text->font);
        for (engine::UiButton* button : engine->FindComponents<engine::UiButton>(true))
          ExpectFits(*button, button->label, button->LabelFontSize(), {});
      }
    }
  }
}

// The painter draws every shown text at the fitted size the check above measured.
TEST_F(TextFit, ShownTextsAreDrawnAtTheirFittedSize) {
  Open(names::kMenuScene, engine::DeviceKind::Phone);
  localization::Localizer::Instance().SetLanguage("Russian");
  Frames(2);
  int checked = 0;
  for (engine::UiText* text : engine->FindComponents<engine::UiText>()) {
    if (text->text.empty()) continue;
    const engine::GuiDrawCall* call = engine->Gui().FindText(text->text);
    ASSERT_NE(call, nullptr) << PathOf(text->Object());
    EXPECT_FLOAT_EQ(call->style.fontSize, text->DrawnFontSize()) << PathOf(text->Object());
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Scenes, TextFit, ::testing::ValuesIn([] {
                           std::vector<std::string> scenes{names::kStartupScene, names::kMenuScene};
                           for (const std::string& s : LevelScenes()) scenes.push_back(s);
                           return scenes;
                         }()),
                         [](const auto& info) { return info.param; });

struct LanguageCase {
  const char* name;
  engine::SystemLanguage system;
  const char* start;    // the start control's label
  const char* mission;  // the start panel's text
};
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class LevelOpenedDirectly : public GameTest, public ::testing::WithParamInterface<LanguageCase> {};

// A run started on a level (--scene Level3) never passes the start-up scene that used to choose
// the language, yet shows the device's language from its first frame.
TEST_P(LevelOpenedDirectly, ShowsTheDisplayLanguage) {
  // Started the way the game starts: the device's language is known before the first scene.
  backend = std::make_unique<engine::HeadlessBackend>();
  engine = std::make_unique<engine::Engine>(Config());
  engine->SetBackend(backend.get());
  engine->App().systemLanguage = GetParam().system;
  engine->LoadSceneNow(LevelScene(3));
  EXPECT_EQ(Get<engine::UiButton>(level::kStartButton).label, GetParam().start);
  EXPECT_EQ(Get<engine::UiText>(level::kMission).text, GetParam().mission);
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelOpenedDirectly,
                         ::testing::Values(LanguageCase{"Russian", engine::SystemLanguage::Russian, "Начать",
                                                        "Путь преграждает стена: обойдите её!"},
                                           LanguageCase{"Turkish", engine::SystemLanguage::Turkish, "Başla",
                                                        "Yolda bir duvar var: etrafından dolaş!"},
                                           LanguageCase{"GermanFallsBackToEnglish", engine::SystemLanguage::German,
                                                        "Start", "A wall is in the way: find the way around it!"},
                                           LanguageCase{"English", engine::SystemLanguage::English, "Start",
                                                        "A wall is in the way: find the way around it!"}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace gametest
