// The menu's simulated loading screen before a level, and its links out of the game.
#pragma once

#include <string>
#include <vector>

#include "engine/Engine.h"

namespace game {

class FakeLoadLevel : public engine::Component {
 public:
  // The fields and operations scene files may name.
  static void Describe(engine::ComponentFields<FakeLoadLevel>& fields);

  std::vector<engine::GameObjectRef> allUI;
  engine::GameObjectRef panelLoad;
  engine::GameObjectRef buttonNext;
  engine::GameObjectRef textLoad;
  engine::GameObjectRef progressBar;  // optional: an image whose width follows the wait
  int numberScene = 0;
  float timeLoad = 5;
  std::vector<engine::GameObjectRef> socialButton;

  void Start() override;
  void Update() override;
  void StartLoad(int level);
  void LoadFinish();
  void StartLevel();
  void OpenURL(const std::string& url);

 private:
  // Fails naming `level` unless it is one of the level list's numbers.
  static void CheckLevel(int level);
  double loadStartedAt_ = -1;
};

}  // namespace game
