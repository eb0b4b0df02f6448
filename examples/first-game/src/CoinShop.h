// CoinShop: the game's one component. A button plays a rewarded video and adds a coin to the
// SDK's preferences when the player has earned it; a pause button opens the game's own pause
// menu; the display language is shown on screen. What it shows is printed to stdout too.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"

namespace first {

class CoinShop : public engine::Component {
 public:
  // [SECTION] Scene fields
  engine::ComponentRef<engine::UiText> coinsText;     // "Coins: 3"
  engine::ComponentRef<engine::UiText> languageText;  // "Language: English"
  engine::ComponentRef<engine::UiButton> adButton;    // not interactable while its video runs
  engine::GameObjectRef pauseMenu;                    // the game's pause menu, inactive at first
  std::string coinsKey = "coins";                     // preferences key of the coins

  // [SECTION] Callbacks
  void Start() override;

  // [SECTION] Operations (the buttons' calls)
  // Plays a rewarded video; a coin when the player has earned it.
  void WatchAd();
  // Freezes the game and opens the pause menu.
  void Pause();
  // Closes the pause menu and lets the game run again.
  void Resume();

  // The scene fields and operations, for ComponentRegistry::Add.
  static void Describe(engine::ComponentFields<CoinShop>& fields);

 private:
  void ShowCoins(int coins);
};

}  // namespace first
