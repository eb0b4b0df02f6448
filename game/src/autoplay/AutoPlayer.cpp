#include "autoplay/AutoPlayer.h"

#include <cmath>
#include <cstdio>

#include "_Scripts/CollisionHit.h"
#include "_Scripts/Quest.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "engine/headless/HeadlessBackend.h"
#include "ragdoll/CharacterController.h"
#include "ragdoll/UserControl.h"

namespace game {
namespace {
bool Active(engine::GameObject* o) { return o && o->ActiveInHierarchy(); }

// Texts of the buttons that close a full-screen advertisement.
constexpr const char* kCloseTexts[] = {"Close", "X", "×", "Close ad"};
}  // namespace

bool AutoPlayer::ClickAt(engine::Rect rect) {
  // A press and a release the way the input backend delivers them: down on the next frame,
  // up on the one after (a touch on a phone).
  auto* headless = dynamic_cast<engine::HeadlessBackend*>(GetEngine().GetBackend());
  if (!headless) return false;
  headless->ClickRect(rect);
  nextActionAt_ = GetEngine().Time().unscaledTime + 0.25;
  return true;
}

bool AutoPlayer::ClickUiButton(const std::string& path) {
  engine::GameObject* o = GetEngine().Find(path);
  if (!Active(o)) return false;
  auto* button = o->GetComponent<engine::UiButton>();
  if (!button || !button->interactable) return false;
  if (ClickAt(button->ScreenRect())) return true;
  // In a window the player's pointer is the user's: press the button directly.
  button->Click();
  nextActionAt_ = GetEngine().Time().unscaledTime + 0.25;
  return true;
}

bool AutoPlayer::ClickGuiButton(const std::string& text) {
  const engine::GuiDrawCall* call = GetEngine().Gui().FindButton(text);
  return call && ClickAt(call->rect);
}

bool AutoPlayer::CloseAdvertisement() {
  for (const char* t : kCloseTexts)
    if (ClickGuiButton(t)) return true;
  return false;
}

void AutoPlayer::Update() {
  auto& e = GetEngine();
  double now = e.Time().unscaledTime;
  if (e.ActiveSceneName() != scene_) {
    scene_ = e.ActiveSceneName();
    sceneStartedAt_ = now;
    questStartedAt_ = -1;
    levelDone_ = false;
    nextActionAt_ = now + 0.5;
  }
  if (now < nextActionAt_) return;
  if (CloseAdvertisement()) return;

  if (scene_ == "Menu") {
    if (current_ > levels) return;
    if (ClickUiButton("Canvas/Load Panel/Next Button")) return;
    if (Active(e.Find("Canvas/Load Panel"))) return;  // the loading screen is running
    ClickUiButton("Canvas/Level Buttons/Level " + std::to_string(current_) + " Button");
    return;
  }
  if (scene_ == "Level" + std::to_string(current_)) PlayLevel();
}

void AutoPlayer::PlayLevel() {
  auto& e = GetEngine();
  double now = e.Time().unscaledTime;
  if (levelDone_) return;  // waiting for the scene change
  if (now - sceneStartedAt_ > levelTimeout) {
    Finish("stuck");
    if (current_ <= levels) e.LoadScene("Level" + std::to_string(current_));
    return;
  }
  engine::GameObject* game = e.Find("Game");
  Quest* quest = game ? game->GetComponent<Quest>() : nullptr;
  if (quest && !quest->started) {
    ClickUiButton("Canvas/Quest Panel/Start Button");
    return;
  }
  if (quest && questStartedAt_ < 0) questStartedAt_ = e.Time().time;
  if (Active(e.Find("Canvas/Win Panel"))) {
    Finish("won");
    levelDone_ = true;
    // The panel's own button: an interstitial request, then the next scene.
    ClickUiButton("Canvas/Win Panel/Next Button");
    return;
  }
  if (Active(e.Find("Canvas/Lose Panel"))) {
    Finish("lost");
    levelDone_ = true;
    if (current_ <= levels) e.LoadScene("Level" + std::to_string(current_));
    return;
  }
  if (mode == Mode::Win) WalkIntoLineOfFire();
}

void AutoPlayer::WalkIntoLineOfFire() {
  auto& e = GetEngine();
  engine::GameObject* player = e.Find("Player");
  engine::GameObject* bullet = e.Find("Bullet");
  if (!player || !bullet) return;
  auto* controller = player->GetComponent<ragdoll::CharacterController>();
  if (!controller || !controller->Enabled()) return;
  if (auto* user = player->GetComponent<ragdoll::UserControl>(); user && user->Enabled()) user->SetEnabled(false);
  float dz = bullet->GetTransform().Position().z - player->GetTransform().Position().z;
  float speed = std::fabs(dz) < 0.05f ? 0.0f : std::fmin(1.0f, std::fabs(dz) * 2.0f);
  controller->Move({0, 0, dz > 0 ? speed : -speed}, false);
}

void AutoPlayer::Finish(const std::string& outcome) {
  auto& e = GetEngine();
  double seconds = questStartedAt_ < 0 ? 0 : e.Time().time - questStartedAt_;
  results_.push_back({current_, outcome, seconds});
  char line[160];
  std::snprintf(line, sizeof line, "autoplay: Level%d %s after %.2f s of game time", current_, outcome.c_str(),
                seconds);
  engine::Log::Info(line);
  ++current_;
  if (current_ > levels) Report();
}

void AutoPlayer::Report() {
  int won = 0;
  for (auto& r : results_) won += r.outcome == "won";
  engine::Log::Info("autoplay: won " + std::to_string(won) + " of " + std::to_string(results_.size()) + " levels");
  GetEngine().Quit(won == static_cast<int>(results_.size()) && !results_.empty() ? 0 : 1);
}

void RegisterAutoPlayer(engine::ComponentRegistry& r) {
  r.Register<AutoPlayer>("AutoPlayer")
      .Field("levels", &AutoPlayer::levels)
      .Field("levelTimeout", &AutoPlayer::levelTimeout);
}

}  // namespace game
