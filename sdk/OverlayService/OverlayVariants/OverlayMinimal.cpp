/*
 * Turns ad, payment, pause and countdown events into loading notices and pauses on the bus, and
 * switches overlay modules visible. The popups are registered, stacked and resolved only under the
 * same isEditor flag, so a handler does not ask the container for a popup that was left out.
 * Create fixes the order: a shared owner first, then the modules and their draw stack, and last
 * these event subscriptions, so the modules exist before a handler needs them. A countdown passes
 * through twice: an ads event starts it, and scope events later take the pause, release it and
 * announce the interstitial.
 */
#include "OverlayService/OverlayVariants/OverlayMinimal.h"

#include <engine/Engine.h>

#include <exception>

#include "CoreInterfaces/InsideEditor.h"
#include "Modules/Core/PlatformEvents.h"
#include "Modules/Core/SharedEvents.h"
#include "OverlayService/OverlayModules/CountdownInterstitial.h"
#include "OverlayService/OverlayModules/MessageModules.h"
#include "OverlayService/OverlayModules/PopupModules.h"

namespace tarsa {
namespace {

// Runs every step even when one fails, then lets the first failure go on to the publisher. A
// countdown milestone is a pair of records, and a failing handler of the first must not keep
// the second from going out: the Countdown pause would never be taken or never be released, or
// the interstitial never announced.
template <class... Steps>
void EveryStep(Steps&&... steps) {
  std::exception_ptr first;
  auto run = [&first](auto& step) {
    try {
      step();
    } catch (...) {
      // Only the first failure is kept: if both steps of a pair throw, the caller gets the
      // exception of step one and the second is dropped.
      if (!first) first = std::current_exception();
    }
  };
  (run(steps), ...);
  // Reached after the comma fold has run the steps from left to right; a null pointer means that
  // none of them threw.
  if (first) std::rethrow_exception(first);
}

}  // namespace

std::shared_ptr<OverlayMinimal> OverlayMinimal::Create(const std::shared_ptr<IEventAggregator>& bus,
                                                       std::shared_ptr<IEventDispatcher> dispatcher,
                                                       std::shared_ptr<RuntimeAssets> assets,
                                                       std::shared_ptr<const RuntimeSettings> settings,
                                                       std::shared_ptr<const IOverlayLocalization> texts) {
  // Asked once and stored, so that registration and the handlers agree for the object's whole
  // life.
  const bool isEditor = InsideEditor();
  auto overlay = std::make_shared<OverlayMinimal>(Token{}, bus, std::move(dispatcher), std::move(assets),
                                                  std::move(settings), std::move(texts), isEditor);
  // The object must be complete here: Construct calls the virtual module hooks, which a base
  // constructor could not dispatch to this class.
  overlay->Construct(overlay);
  // No null check is needed on the bus, because the base constructor has already thrown for a null
  // one.
  bus->Subscribe<OverlayScopeEvent>(overlay);
  bus->Subscribe<AdsMasterEvent>(overlay);
  bus->Subscribe<PaymentsMasterEvent>(overlay);
  bus->Subscribe<PauseMasterEvent>(overlay);
  return overlay;
}

OverlayMinimal::OverlayMinimal(Token, const std::shared_ptr<IEventAggregator>& bus,
                               std::shared_ptr<IEventDispatcher> dispatcher, std::shared_ptr<RuntimeAssets> assets,
                               std::shared_ptr<const RuntimeSettings> settings,
                               std::shared_ptr<const IOverlayLocalization> texts, bool isEditor)
    : OverlayWrapper(bus, std::move(dispatcher), std::move(assets), std::move(settings), std::move(texts)),
      isEditor(isEditor) {}

void OverlayMinimal::InitializeModules() {
  // A null localization has been replaced from the runtime assets by now, in the base constructor.
  const PopupContext context{runtimeAssets, localization, eventAggregator};
  overlayContainer.Register(std::make_shared<ShadowBackground>(runtimeAssets));
  if (isEditor) {
    overlayContainer.Register(std::make_shared<PopupInterstitial>(context));
    overlayContainer.Register(std::make_shared<PopupRewarded>(context));
    overlayContainer.Register(std::make_shared<PopupPurchase>(context));
  }
  overlayContainer.Register(
      std::make_shared<CountdownInterstitial>(eventAggregator, eventDispatcher, runtimeAssets, localization));
}

// Lists the modules from the top down: the countdown, stacked first, ends up over the rest, and
// the shadow, stacked last, beneath them.
void OverlayMinimal::SetDefaultDrawStack() {
  overlayContainer.StackModule<CountdownInterstitial>();
  if (isEditor) {
    overlayContainer.StackModule<PopupPurchase>();
    overlayContainer.StackModule<PopupRewarded>();
    overlayContainer.StackModule<PopupInterstitial>();
  }
  overlayContainer.StackModule<ShadowBackground>();
}

void OverlayMinimal::AnnounceInterstitial() {
  Publish(OverlayMasterEvent::interstitialLoading);
  if (!isEditor) return;
  // An exception leaving either Publish skips the rest, so the popup then stays hidden.
  Publish(AdsPlatformEvent::interstitialBegin);
  overlayContainer.Resolve<PopupInterstitial>()->Visible = true;
}

void OverlayMinimal::OnEvent(const AdsMasterEvent& e) {
  if (e.eventType != EventType::Invoke) return;
  switch (e.eventSource) {
    case EventSource::Countdown: {
      auto countdown = overlayContainer.Resolve<CountdownInterstitial>();
      countdown->Visible = true;
      countdown->StartCountdown(e.warningSeconds, e.pauseSeconds);
      break;
    }
    case EventSource::Interstitial:
      AnnounceInterstitial();
      break;
    case EventSource::Rewarded:
      Publish(OverlayMasterEvent::rewardedLoading);
      if (isEditor) {
        Publish(AdsPlatformEvent::rewardedBegin);
        overlayContainer.Resolve<PopupRewarded>()->Visible = true;
      }
      break;
    default:
      break;
  }
}

void OverlayMinimal::OnEvent(const OverlayScopeEvent& e) {
  if (e.eventSource == EventSource::Countdown && e.eventType == EventType::BeforePause) {
    EveryStep([this] { Publish(OverlayMasterEvent::countdownBeforePause); },
              [this] { Publish(PauseSharedEvent::CreatePauseValue(EventSource::Countdown, true)); });
  } else if (e.eventSource == EventSource::Interstitial && e.eventType == EventType::Invoke) {
    EveryStep([this] { Publish(PauseSharedEvent::CreatePauseValue(EventSource::Countdown, false)); },
              [this] { AnnounceInterstitial(); });
  }
}

void OverlayMinimal::OnEvent(const PaymentsMasterEvent& e) {
  if (e.eventSource != EventSource::ProductPurchase || e.eventType != EventType::Invoke) return;
  Publish(OverlayMasterEvent::productPurchaseLoading);
  if (isEditor) overlayContainer.Resolve<PopupPurchase>()->Visible = true;
}

void OverlayMinimal::OnEvent(const PauseMasterEvent& e) {
  if (!isEditor) return;
  // One focus or suspend source is enough to leave the shadow as it was, even beside others such
  // as Countdown. Without a source set the shadow simply follows pauseValue.
  if (e.pauseSources &&
      (e.pauseSources->count(EventSource::ApplicationFocus) || e.pauseSources->count(EventSource::ApplicationPause)))
    return;
  overlayContainer.Resolve<ShadowBackground>()->Visible = e.pauseValue;
}

}  // namespace tarsa
