// The overlay's popups. The interstitial, rewarded and purchase popups stand in for an ad or a
// store dialog in development mode: their buttons publish the platform events a real provider
// would send, then hide the popup. The other three only show a message; their button does
// nothing and they stay up until hidden from outside.
//
//   module              base    styles (message; buttons)                   texts (message; buttons)
//   PopupInterstitial   one     Message; Red                                "Interstitial"; "Close"
//   PopupRewarded       two     Message; Green, Red                         "Rewarded"; "Success", "Cancel"
//   PopupPurchase       three   Message; Green, Yellow, Red                 "Purchase"; "PurchaseWithConsume",
//                                                                           "PurchaseWithoutConsume", "Cancel"
//   PopupAdsNotReady    one     Message; Yellow                             "AdsNotReady"; "Continue"
//   PopupPauseContinue  one     Message; Green                              "ReturnToGame"; "Continue"
//   PopupRewardedError  one     Message; Green                              "RewardedError"; "TakeReward"
#pragma once

#include <memory>

#include "CoreInterfaces/IEventAggregator.h"
#include "OverlayService/BaseElements/LayoutBases.h"

namespace tarsa {

class RuntimeAssets;

// What every concrete popup keeps: the runtime assets, the localization and (for buttons that
// publish) the bus, held weakly because the bus holds the overlay.
struct PopupContext {
  std::shared_ptr<RuntimeAssets> runtimeAssets;
  std::shared_ptr<const IOverlayLocalization> localization;
  std::weak_ptr<IEventAggregator> eventAggregator;
};

class PopupInterstitial final : public PopupOneButton {
 public:
  explicit PopupInterstitial(PopupContext context) : context(std::move(context)) {}
  void Localize(LanguageType language) override;
  void OnButtonClick() override;  // AdsPlatformEvent.interstitialClose, then hides

 private:
  PopupContext context;
};

class PopupRewarded final : public PopupTwoButtons {
 public:
  explicit PopupRewarded(PopupContext context) : context(std::move(context)) {}
  void Localize(LanguageType language) override;
  void OnFirstButtonClick() override;   // rewardedSuccess, then rewardedClose; hides
  void OnSecondButtonClick() override;  // rewardedClose; hides

 private:
  PopupContext context;
};

class PopupPurchase final : public PopupThreeButtons {
 public:
  explicit PopupPurchase(PopupContext context) : context(std::move(context)) {}
  void Localize(LanguageType language) override;
  void OnFirstButtonClick() override;   // PaymentsPlatformEvent.productPurchaseSuccess; hides
  void OnSecondButtonClick() override;  // productPurchaseUnconsumed; hides
  void OnThirdButtonClick() override;   // productPurchaseError; hides

 private:
  PopupContext context;
};

class PopupAdsNotReady final : public PopupOneButton {
 public:
  explicit PopupAdsNotReady(PopupContext context) : context(std::move(context)) {}
  void Localize(LanguageType language) override;
  void OnButtonClick() override {}

 private:
  PopupContext context;
};

class PopupPauseContinue final : public PopupOneButton {
 public:
  explicit PopupPauseContinue(PopupContext context) : context(std::move(context)) {}
  void Localize(LanguageType language) override;
  void OnButtonClick() override {}

 private:
  PopupContext context;
};

class PopupRewardedError final : public PopupOneButton {
 public:
  explicit PopupRewardedError(PopupContext context) : context(std::move(context)) {}
  void Localize(LanguageType language) override;
  void OnButtonClick() override {}

 private:
  PopupContext context;
};

}  // namespace tarsa
