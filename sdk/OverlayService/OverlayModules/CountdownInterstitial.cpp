#include "OverlayService/OverlayModules/CountdownInterstitial.h"

#include "Modules/Core/RuntimeAssets.h"
#include "Modules/Core/ScopeEvents.h"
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
  notificationStyle.Get().font = localization->Font(language);
}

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
  inProgress = true;
  countdown = eventDispatcher->StartSequence(CountdownSequence(shared_from_this(), warningSeconds, pauseSeconds));
}

engine::Routine CountdownInterstitial::CountdownSequence(std::shared_ptr<CountdownInterstitial> self,
                                                         int warningSeconds, int pauseSeconds) {
  for (int n = warningSeconds; n > 0; --n) {
    self->notificationText = FillSeconds(self->pauseStartsInText, n);
    co_await self->oneSecond;
  }
  if (auto bus = self->eventAggregator.lock()) bus->Publish(OverlayScopeEvent::countdownBeforePause);
  for (int n = pauseSeconds; n > 0; --n) {
    self->notificationText = FillSeconds(self->adStartsInText, n);
    co_await self->oneSecond;
  }
  if (auto bus = self->eventAggregator.lock()) bus->Publish(OverlayScopeEvent::invokeInterstitial);
  self->inProgress = false;
  self->Visible = false;
}

}  // namespace tarsa
