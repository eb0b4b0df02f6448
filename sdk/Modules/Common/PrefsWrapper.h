// PrefsWrapper: the base of preferences providers whose containers are also kept in a
// platform's remote save service.
//
// [SECTION] What it owns
//   - the containers, created by the provider on first use of a tag ("json-data" is the one
//     behind the wrapper's own typed operations);
//   - the remote write machinery: containers ask for a write with PrefsScopeEvent
//     writePrefsRequest; a lifetime loop (once per frame) starts one write sequence at a time,
//     and after each successful write a cooldown of WriteCooldownSeconds of real time passes
//     before the next. Requests during a write are covered by it; requests during the cooldown
//     are merged into one further write.
//
//     Idle --needsWrite--> Writing --writePrefsSuccess--> Cooling down --cooldown--> Idle
//
// [SECTION] Building a provider
// Construction takes two phases: the cooldown is read from the finished provider (a virtual
// call) and subscribing needs the object's shared pointer.
//
//   auto prefs = std::make_shared<MyPrefs>(bus, dispatcher);
//   prefs->Start();  // subscribe, read the cooldown, start the lifetime loop
//
// Sequences hold the wrapper weakly, so a write still running when the wrapper goes away just
// ends instead of touching a dead object.
#pragma once

#include <engine/Sequence.h>

#include <map>
#include <memory>
#include <string>

#include "CoreInterfaces/IEventAggregator.h"
#include "CoreInterfaces/IEventDispatcher.h"
#include "Interfaces/Prefs/IPrefs.h"
#include "Modules/Core/PlatformEvents.h"
#include "Modules/Core/ScopeEvents.h"

namespace tarsa {

class PrefsWrapper : public IPrefs,
                     public ISubscriber<PrefsPlatformEvent>,
                     public ISubscriber<PrefsScopeEvent>,
                     public std::enable_shared_from_this<PrefsWrapper> {
 public:
  static constexpr const char* defaultContainerKey = "json-data";
  static constexpr const char* sessionSignatureKey = "sessionSignature";

  ~PrefsWrapper() override;
  PrefsWrapper(const PrefsWrapper&) = delete;
  PrefsWrapper& operator=(const PrefsWrapper&) = delete;

  // Subscribes to PrefsPlatformEvent then PrefsScopeEvent, fixes the cooldown and starts the
  // lifetime loop. Call once, on the shared provider.
  void Start();

  // [SECTION] Containers and the default container's operations
  IPrefsContainer& Item(const std::string& containerTag) final;
  bool GetBool(const std::string& key, bool defaultValue) final;
  bool SetBool(const std::string& key, bool writeValue, bool important) final;
  std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) final;
  bool SetInt(const std::string& key, std::int32_t writeValue, bool important) final;
  float GetFloat(const std::string& key, float defaultValue) final;
  bool SetFloat(const std::string& key, float writeValue, bool important) final;
  std::string GetString(const std::string& key, const std::string& defaultValue) final;
  bool SetString(const std::string& key, const std::string& writeValue, bool important) final;
  void Save() final;
  bool HasKey(const std::string& key) final;
  void DeleteKey(const std::string& key) final;
  void DeleteAll() final;
  bool ReadObject(const std::string& key, const std::function<void(const nlohmann::json&)>& read) final;
  bool SetObjectJson(const std::string& key, const std::string& json, bool important) final;

  // [SECTION] Events
  // resolvePrefsSuccess and writePrefsSuccess set their flags; everything else is ignored.
  void OnEvent(const PrefsPlatformEvent& eventToHandle) final;
  // writePrefsRequest asks for a remote write.
  void OnEvent(const PrefsScopeEvent& eventToHandle) final;

  // [SECTION] State (read by tests and platform providers)
  bool WriteCooldownActive() const { return writeCooldown; }
  bool ResolveSuccess() const { return resolveSuccess; }
  bool WriteSuccess() const { return writeSuccess; }
  bool NeedsWrite() const { return needsWrite; }

 protected:
  PrefsWrapper(const std::shared_ptr<IEventAggregator>& eventAggregator,
               std::shared_ptr<IEventDispatcher> eventDispatcher);

  // [SECTION] Platform operations, in slot order
  // Pause after each successful remote write, in seconds of real time (read once, by Start).
  virtual float WriteCooldownSeconds() const = 0;
  // Ask the platform to load the saves (the base never calls it).
  virtual void ResolvePrefsExtern() = 0;
  // Ask the platform to write the saves; answered by PrefsPlatformEvent WritePrefs.
  virtual void WritePrefsExtern() = 0;
  // The platform's stored JSON of one container (the base never calls it).
  virtual std::string ResolveContainerExtern(const std::string& containerTag) = 0;
  // The container object for a tag, as a rule a PrefsContainerWrapper subclass.
  virtual std::shared_ptr<IPrefsContainer> CreateContainer(const std::string& containerTag) = 0;

  std::weak_ptr<IEventAggregator> eventAggregator;
  std::shared_ptr<IEventDispatcher> eventDispatcher;
  SequenceHandle lifetimeLoop{};
  bool writeCooldown = false;
  bool resolveSuccess = false;
  bool writeSuccess = false;
  bool needsWrite = false;
  std::int32_t writeCount = 0;  // for platform providers; the base never reads or changes it
  engine::WaitUntil waitResolve;
  engine::WaitUntil waitWrite;
  engine::WaitRealSeconds waitCooldown{0};
  std::string sessionSignature;  // for platform providers (see SignatureExtensions)
  std::map<std::string, std::shared_ptr<IPrefsContainer>, std::less<>> containers;

 private:
  static engine::Routine LifetimeLoop(std::weak_ptr<PrefsWrapper> weak);
  static engine::Routine WriteSequence(std::weak_ptr<PrefsWrapper> weak);
  void Log(const std::string& message);
  IPrefsContainer& Default() { return Item(defaultContainerKey); }

  bool started = false;
};

}  // namespace tarsa
