#include "CoinShop.h"

#include <TarsaSDK/CoreInterfaces/EnumNames.h>
#include <TarsaSDK/Master/TarsaSDK.h>

#include <cstdio>

#include "engine/Engine.h"
#include "engine/Registry.h"

namespace first {
namespace {

void Print(const std::string& line) {
  std::printf("first-game: %s\n", line.c_str());
  std::fflush(stdout);
}

}  // namespace

void CoinShop::Describe(engine::ComponentFields<CoinShop>& fields) {
  fields.Field("coinsText", &CoinShop::coinsText)
      .Field("languageText", &CoinShop::languageText)
      .Field("adButton", &CoinShop::adButton)
      .Field("pauseMenu", &CoinShop::pauseMenu)
      .Field("coinsKey", &CoinShop::coinsKey)
      .Method("WatchAd", &CoinShop::WatchAd)
      .Method("Pause", &CoinShop::Pause)
      .Method("Resume", &CoinShop::Resume);
}

// The SDK started before the first scene loaded: its accessors answer from here on.
void CoinShop::Start() {
  const std::string language = tarsa::ToString(tarsa::TarsaSDK::Language()->Current());
  if (languageText) languageText->text = "Language: " + language;
  Print("language " + language);
  ShowCoins(tarsa::TarsaSDK::Prefs()->GetInt(coinsKey, 0));
}

void CoinShop::WatchAd() {
  if (adButton) adButton->interactable = false;
  // The callbacks run later, on the main thread; they hold references that read as dead once
  // the scene (and this component) is gone, never dangling pointers.
  engine::ComponentRef<CoinShop> self = this;
  tarsa::TarsaSDK::Ads()->InvokeRewarded(
      [self] {  // earned: one coin more, saved at once
        if (!self) return;
        auto prefs = tarsa::TarsaSDK::Prefs();
        const int coins = prefs->GetInt(self->coinsKey, 0) + 1;
        prefs->SetInt(self->coinsKey, coins, /*important=*/true);
        self->ShowCoins(coins);
      },
      nullptr,  // onNotReady: this SDK's providers never call it
      [self] {  // however the video ended, or at once when the request is refused
        if (self && self->adButton) self->adButton->interactable = true;
        Print("ad closed");
      },
      "coin");
}

// The game's own pause: its time scale and audio, which the SDK's pause (an ad, a lost focus)
// never overwrites. The UI keeps its input, so the menu's Resume button works.
void CoinShop::Pause() {
  engine::Engine& engine = engine::Engine::Current();
  engine.SetTimeScale(0);
  engine.Audio().SetListenerPause(true);
  if (pauseMenu) pauseMenu->SetActive(true);
  Print("paused");
}

void CoinShop::Resume() {
  engine::Engine& engine = engine::Engine::Current();
  engine.SetTimeScale(1);
  engine.Audio().SetListenerPause(false);
  if (pauseMenu) pauseMenu->SetActive(false);
  Print("resumed");
}

void CoinShop::ShowCoins(int coins) {
  if (coinsText) coinsText->text = "Coins: " + std::to_string(coins);
  Print("coins " + std::to_string(coins));
}

}  // namespace first
