#include "AdCounter.h"

#include <TarsaSDK/Master/TarsaSDK.h>

#include <cstdio>

#include "engine/Engine.h"  // ComponentRef::Get is defined with the engine
#include "engine/Registry.h"

namespace minimal {

void AdCounter::Describe(engine::ComponentFields<AdCounter>& fields) {
  fields.Field("counterText", &AdCounter::counterText)
      .Field("adButton", &AdCounter::adButton)
      .Field("counterKey", &AdCounter::counterKey)
      .Method("ShowInterstitial", &AdCounter::ShowInterstitial);
}

// The SDK is up before the first scene loads, so its accessors answer from the first frame on.
void AdCounter::Start() { Show(tarsa::TarsaSDK::Prefs()->GetInt(counterKey, 0)); }

void AdCounter::Update() {
  // The ad network draws over the game on a layer of its own; the SDK knows when it is up.
  const bool onScreen = tarsa::TarsaSDK::Ads()->IsInterstitialVisible();
  if (onScreen != adOnScreen_) {
    adOnScreen_ = onScreen;
    std::printf("minimal-game: interstitial %s\n", onScreen ? "shown" : "closed");
    std::fflush(stdout);
  }
}

void AdCounter::ShowInterstitial() {
  auto prefs = tarsa::TarsaSDK::Prefs();
  const int count = prefs->GetInt(counterKey, 0) + 1;
  // Important: the record goes into the engine's store at once; the store reaches the disk within
  // a second, and when the game loses focus or ends.
  prefs->SetInt(counterKey, count, true);
  Show(count);
  if (adButton) adButton->interactable = false;
  // The callback runs however the advertisement ends: closed, failed, or refused at once (the
  // SDK keeps 60 s of wall-clock time between two interstitials).
  engine::ComponentRef<engine::UiButton> button = adButton;
  tarsa::TarsaSDK::Ads()->InvokeInterstitial([button] {
    if (button) button->interactable = true;
  });
}

void AdCounter::Show(int count) {
  if (counterText) counterText->text = "Presses: " + std::to_string(count);
  std::printf("minimal-game: counter %d\n", count);
  std::fflush(stdout);
}

}  // namespace minimal
