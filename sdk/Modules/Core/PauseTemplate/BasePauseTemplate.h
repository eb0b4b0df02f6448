// BasePauseTemplate: the single owner of the SDK's pause.
//
// It keeps the set of sources that currently want the game paused (an interstitial, a purchase
// dialog, lost focus ...). The first source to arrive calls Pause(), the last one to leave
// calls Resume(); every request is announced as a PauseMasterEvent and logged, whether or not
// it changed anything. A source registered twice is held once.
//
// It also keeps the latest time scale and audio state the SDK's modules asked for
// (TimeMasterEvent, AudioMasterEvent). With no pause active a request goes at once to the game's
// side of the engine's time scale and listener, like the game's own writes (and the listener's
// state becomes what every later scene starts with). While a pause is active it is only buffered,
// and applied the same way right after Resume(): a template pauses however it likes (the default
// one puts holds on the engine; a game's own may write the time scale or the listener itself) and
// no SDK request undoes that pause. A game that froze itself behind its pause menu stays frozen
// when an advertisement closes, unless an SDK request during the pause said otherwise.
//
// [SECTION] Events handled (subscribed by Initialize, in this order)
//   PauseSharedEvent                 Register(source, value)
//   AdsMasterEvent                   Interstitial/Rewarded: Begin holds, Close and Error release
//   PaymentsMasterEvent              ProductPurchase: Begin holds, Close releases (Error does not)
//   TimeMasterEvent                  buffered; the game's time scale (under the hold when paused)
//   AudioMasterEvent                 buffered; the game's listener (under the hold when paused)
//
// A game may ship its own template: derive from this class and implement Pause and Resume.
// Pause may write the engine's time scale and listener (or hold them, as the default template
// does); Resume undoes what Pause did, and may read the buffers. The requests buffered during the
// pause are applied after Resume returns, so Resume need not apply them itself.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "CoreInterfaces/IEventAggregator.h"
#include "Modules/Core/EventEnums.h"
#include "Modules/Core/MasterEvents.h"
#include "Modules/Core/PauseTemplate/IPauseTemplate.h"
#include "Modules/Core/SharedEvents.h"

namespace tarsa {

class BasePauseTemplate : public IPauseTemplate,
                          public ISubscriber<PauseSharedEvent>,
                          public ISubscriber<AdsMasterEvent>,
                          public ISubscriber<PaymentsMasterEvent>,
                          public ISubscriber<TimeMasterEvent>,
                          public ISubscriber<AudioMasterEvent>,
                          public std::enable_shared_from_this<BasePauseTemplate> {
 public:
  BasePauseTemplate(const BasePauseTemplate&) = delete;
  BasePauseTemplate& operator=(const BasePauseTemplate&) = delete;

  // Keeps the bus, takes the audio buffers from the running engine's listener and subscribes
  // (the template must be owned by a shared pointer: the bus holds its subscribers).
  void Initialize(const std::shared_ptr<IEventAggregator>& eventAggregator);

  // The only way the source set changes; see the class comment.
  void Register(EventSource source, bool pauseValue);

  bool IsPauseActive() const { return !pauseSources->empty(); }
  const std::set<EventSource>& PauseSources() const { return *pauseSources; }

  // The latest requests of the SDK's time and audio modules.
  bool AudioPauseBuffer() const { return audioPauseBuffer; }
  float AudioVolumeBuffer() const { return audioVolumeBuffer; }
  float TimeScaleBuffer() const { return timeScaleBuffer; }

  void OnEvent(const PauseSharedEvent& e) override;
  void OnEvent(const AdsMasterEvent& e) override;
  void OnEvent(const PaymentsMasterEvent& e) override;
  void OnEvent(const TimeMasterEvent& e) override;
  void OnEvent(const AudioMasterEvent& e) override;

 protected:
  BasePauseTemplate() = default;

  // Called by Register on the empty-to-held transition only.
  virtual void Pause() = 0;
  // Called by Register on the held-to-empty transition only.
  virtual void Resume() = 0;

 private:
  void ApplyWaitingRequests();
  void ApplyTimeScale() const;
  void ApplyAudio() const;

  bool audioPauseBuffer = false;
  float audioVolumeBuffer = 1.0f;
  float timeScaleBuffer = 1.0f;  // not read from the engine
  // A request came during the pause: applied after the resume.
  bool timeRequestWaiting = false;
  bool audioRequestWaiting = false;
  // Weak: the bus holds this template, and a strong pointer back would keep both alive forever.
  std::weak_ptr<IEventAggregator> eventAggregator;
  // Shared with every PauseMasterEvent published: receivers see the live set, not a copy.
  std::shared_ptr<std::set<EventSource>> pauseSources = std::make_shared<std::set<EventSource>>();
  std::string senderName;  // this template's class name, for its log records
};

}  // namespace tarsa
