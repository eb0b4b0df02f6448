// CountdownInterstitial: the notification that counts down to an interstitial in real time, so
// it keeps counting while the game is paused at time scale 0.
//
//   warning phase: "PauseStartsIn" with n = warningSeconds .. 1, one second each
//   then OverlayScopeEvent.countdownBeforePause (the overlay pauses the game)
//   pause phase:   "AdStartsIn" with n = pauseSeconds .. 1
//   then OverlayScopeEvent.invokeInterstitial, and the module hides itself
// Every "[...]" in a template is replaced by n. A second request while one counts is refused
// with the warning "Countdown already in progress.".
// A handler of a milestone that fails is logged as an error naming the milestone, and the
// countdown goes on to its end: it always finishes hidden and idle.
#pragma once

#include <engine/Sequence.h>

#include <memory>
#include <string>

#include "CoreInterfaces/IEventAggregator.h"
#include "CoreInterfaces/IEventDispatcher.h"
#include "Modules/Core/ScopeEvents.h"
#include "OverlayService/BaseElements/LayoutBases.h"

namespace tarsa {

class RuntimeAssets;

class CountdownInterstitial final : public CountdownNotification,
                                    public std::enable_shared_from_this<CountdownInterstitial> {
 public:
  CountdownInterstitial(std::weak_ptr<IEventAggregator> eventAggregator,
                        std::shared_ptr<IEventDispatcher> eventDispatcher, std::shared_ptr<RuntimeAssets> runtimeAssets,
                        std::shared_ptr<const IOverlayLocalization> localization);

  // Takes NotificationStyle and its font, and stores the two templates; the text on screen is
  // left as it is.
  void Localize(LanguageType language) override;
  // The first step (and with zero seconds the whole countdown) runs inside this call.
  void StartCountdown(int warningSeconds, int pauseSeconds);
  bool InProgress() const { return inProgress; }

  // "[...]" replaced by `n` everywhere in `text`.
  static std::string FillSeconds(const std::string& text, int n);

  std::string pauseStartsInText;
  std::string adStartsInText;

 private:
  static engine::Routine CountdownSequence(std::shared_ptr<CountdownInterstitial> self, int warningSeconds,
                                           int pauseSeconds);
  // Publishes a milestone; a handler's failure is logged here rather than ending the routine.
  void Announce(const OverlayScopeEvent& milestone, const char* name);

  std::weak_ptr<IEventAggregator> eventAggregator;  // weak: the bus holds the overlay
  std::shared_ptr<IEventDispatcher> eventDispatcher;
  std::shared_ptr<RuntimeAssets> runtimeAssets;
  std::shared_ptr<const IOverlayLocalization> localization;
  const engine::WaitRealSeconds oneSecond{1.0};
  bool inProgress = false;
  SequenceHandle countdown{};
};

}  // namespace tarsa
