// The level panels' navigation: restart, next level and menu, each after an interstitial request.
#pragma once

#include <string>

#include "engine/Engine.h"
#include "generated/SceneNames.h"

namespace game {

class ADSControll;

class LoadLevel : public engine::Component {
 public:
  // The fields and operations scene files may name.
  static void Describe(engine::ComponentFields<LoadLevel>& fields);

  std::string nextLevel;

  void Start() override;
  void Restart();
  void ExitGame();
  void LoadLevelNext(std::string level);

 private:
  void Go(std::string scene);
  engine::ComponentRef<ADSControll> adsControll_;
};

// The R key restarts from the first level, in any scene that has one.
class Restart : public engine::Component {
 public:
  void Update() override {
    if (GetEngine().Input().GetKeyDown(engine::Key::R)) GetEngine().LoadScene(names::kLevelScenes[0]);
  }
};

}  // namespace game
