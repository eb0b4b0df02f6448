#include "Modules/Core/PauseTemplate/BasePauseTemplate.h"

#include <engine/Engine.h>

#include <utility>

#include "CoreInterfaces/Errors.h"
#include "CoreInterfaces/TypeName.h"

namespace tarsa {

void BasePauseTemplate::Initialize(const std::shared_ptr<IEventAggregator>& bus) {
  if (!bus) throw MissingObjectError("The pause template needs an event bus.");
  eventAggregator = bus;
  // Named once: the dynamic type is final by now, and Register runs on every pause request.
  senderName = ShortTypeName(typeid(*this));
  const engine::AudioListener& listener = engine::Engine::Current().Audio().GameListener();
  audioPauseBuffer = listener.pause;
  audioVolumeBuffer = listener.volume;
  const std::shared_ptr<BasePauseTemplate> self = shared_from_this();
  bus->Subscribe<PauseSharedEvent>(self);
  bus->Subscribe<AdsMasterEvent>(self);
  bus->Subscribe<PaymentsMasterEvent>(self);
  bus->Subscribe<TimeMasterEvent>(self);
  bus->Subscribe<AudioMasterEvent>(self);
}

void BasePauseTemplate::Register(EventSource source, bool pauseValue) {
  const bool was = IsPauseActive();
  if (pauseValue) {
    pauseSources->insert(source);
    if (!was) Pause();
  } else {
    pauseSources->erase(source);
    if (was && pauseSources->empty()) {
      Resume();
      ApplyWaitingRequests();
    }
  }
  // Before Initialize there is no bus to tell; the request itself still counts.
  const std::shared_ptr<IEventAggregator> bus = eventAggregator.lock();
  if (!bus) return;
  bus->Publish(PauseMasterEvent(IsPauseActive(), pauseSources));
  bus->Publish(LoggerSharedEvent::CreateMessage(senderName, "Pause " + std::string(pauseValue ? "True" : "False") +
                                                                " by " + ToString(source) + ", there are " +
                                                                std::to_string(pauseSources->size()) + " sources."));
}

void BasePauseTemplate::OnEvent(const PauseSharedEvent& e) { Register(e.eventSource, e.pauseValue); }

void BasePauseTemplate::OnEvent(const AdsMasterEvent& e) {
  if (e.eventSource != EventSource::Interstitial && e.eventSource != EventSource::Rewarded) return;
  if (e.eventType == EventType::Begin)
    Register(e.eventSource, true);
  else if (e.eventType == EventType::Close || e.eventType == EventType::Error)
    Register(e.eventSource, false);
}

void BasePauseTemplate::OnEvent(const PaymentsMasterEvent& e) {
  if (e.eventSource != EventSource::ProductPurchase) return;
  // The payments wrapper follows every outcome, an error too, with Close; only Close releases.
  if (e.eventType == EventType::Begin)
    Register(EventSource::ProductPurchase, true);
  else if (e.eventType == EventType::Close)
    Register(EventSource::ProductPurchase, false);
}

// While a pause is active a request is only buffered: whatever way the template paused (a hold,
// or writing the time scale and listener itself), nothing reaches the engine until the resume.
void BasePauseTemplate::OnEvent(const TimeMasterEvent& e) {
  timeScaleBuffer = e.scale;
  timeRequestWaiting = IsPauseActive();
  if (!timeRequestWaiting) ApplyTimeScale();
}

void BasePauseTemplate::OnEvent(const AudioMasterEvent& e) {
  audioPauseBuffer = e.pause;
  audioVolumeBuffer = e.volume;
  audioRequestWaiting = IsPauseActive();
  if (!audioRequestWaiting) ApplyAudio();
}

void BasePauseTemplate::ApplyWaitingRequests() {
  if (std::exchange(timeRequestWaiting, false)) ApplyTimeScale();
  if (std::exchange(audioRequestWaiting, false)) ApplyAudio();
}

// A request through the SDK's modules is the game's own, like a direct write: it goes to the
// game's side of the engine's state.
void BasePauseTemplate::ApplyTimeScale() const { engine::Engine::Current().SetTimeScale(timeScaleBuffer); }

// The listener's state outlives the level: each new scene starts from it.
void BasePauseTemplate::ApplyAudio() const {
  engine::Audio& audio = engine::Engine::Current().Audio();
  const engine::AudioListener asked{.pause = audioPauseBuffer, .volume = audioVolumeBuffer};
  audio.SetGameListener(asked);
  audio.SetSceneStartListener(asked);
}

}  // namespace tarsa
