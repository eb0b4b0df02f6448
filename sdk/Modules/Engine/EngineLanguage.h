// EngineLanguage: the language module on the engine's system language. The engine's numbering
// (engine::SystemLanguage) is what is stored, so Turkish is kept as 37 and English as 10.
// Only the plain Chinese value maps to Chinese; the simplified and traditional values, like
// every language the SDK has no texts for, give English.
#pragma once

#include <engine/Application.h>

#include "Modules/Common/LanguageWrapper.h"

namespace tarsa {

class EngineLanguage final : public LanguageWrapper<engine::SystemLanguage> {
 public:
  EngineLanguage(const std::shared_ptr<IEventAggregator>& eventAggregator, std::shared_ptr<IPrefs> prefs,
                 const std::shared_ptr<IPlatform>& platform, std::shared_ptr<RuntimeSettings> runtimeSettings)
      : LanguageWrapper(eventAggregator, std::move(prefs), platform, std::move(runtimeSettings)) {}

  // Builds and starts (subscribes) the module.
  static std::shared_ptr<EngineLanguage> Create(const std::shared_ptr<IEventAggregator>& eventAggregator,
                                                std::shared_ptr<IPrefs> prefs,
                                                const std::shared_ptr<IPlatform>& platform,
                                                std::shared_ptr<RuntimeSettings> runtimeSettings);

  static LanguageType FromSystemLanguage(engine::SystemLanguage language);
  static engine::SystemLanguage ToSystemLanguage(LanguageType language);

 protected:
  engine::SystemLanguage ResolveLanguageExtern() override;
  LanguageType ToLanguageType(engine::SystemLanguage platformLanguage) override {
    return FromSystemLanguage(platformLanguage);
  }
  engine::SystemLanguage ToPlatformLanguage(LanguageType language) override { return ToSystemLanguage(language); }
};

}  // namespace tarsa
