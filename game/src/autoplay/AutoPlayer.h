// The built-in player of --autoplay: starts at the menu, plays every level in order and tries to
// win each one by walking the character into the line of fire ("idle": it starts each level and
// does nothing). It presses the game's own buttons through the engine's input, closes
// advertisements like a player would (through the headless backend's input), prints one line per level and a summary,
// then quits.
#pragma once

#include <string>
#include <vector>

#include "engine/Engine.h"

namespace game {

class AutoPlayer : public engine::Component {
 public:
  enum class Mode { Win, Idle };
  Mode mode = Mode::Win;
  int levels = 8;            // how many levels to play
  double levelTimeout = 60;  // real seconds before a level counts as stuck

  struct Result {
    int level;
    std::string outcome;  // "won", "lost", "stuck"
    double gameSeconds;   // game time from the start control to the outcome
  };
  const std::vector<Result>& Results() const { return results_; }

  void Update() override;

 private:
  // Presses and releases the pointer over `rect`, one step per frame.
  bool ClickAt(engine::Rect rect);
  bool ClickUiButton(const std::string& path);
  bool ClickGuiButton(const std::string& text);
  bool CloseAdvertisement();
  void PlayLevel();
  void WalkIntoLineOfFire();
  void Finish(const std::string& outcome);
  void Report();

  std::vector<Result> results_;
  int current_ = 1;
  std::string scene_;
  double sceneStartedAt_ = 0;   // real time
  double questStartedAt_ = -1;  // game time
  bool levelDone_ = false;
  double nextActionAt_ = 0;
};

void RegisterAutoPlayer(engine::ComponentRegistry& r);

}  // namespace game
