/*
 * Plays a timed wait between choosing a level and opening it. StartLoad stores the number, swaps
 * the menu for the loading panel and starts a sequence that ends in LoadFinish, while Update draws
 * the bar from the same start time. The scene changes only in StartLevel, which opens the stored
 * number.
 */
#include "_Scripts/FakeLoadLevel.h"

#include <algorithm>

#include "Master/TarsaSDK.h"
#include "_Scripts/SceneObjects.h"
#include "engine/Registry.h"
#include "engine/Ui.h"
#include "generated/SceneNames.h"

namespace game {
void FakeLoadLevel::Describe(engine::ComponentFields<FakeLoadLevel>& fields) {
  fields.Field("allUI", &FakeLoadLevel::allUI)
      .Field("panelLoad", &FakeLoadLevel::panelLoad)
      .Field("buttonNext", &FakeLoadLevel::buttonNext)
      .Field("textLoad", &FakeLoadLevel::textLoad)
      .Field("progressBar", &FakeLoadLevel::progressBar)
      .Field("timeLoad", &FakeLoadLevel::timeLoad)
      .Field("socialButton", &FakeLoadLevel::socialButton)
      .Method("StartLoad", &FakeLoadLevel::StartLoad)
      .Method("LoadFinish", &FakeLoadLevel::LoadFinish)
      .Method("StartLevel", &FakeLoadLevel::StartLevel)
      .Method("OpenURL", &FakeLoadLevel::OpenURL);
}

void FakeLoadLevel::Start() {
  auto& e = GetEngine();
  // The wait in StartLoad counts game time, so a time scale left at 0 would keep it from ever
  // ending.
  e.SetTimeScale(1);
  if (tarsa::TarsaSDK::Platform()->Current() == tarsa::PlatformType::Web_YandexGames)
    for (auto& b : socialButton) Show(b, true);
  e.App().targetFrameRate = 60;
  tarsa::TarsaSDK::Analytics()->GameIsReady();
}

void FakeLoadLevel::StartLoad(int level) {
  // Refused here, where it is given, rather than by StartLevel when the wait is over.
  CheckLevel(level);
  numberScene = level;
  for (auto& o : allUI) Show(o, false);
  Show(panelLoad, true);
  loadStartedAt_ = GetEngine().Time().time;
  (void)StartSequence([](FakeLoadLevel* self, double wait) -> engine::Routine {
    // The lambda captures nothing: self and wait are parameters, which the coroutine keeps in its
    // own frame after the lambda object is gone.
    co_await engine::WaitGameSeconds{wait};
    self->LoadFinish();
  }(this, timeLoad));
}

void FakeLoadLevel::Update() {
  // The progress bar fills over the wait; nothing is really loaded meanwhile.
  auto* bar = progressBar.Get();
  // A negative loadStartedAt_ means that no load has been started.
  if (!bar || loadStartedAt_ < 0) return;
  if (auto* image = bar->GetComponent<engine::UiImage>()) {
    // With timeLoad 5, 2 s after the start gives 0.4; a timeLoad of 0 counts as done and avoids
    // the division.
    double done = timeLoad > 0 ? (GetEngine().Time().time - loadStartedAt_) / timeLoad : 1.0;
    image->anchorMax.x = static_cast<float>(std::clamp(done, 0.0, 1.0));
  }
}

void FakeLoadLevel::LoadFinish() {
  Show(buttonNext, true);
  Show(textLoad, false);
}

void FakeLoadLevel::CheckLevel(int level) {
  // The level buttons count from 1, as the level list does.
  if (level < 1 || level > names::kLevelCount)
    throw engine::DataError("FakeLoadLevel: no level " + std::to_string(level) + " to open (the levels are 1 to " +
                            std::to_string(names::kLevelCount) + ")");
}

void FakeLoadLevel::StartLevel() {
  // Checked again because numberScene is 0 until StartLoad has run, which would index before the
  // first entry below.
  CheckLevel(numberScene);
  GetEngine().LoadScene(names::kLevelScenes[numberScene - 1]);
}

void FakeLoadLevel::OpenURL(const std::string& url) { GetEngine().App().OpenURL(url); }

}  // namespace game
