// LanguageWrapper<T>: the language module over a platform whose own language type is T.
//
// [SECTION] Rules
//   - Current: inside the development tools, RuntimeSettings.LanguageType; otherwise the stored
//     choice under "<platform type>-language-current" (kept as T through the preferences'
//     object operations), else the device's language. Nothing is cached.
//   - SetCurrent(v): logs "Language set to <v>.", stores ToPlatformLanguage(v) (important) and
//     publishes LanguageMasterEvent(v); inside the development tools it also sets
//     RuntimeSettings.LanguageType.
//   - On RootMasterEvent constructorSuccess it announces Current, so the overlay localizes.
//
// Construction takes two phases (subscribing needs the object's shared pointer):
//
//   auto language = std::make_shared<EngineLanguage>(bus, prefs, platform, runtimeSettings);
//   language->Start();
#pragma once

#include <engine/Engine.h>

#include <memory>
#include <nlohmann/json.hpp>  // the language is kept as a prefs object
#include <string>

#include "CoreInterfaces/Errors.h"
#include "CoreInterfaces/IEventAggregator.h"
#include "Interfaces/Language/ILanguage.h"
#include "Interfaces/Platform/IPlatform.h"
#include "Interfaces/Prefs/IPrefs.h"
#include "Modules/Core/MasterEvents.h"
#include "Modules/Core/RuntimeSettings.h"
#include "Modules/Core/SharedEvents.h"

namespace tarsa {

template <class T>
class LanguageWrapper : public ILanguage,
                        public ISubscriber<RootMasterEvent>,
                        public std::enable_shared_from_this<LanguageWrapper<T>> {
 public:
  ~LanguageWrapper() override {
    if (auto bus = eventAggregator.lock()) bus->template Unsubscribe<RootMasterEvent>(*this);
  }
  LanguageWrapper(const LanguageWrapper&) = delete;
  LanguageWrapper& operator=(const LanguageWrapper&) = delete;

  // Subscribes to RootMasterEvent. Call once, on the shared module.
  void Start() {
    if (started) throw InvalidOperationError("LanguageWrapper.Start was already called.");
    started = true;
    if (auto bus = eventAggregator.lock()) bus->template Subscribe<RootMasterEvent>(this->shared_from_this());
  }

  // [SECTION] Virtual slots, in order
  void OnEvent(const RootMasterEvent& eventToHandle) override {
    if (eventToHandle == RootMasterEvent::constructorSuccess) Publish(LanguageMasterEvent(Current()));
  }

  LanguageType Current() override {
    if (InsideEditor()) return runtimeSettings->LanguageType;
    if (prefs->HasKey(languageKey)) return ToLanguageType(prefs->GetObject<T>(languageKey, T{}));
    return ToLanguageType(ResolveLanguageExtern());
  }

  void SetCurrent(LanguageType language) override {
    Publish(LoggerSharedEvent::CreateMessage(this, "Language set to " + ToString(language) + "."));
    if (InsideEditor()) runtimeSettings->LanguageType = language;
    prefs->SetObject(languageKey, ToPlatformLanguage(language), true);
    Publish(LanguageMasterEvent(language));
  }

  const std::string& LanguageKey() const { return languageKey; }

 protected:
  LanguageWrapper(const std::shared_ptr<IEventAggregator>& bus, std::shared_ptr<IPrefs> prefsModule,
                  const std::shared_ptr<IPlatform>& platform, std::shared_ptr<RuntimeSettings> settings)
      : eventAggregator(bus), prefs(std::move(prefsModule)), runtimeSettings(std::move(settings)) {
    if (!bus) throw MissingObjectError("The language module needs an event bus.");
    if (!prefs) throw MissingObjectError("The language module needs the preferences module.");
    if (!platform) throw MissingObjectError("The language module needs the platform module.");
    if (!runtimeSettings) throw MissingObjectError("The language module needs the RuntimeSettings record.");
    languageKey = ToString(platform->Current()) + "-language-current";
  }

  // The device's language in the platform's type.
  virtual T ResolveLanguageExtern() = 0;
  virtual LanguageType ToLanguageType(T platformLanguage) = 0;
  virtual T ToPlatformLanguage(LanguageType language) = 0;

  std::string languageKey;
  std::weak_ptr<IEventAggregator> eventAggregator;
  std::shared_ptr<IPrefs> prefs;
  std::shared_ptr<RuntimeSettings> runtimeSettings;

 private:
  static bool InsideEditor() {
    engine::Engine* running = engine::Engine::CurrentOrNull();
    return running && running->App().isEditor;
  }
  template <class E>
  void Publish(const E& record) {
    if (auto bus = eventAggregator.lock()) bus->Publish(record);
  }

  bool started = false;
};

}  // namespace tarsa
