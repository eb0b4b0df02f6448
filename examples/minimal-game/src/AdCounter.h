// AdCounter: the example's one component. Its button counts a press in the SDK's preferences and
// asks the SDK for an interstitial; the count is shown on screen and printed to stdout, and so
// is the advertisement's coming and going.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"

namespace minimal {

class AdCounter : public engine::Component {
 public:
  // [SECTION] Scene fields
  engine::ComponentRef<engine::UiText> counterText;  // where the count is shown
  engine::ComponentRef<engine::UiButton> adButton;   // not interactable while an ad is asked for
  std::string counterKey = "presses";                // preferences key of the count

  // [SECTION] Callbacks
  void Start() override;
  void Update() override;

  // [SECTION] Operations
  // The button's call: one more press, saved at once, then an interstitial.
  void ShowInterstitial();

  // The scene fields and operations, for ComponentRegistry::Add.
  static void Describe(engine::ComponentFields<AdCounter>& fields);

 private:
  void Show(int count);
  bool adOnScreen_ = false;
};

}  // namespace minimal
