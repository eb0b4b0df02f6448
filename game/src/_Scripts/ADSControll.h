// Requests interstitials between scenes and on pause, under the platform rule: on the
// VKontakte web platform only once the player has won a level ("vk" in the store).
#pragma once

#include "engine/Engine.h"

namespace game {

class ADSControll : public engine::Component {
 public:
  // The fields and operations scene files may name.
  static void Describe(engine::ComponentFields<ADSControll>& fields);

  static ADSControll* Instance();
  void Awake() override;
  void ShowAds();
  // Waits 0.5 s of real time, then requests an interstitial when the platform rule allows.
  engine::Routine InterstitialStep();
  // The platform rule alone (no wait): true when an interstitial may be requested now.
  static bool MayRequest();
  static void RequestIfAllowed();
};

}  // namespace game
