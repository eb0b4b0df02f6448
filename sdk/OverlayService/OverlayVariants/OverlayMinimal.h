// OverlayMinimal: the overlay this SDK builds, whatever overlay mode the platform names.
//
// Modules: ShadowBackground; in development mode PopupInterstitial, PopupRewarded and
// PopupPurchase; CountdownInterstitial. Drawn lowest first: the shadow, the popups, the countdown.
//
// [SECTION] Events
//   AdsMasterEvent Countdown/Invoke      show the countdown and start it with the event's seconds
//   AdsMasterEvent Interstitial/Invoke   OverlayMasterEvent.interstitialLoading; development mode:
//                                        AdsPlatformEvent.interstitialBegin and the popup
//   AdsMasterEvent Rewarded/Invoke       OverlayMasterEvent.rewardedLoading; development mode:
//                                        AdsPlatformEvent.rewardedBegin and the popup
//   OverlayScopeEvent Countdown/BeforePause  countdownBeforePause, then pause by Countdown
//   OverlayScopeEvent Interstitial/Invoke    release the Countdown pause, then as an interstitial invoke
//   (both steps of a countdown milestone run even when a handler of the first fails; the first
//   failure then reaches the countdown, which logs it)
//   PaymentsMasterEvent ProductPurchase/Invoke  productPurchaseLoading; development mode: the popup
//   PauseMasterEvent (development mode)  the shadow follows pauses not caused by focus or suspend
#pragma once

#include <memory>

#include "Modules/Core/MasterEvents.h"
#include "Modules/Core/ScopeEvents.h"
#include "OverlayService/OverlayWrapper.h"

namespace tarsa {

class OverlayMinimal final : public OverlayWrapper,
                             public ISubscriber<OverlayScopeEvent>,
                             public ISubscriber<AdsMasterEvent>,
                             public ISubscriber<PaymentsMasterEvent>,
                             public ISubscriber<PauseMasterEvent> {
  struct Token {};

 public:
  // Builds the overlay, its modules and its subscriptions. Development mode is asked of the
  // running engine (none: no). `localization` null: the runtime assets' localization asset.
  static std::shared_ptr<OverlayMinimal> Create(const std::shared_ptr<IEventAggregator>& eventAggregator,
                                                std::shared_ptr<IEventDispatcher> eventDispatcher,
                                                std::shared_ptr<RuntimeAssets> runtimeAssets,
                                                std::shared_ptr<const RuntimeSettings> runtimeSettings,
                                                std::shared_ptr<const IOverlayLocalization> localization = nullptr);
  OverlayMinimal(Token, const std::shared_ptr<IEventAggregator>& eventAggregator,
                 std::shared_ptr<IEventDispatcher> eventDispatcher, std::shared_ptr<RuntimeAssets> runtimeAssets,
                 std::shared_ptr<const RuntimeSettings> runtimeSettings,
                 std::shared_ptr<const IOverlayLocalization> localization, bool isEditor);

  using OverlayWrapper::OnEvent;
  void OnEvent(const OverlayScopeEvent& eventToHandle) override;
  void OnEvent(const AdsMasterEvent& eventToHandle) override;
  void OnEvent(const PaymentsMasterEvent& eventToHandle) override;
  void OnEvent(const PauseMasterEvent& eventToHandle) override;

  bool IsEditor() const { return isEditor; }

 protected:
  void InitializeModules() override;
  void SetDefaultDrawStack() override;

 private:
  void AnnounceInterstitial();

  bool isEditor;
};

}  // namespace tarsa
