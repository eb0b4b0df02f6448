/*
 * Mediates between the game's advertisement requests and the platform's own ad calls. An
 * interstitial, countdown or rewarded request is checked, its callbacks are stored and an
 * AdsMasterEvent is published; the platform is called only when an OverlayMasterEvent with Loading
 * comes back. AdsPlatformEvent reports then end the request and run the stored callbacks. Banner
 * requests skip this round trip and go straight to the platform hooks. Start has to run first,
 * because it makes the subscriptions that both kinds of event arrive through. Pending flags, close
 * times and the countdown flag are the state shared by the requests and the reports.
 */
#include "Modules/Common/AdsWrapper.h"

#include <engine/Engine.h>

#include <chrono>

#include "CoreInterfaces/Errors.h"
#include "CoreInterfaces/InsideEditor.h"
#include "Modules/Core/RewardsTemplate/IRewardsTemplate.h"
#include "Modules/Core/SharedEvents.h"

namespace tarsa {
namespace {

constexpr double kInterstitialCooldownSeconds = 60;

// Runs a copy: the callback may make a new request that replaces the stored one.
void Call(Action callback) {  // NOLINT(performance-unnecessary-value-param): the copy is the point
  // Invoking an empty std::function throws std::bad_function_call, so an absent callback is
  // skipped here, once for all callers.
  if (callback) callback();
}

}  // namespace

// Does not subscribe yet: shared_from_this works only once a shared_ptr owns the object, so that
// part waits for Start. The bus is kept as a weak reference. A missing rewards template is
// accepted here and raises an error only when a tagged reward is due.
AdsWrapper::AdsWrapper(const std::shared_ptr<IEventAggregator>& eventAggregator,
                       std::shared_ptr<IEventDispatcher> eventDispatcher,
                       std::shared_ptr<IRewardsTemplate> rewardsTemplate,
                       std::shared_ptr<RuntimeSettings> runtimeSettings)
    : eventAggregator(eventAggregator),
      eventDispatcher(std::move(eventDispatcher)),
      runtimeSettings(std::move(runtimeSettings)),
      rewardsTemplate(std::move(rewardsTemplate)) {
  if (!eventAggregator) throw MissingObjectError("AdsWrapper needs an event bus.");
  // The parameters of these two were moved from, so the members must be tested through `this`; the
  // bus parameter above was only copied and still holds its value.
  if (!this->eventDispatcher) throw MissingObjectError("AdsWrapper needs an event dispatcher.");
  if (!this->runtimeSettings) throw MissingObjectError("AdsWrapper needs the RuntimeSettings record.");
}

// Passes *this because shared_from_this no longer works during destruction. Nothing needs undoing
// when Start never subscribed or the bus has already gone.
AdsWrapper::~AdsWrapper() {
  if (!started_) return;
  if (auto bus = eventAggregator.lock()) {
    bus->Unsubscribe<AdsPlatformEvent>(*this);
    bus->Unsubscribe<OverlayMasterEvent>(*this);
  }
}

// A repeated call does nothing, so there is one pair of subscriptions and one preroll watch. Both
// steps that check preconditions come before started_ is set: if either throws, Start can be
// called again.
void AdsWrapper::Start() {
  if (started_) return;
  auto bus = eventAggregator.lock();
  if (!bus) throw MissingObjectError("AdsWrapper's event bus is gone.");
  std::shared_ptr<AdsWrapper> self = shared_from_this();  // throws bad_weak_ptr when not shared
  started_ = true;
  bus->Subscribe<AdsPlatformEvent>(self);
  bus->Subscribe<OverlayMasterEvent>(self);
  // The watch holds the wrapper weakly: a module torn down mid-preroll ends the watch.
  (void)eventDispatcher->StartSequence(PrerollHandler(self));
}

// [SECTION] Helpers

bool AdsWrapper::IsEditor() { return InsideEditor(); }

// Close times and the cooldown check both read the engine's clock, so their difference stays
// meaningful when that clock is virtual.
OptionalDateTime::value_type AdsWrapper::Now() { return engine::Engine::Current().Clock().Now(); }

void AdsWrapper::LogMessage(std::string message) const {
  Publish(LoggerSharedEvent::CreateMessage(this, std::move(message)));
}

void AdsWrapper::LogWarning(std::string message) const {
  Publish(LoggerSharedEvent::CreateWarning(this, std::move(message)));
}

// [SECTION] Platform layer

bool AdsWrapper::IsAdblockDetectedByPlatform() const {
  // In the editor the settings record decides, which lets the adblock path be tried without a
  // platform.
  if (IsEditor()) return runtimeSettings->EditorAdblockDetected;
  return IsAdblockDetectedExtern();
}

// In the editor the answer is false and the platform is not asked, so InvokeBanner is not refused
// there as already visible.
bool AdsWrapper::IsBannerVisibleByPlatform() const { return !IsEditor() && IsBannerVisibleExtern(); }

void AdsWrapper::InvokeBannerByPlatform() {
  if (IsEditor())
    LogMessage("Banner is not implemented in Editor.");
  else
    InvokeBannerExtern();
}

void AdsWrapper::DisableBannerByPlatform() {
  if (IsEditor())
    LogMessage("Banner is not implemented in Editor.");
  else
    DisableBannerExtern();
}

bool AdsWrapper::IsInterstitialVisibleByPlatform() const { return !IsEditor() && IsInterstitialVisibleExtern(); }

bool AdsWrapper::IsRewardedVisibleByPlatform() const { return !IsEditor() && IsRewardedVisibleExtern(); }

// Only announces the request. The platform call follows in OnEvent, when the overlay reports
// Loading for the interstitial.
void AdsWrapper::InvokeInterstitialByPlatform() { Publish(AdsMasterEvent::invokeInterstitial); }

void AdsWrapper::InvokeCountdownByPlatform(std::int32_t warningSeconds, std::int32_t pauseSeconds) {
  Publish(AdsMasterEvent::InvokeCountdown(warningSeconds, pauseSeconds));
  // Stays set until the overlay reports AfterPause or InterruptCountdown clears it.
  isCountdownVisible = true;
}

void AdsWrapper::InterruptCountdown() {
  Publish(AdsMasterEvent::interruptCountdown);
  // Clears the countdown flag only; interstitialPending stays set until the platform reports a
  // close or an error.
  isCountdownVisible = false;
}

void AdsWrapper::InvokeRewardedByPlatform() { Publish(AdsMasterEvent::invokeRewarded); }

// [SECTION] State

bool AdsWrapper::IsAdblockDetected() const { return IsAdblockDetectedByPlatform(); }
bool AdsWrapper::IsBannerVisible() const { return IsBannerVisibleByPlatform(); }
bool AdsWrapper::IsInterstitialVisible() const { return IsInterstitialVisibleByPlatform(); }
bool AdsWrapper::IsRewardedVisible() const { return IsRewardedVisibleByPlatform(); }

bool AdsWrapper::IsInterstitialReady() const {
  // With no close recorded yet there is nothing to wait for, so the first request passes.
  if (!lastInterstitialClose) return true;
  if (IsEditor()) return true;
  // Strictly more than 60 s; a clock set back before the close stays inside the cooldown.
  const std::chrono::duration<double> since = Now() - *lastInterstitialClose;
  // A close at 12:00:00 gives 60 > 60 at 12:01:00, still not ready; at 12:01:01 it is 61 > 60 and
  // ready.
  return since.count() > kInterstitialCooldownSeconds;
}

OptionalDateTime AdsWrapper::GetLastRewardedClose(const std::string& tag) const {
  // Uses find so that asking about an unknown tag adds no entry; the result is then an empty
  // optional.
  auto it = lastRewardedCloseByTag.find(tag);
  return it == lastRewardedCloseByTag.end() ? OptionalDateTime{} : it->second;
}

// [SECTION] Banner

void AdsWrapper::InvokeBanner() {
  LogMessage("InvokeBanner called.");
  if (IsBannerVisibleByPlatform()) {
    LogWarning("Banner is already visible.");
    return;
  }
  LogMessage("Playing banner.");
  InvokeBannerByPlatform();
}

void AdsWrapper::DisableBanner() {
  LogMessage("DisableBanner called.");
  if (!IsBannerVisibleByPlatform()) {
    LogWarning("Banner is not visible.");
    return;
  }
  LogMessage("Disabling banner.");
  DisableBannerByPlatform();
}

void AdsWrapper::RefreshBanner() { LogMessage("RefreshBanner called."); }

// [SECTION] Interstitial

void AdsWrapper::InvokeInterstitial(Action onAnyClose) {
  LogMessage("InvokeInterstitial (base) called.");
  // Adblock only causes a warning; the request goes on, and its outcome is left to the platform's
  // report.
  if (IsAdblockDetectedByPlatform()) LogWarning("Adblock detected.");
  if (isCountdownVisible) InterruptCountdown();
  // An accepted request the provider has not reported shown yet counts as visible: accepting a
  // second one would replace the first one's callback before either ended.
  if (interstitialPending || IsInterstitialVisibleByPlatform()) {
    LogWarning("Interstitial is already visible.");
    return;
  }
  if (!IsInterstitialReady()) {
    LogWarning("Interstitial is not ready.");
    // A refusal for the cooldown still runs onAnyClose at once, so a game waiting on it continues.
    // The refusal above for a visible advertisement returns without calling it.
    Call(std::move(onAnyClose));
    return;
  }
  LogMessage("Playing interstitial.");
  // The callback and the flag are in place before the request is published, so a report that
  // arrives during that call already finds them.
  interstitialClose = std::move(onAnyClose);
  interstitialPending = true;
  InvokeInterstitialByPlatform();
}

void AdsWrapper::InvokeInterstitial(bool ignoreOnce, Action onAnyClose) {
  LogMessage(std::string("InvokeInterstitial") + " (ignore once " + (ignoreOnce ? "True" : "False") + ") called.");
  InvokeInterstitial(std::move(onAnyClose));
}

void AdsWrapper::InvokeCountdown(std::int32_t warningSeconds, std::int32_t pauseSeconds, Action onAnyClose,
                                 Action afterWarning, Action afterPause) {
  LogMessage("InvokeInterstitial (cooldown) called.");
  if (IsAdblockDetectedByPlatform()) LogWarning("Adblock detected.");
  if (isCountdownVisible || interstitialPending || rewardedPending || IsInterstitialVisibleByPlatform() ||
      IsRewardedVisibleByPlatform()) {
    LogWarning("Ad is already visible.");
    return;
  }
  if (!IsInterstitialReady()) {
    LogWarning("Interstitial is not ready.");
    Call(std::move(onAnyClose));
    return;
  }
  LogMessage("Playing countdown interstitial.");
  interstitialClose = std::move(onAnyClose);
  // These two run on the overlay's BeforePause and AfterPause events; onAnyClose waits for the
  // interstitial that follows to close or fail.
  countdownBeforePause = std::move(afterWarning);
  countdownAfterPause = std::move(afterPause);
  // The countdown ends in an interstitial (an interruption does not stop the overlay's count).
  interstitialPending = true;
  InvokeCountdownByPlatform(warningSeconds, pauseSeconds);
}

// [SECTION] Rewarded

void AdsWrapper::InvokeRewarded(const std::string& tag, Action onNotReady, Action onAnyClose) {
  LogMessage("InvokeRewarded switch(" + tag + ") called.");
  // The template is asked when the reward is earned, with the tag of this request.
  Action giveReward = [rewards = rewardsTemplate, tag] {
    // The closure owns copies of the template pointer and the tag, since it runs long after the
    // request has returned. A missing template therefore surfaces when the reward is earned, not
    // when it is requested.
    if (!rewards) throw MissingObjectError("AdsWrapper has no rewards template for (" + tag + ").");
    rewards->GiveReward(tag);
  };
  InvokeRewarded(std::move(giveReward), std::move(onNotReady), std::move(onAnyClose), tag);
}

void AdsWrapper::InvokeRewarded(Action onSuccess, Action onNotReady, const std::string& tag) {
  LogMessage("InvokeRewarded action(" + tag + ") called.");
  InvokeRewarded(std::move(onSuccess), std::move(onNotReady), Action{}, tag);
}

void AdsWrapper::InvokeRewarded(Action onSuccess, Action /*onNotReady*/, Action onAnyClose, const std::string& tag) {
  // A rewarded advertisement is always ready here: onNotReady is never called.
  LogMessage("InvokeRewarded action(" + tag + ") called.");
  if (isCountdownVisible) InterruptCountdown();
  if (rewardedPending || IsRewardedVisibleByPlatform()) {
    LogWarning("Rewarded is already visible.");
    return;
  }
  LogMessage("Playing rewarded " + tag + ".");
  // Reports are handled without a tag, so the tag of the running request is kept for the close
  // time recorded later.
  rewardTag = tag;
  rewardedSuccess = std::move(onSuccess);
  rewardedClose = std::move(onAnyClose);
  rewardedPending = true;
  if (IsAdblockDetectedByPlatform()) LogWarning("Adblock detected.");
  InvokeRewardedByPlatform();
}

// [SECTION] Reports

void AdsWrapper::OnEvent(const AdsPlatformEvent& e) {
  if (e.eventSource == EventSource::Interstitial) {
    switch (e.eventType) {
      case EventType::Begin:
        LogMessage("Platform interstitial begin.");
        Publish(AdsMasterEvent::interstitialBegin);
        return;
      case EventType::Close:
        LogMessage("Platform interstitial close.");
        // Cleared before the event and the callback go out, so a new request made from either is
        // not refused because of this finished one.
        interstitialPending = false;
        Publish(AdsMasterEvent::interstitialClose);
        // Recorded before the callback runs: outside the editor, an interstitial requested from
        // that callback finds about 0 seconds elapsed and is refused as not ready.
        lastInterstitialClose = Now();
        Call(interstitialClose);
        return;
      case EventType::Error:
        // No close time: an error does not start the cooldown.
        LogMessage("Platform interstitial error.");
        interstitialPending = false;
        Publish(AdsMasterEvent::interstitialError);
        Call(interstitialClose);
        return;
      default:
        return;
    }
  }
  if (e.eventSource == EventSource::Rewarded) {
    switch (e.eventType) {
      case EventType::Begin:
        LogMessage("Platform rewarded begin.");
        Publish(AdsMasterEvent::rewardedBegin);
        return;
      case EventType::Success:
        LogMessage("Platform rewarded success.");
        // The reward is given here, while the advertisement may still be showing; rewardedPending
        // stays set until Close or Error.
        Call(rewardedSuccess);
        return;
      case EventType::Close:
        LogMessage("Platform rewarded close.");
        rewardedPending = false;
        Publish(AdsMasterEvent::rewardedClose);
        lastRewardedClose = Now();
        // A request with an empty tag updates only the overall close time, so the map holds no
        // entry for an empty tag.
        if (rewardTag && !rewardTag->empty()) lastRewardedCloseByTag[*rewardTag] = Now();
        Call(rewardedClose);
        return;
      case EventType::Error:
        // The reward is granted on an error as well; no close time is recorded.
        LogMessage("Platform rewarded error.");
        rewardedPending = false;
        Publish(AdsMasterEvent::rewardedError);
        // Keeps the order of a normal run, with the reward first and the close callback after it.
        Call(rewardedSuccess);
        Call(rewardedClose);
        return;
      default:
        return;
    }
  }
}

void AdsWrapper::OnEvent(const OverlayMasterEvent& e) {
  const bool loading = e.eventType == EventType::Loading;
  if (loading && (e.eventSource == EventSource::Interstitial || e.eventSource == EventSource::Countdown)) {
    // The editor has no advertisement to show: announce the begin, the popups end the request.
    if (IsEditor())
      Publish(AdsMasterEvent::interstitialBegin);
    else
      InvokeInterstitialExtern();
  } else if (loading && e.eventSource == EventSource::Rewarded) {
    if (IsEditor())
      Publish(AdsMasterEvent::rewardedBegin);
    else
      InvokeRewardedExtern();
  } else if (e.eventSource == EventSource::Countdown && e.eventType == EventType::BeforePause) {
    Call(countdownBeforePause);
  } else if (e.eventSource == EventSource::Countdown && e.eventType == EventType::AfterPause) {
    // Cleared before the callback, so an interstitial or rewarded request made from it does not
    // interrupt a countdown that has ended. interstitialPending still holds off another countdown.
    isCountdownVisible = false;
    Call(countdownAfterPause);
  }
}

// [SECTION] Preroll watch

engine::Routine AdsWrapper::PrerollHandler(std::weak_ptr<AdsWrapper> weak) {
  {
    // This strong reference lives only in the inner block. Held across a suspension, it would keep
    // the wrapper alive for as long as the watch runs.
    std::shared_ptr<AdsWrapper> self = weak.lock();
    if (!self) co_return;
    self->LogMessage("PrerollHandler called.");
    // Checked once at the start: without a visible preroll the watch ends here, and in the editor
    // that is the usual case.
    if (!self->IsInterstitialVisibleByPlatform()) {
      self->LogMessage("Preroll is not visible.");
      co_return;
    }
    self->LogMessage("Preroll is visible.");
    self->Publish(PauseSharedEvent::CreatePauseValue(EventSource::Preroll, true));
  }
  for (;;) {
    co_await engine::WaitNextFrame{};
    // Locked again each frame and released at the end of each pass, so the wrapper can be
    // destroyed between frames.
    std::shared_ptr<AdsWrapper> self = weak.lock();
    if (!self) co_return;
    if (self->IsInterstitialVisibleByPlatform()) continue;
    self->LogMessage("Preroll is not visible.");
    self->Publish(PauseSharedEvent::CreatePauseValue(EventSource::Preroll, false));
    // A preroll counts as an interstitial for the cooldown: one that ends at second 10 keeps
    // requests outside the editor waiting until after second 70.
    self->lastInterstitialClose = Now();
    co_return;
  }
}

}  // namespace tarsa
