/*
 * Runs the countdown as a coroutine on the event dispatcher. StartCountdown claims the module
 * through inProgress, the routine rewrites notificationText each second and announces the
 * milestones on the bus, and its exit releases the module. Localize has to come first, or the
 * templates are empty. Nothing here sets Visible to true; showing the notification is left to the
 * caller.
 */
#include "OverlayService/OverlayModules/CountdownInterstitial.h"

#include <exception>

#include "Modules/Core/RuntimeAssets.h"
#include "Modules/Core/SharedEvents.h"

namespace tarsa {

CountdownInterstitial::CountdownInterstitial(std::weak_ptr<IEventAggregator> bus,
                                             std::shared_ptr<IEventDispatcher> dispatcher,
                                             std::shared_ptr<RuntimeAssets> assets,
                                             std::shared_ptr<const IOverlayLocalization> texts)
    : eventAggregator(std::move(bus)),
      eventDispatcher(std::move(dispatcher)),
      runtimeAssets(std::move(assets)),
      localization(std::move(texts)) {}

void CountdownInterstitial::Localize(LanguageType language) {
  notificationStyle.Take(runtimeAssets->NotificationStyle);
  pauseStartsInText = localization->Text("PauseStartsIn", language);
  adStartsInText = localization->Text("AdStartsIn", language);
  // Set after Take, so that the font goes into the shared style and not into the slot's own one.
  notificationStyle.Get().font = localization->Font(language);
}

// "Ad in [...]" with n = 3 becomes "Ad in 3". The search resumes behind each marker, and a text
// without one comes back unchanged.
std::string CountdownInterstitial::FillSeconds(const std::string& text, int n) {
  static constexpr std::string_view marker = "[...]";
  const std::string number = std::to_string(n);
  std::string out;
  out.reserve(text.size() + 8);
  std::size_t at = 0;
  for (std::size_t found; (found = text.find(marker, at)) != std::string::npos; at = found + marker.size()) {
    out.append(text, at, found - at);
    out += number;
  }
  out.append(text, at, std::string::npos);
  return out;
}

void CountdownInterstitial::StartCountdown(int warningSeconds, int pauseSeconds) {
  if (inProgress) {
    if (auto bus = eventAggregator.lock())
      bus->Publish(LoggerSharedEvent::CreateWarning(this, "Countdown already in progress."));
    return;
  }
  // Must precede StartSequence: with zero seconds the routine ends inside that call and clears the
  // flag, and setting it afterwards would leave the module busy for good.
  inProgress = true;
  // shared_from_this needs the module to be owned by a shared_ptr; the routine's copy keeps it
  // alive until the routine is gone.
  countdown = eventDispatcher->StartSequence(CountdownSequence(shared_from_this(), warningSeconds, pauseSeconds));
}

void CountdownInterstitial::Announce(const OverlayScopeEvent& milestone, const char* name) {
  auto bus = eventAggregator.lock();
  if (!bus) return;
  std::string failure;
  try {
    bus->Publish(milestone);
    return;
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "unknown error";
  }
  bus->Publish(LoggerSharedEvent::CreateError(this, std::string("A handler of ") + name + " failed: " + failure));
}

engine::Routine CountdownInterstitial::CountdownSequence(std::shared_ptr<CountdownInterstitial> self,
                                                         int warningSeconds, int pauseSeconds) {
  // However the routine leaves (its end, a failure, a stop at shutdown), the module is idle
  // and hidden afterwards; a countdown stuck on screen would refuse every later request.
  struct BackToIdle {
    // A plain reference suffices, since the routine's self parameter outlives its local variables.
    CountdownInterstitial& module;
    ~BackToIdle() {
      module.inProgress = false;
      module.Visible = false;
    }
  } backToIdle{*self};

  // The template is read anew each second, so a language change shows at the next number. Zero or
  // a negative count skips the phase.
  for (int n = warningSeconds; n > 0; --n) {
    self->notificationText = FillSeconds(self->pauseStartsInText, n);
    co_await self->oneSecond;
  }
  // A failed milestone does not end the countdown early: the overlay may have paused the game
  // on it, and only the last milestone releases that pause and announces the interstitial.
  self->Announce(OverlayScopeEvent::countdownBeforePause, "countdownBeforePause");
  for (int n = pauseSeconds; n > 0; --n) {
    self->notificationText = FillSeconds(self->adStartsInText, n);
    co_await self->oneSecond;
  }
  self->Announce(OverlayScopeEvent::invokeInterstitial, "invokeInterstitial");
}

}  // namespace tarsa
