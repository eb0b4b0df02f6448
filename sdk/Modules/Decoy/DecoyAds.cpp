/*
 * Answers every ads request with a log line and, where the request has a closing or not-ready
 * callback, runs that callback before returning. No request changes the state flags. Log lines
 * travel as LoggerSharedEvent over the bus, which is held weakly.
 */
#include "Modules/Decoy/DecoyAds.h"

#include "CoreInterfaces/Errors.h"
#include "Modules/Core/SharedEvents.h"

namespace tarsa {
namespace {
// An empty Action is skipped, as calling an empty std::function would throw.
void Call(const Action& callback) {
  if (callback) callback();
}
}  // namespace

DecoyAds::DecoyAds(const std::shared_ptr<IEventAggregator>& bus) : eventAggregator(bus) {
  // Checked here because later a missing bus looks the same as one already destroyed, and Log
  // passes over that in silence.
  if (!bus) throw MissingObjectError("DecoyAds needs an event bus.");
}

void DecoyAds::Log(std::string message) const {
  // The locked pointer keeps the bus alive for the whole Publish call; once the bus is gone,
  // messages are dropped.
  if (auto bus = eventAggregator.lock()) bus->Publish(LoggerSharedEvent::CreateMessage(this, std::move(message)));
}

void DecoyAds::EnableNoAds() { Log("EnableNoAds called."); }
void DecoyAds::DisableNoAds() { Log("DisableNoAds called."); }
void DecoyAds::InvokeBanner() { Log("InvokeBanner called."); }
void DecoyAds::RefreshBanner() { Log("RefreshBanner called."); }
void DecoyAds::DisableBanner() { Log("DisableBanner called."); }

void DecoyAds::InvokeInterstitial(Action onAnyClose) {
  Log("InvokeInterstitial called.");
  // Runs inside this call, so a callback that asks for another interstitial at once nests one call
  // deeper each time.
  Call(onAnyClose);
}

void DecoyAds::InvokeInterstitial(bool /*ignoreOnce*/, Action onAnyClose) {
  Log("InvokeInterstitial called.");
  Call(onAnyClose);
}

// Only onAnyClose is run; the warning and pause callbacks are dropped, so nothing a game needs may
// depend on them alone.
void DecoyAds::InvokeCountdown(std::int32_t, std::int32_t, Action onAnyClose, Action, Action) {
  Log("InvokeCountdown called.");
  Call(onAnyClose);
}

void DecoyAds::InvokeRewarded(const std::string& rewardTag, Action onNotReady, Action) {
  // "switch" in the log marks the forms without a success callback, "action" those that take one.
  Log("InvokeRewarded switch(" + rewardTag + ") called.");
  Call(onNotReady);
}

void DecoyAds::InvokeRewarded(Action, Action onNotReady, Action, const std::string& rewardTag) {
  Log("InvokeRewarded action(" + rewardTag + ") called.");
  Call(onNotReady);
}

void DecoyAds::InvokeRewarded(const std::string& rewardTag, const Action& onNotReady) {
  Log("InvokeRewarded switch(" + rewardTag + ") called.");
  Call(onNotReady);
}

void DecoyAds::InvokeRewarded(const Action&, const Action& onNotReady, const std::string& rewardTag) {
  Log("InvokeRewarded action(" + rewardTag + ") called.");
  Call(onNotReady);
}

}  // namespace tarsa
