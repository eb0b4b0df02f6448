/*
 * Translates between the SDK's language enum and the engine's through one table, which the two
 * static lookups scan in opposite directions. The overrides feed the LanguageWrapper base:
 * ResolveLanguageExtern supplies the engine's system language, and the conversion overrides
 * forward to the lookups.
 */
#include "Modules/Engine/EngineLanguage.h"

#include <utility>

namespace tarsa {

namespace {

using engine::SystemLanguage;

// The SDK's languages beside the engine's values of the same name, in LanguageType order.
constexpr std::pair<LanguageType, SystemLanguage> kLanguages[] = {
    {LanguageType::English, SystemLanguage::English},       {LanguageType::Russian, SystemLanguage::Russian},
    {LanguageType::Japanese, SystemLanguage::Japanese},     {LanguageType::Chinese, SystemLanguage::Chinese},
    {LanguageType::Turkish, SystemLanguage::Turkish},       {LanguageType::Hindi, SystemLanguage::Hindi},
    {LanguageType::Korean, SystemLanguage::Korean},         {LanguageType::Portuguese, SystemLanguage::Portuguese},
    {LanguageType::Indonesian, SystemLanguage::Indonesian}, {LanguageType::German, SystemLanguage::German},
    {LanguageType::Spanish, SystemLanguage::Spanish},       {LanguageType::Italian, SystemLanguage::Italian},
    {LanguageType::Ukrainian, SystemLanguage::Ukrainian},   {LanguageType::Polish, SystemLanguage::Polish},
    {LanguageType::French, SystemLanguage::French},
};

}  // namespace

std::shared_ptr<EngineLanguage> EngineLanguage::Create(const std::shared_ptr<IEventAggregator>& bus,
                                                       std::shared_ptr<IPrefs> prefsModule,
                                                       const std::shared_ptr<IPlatform>& platform,
                                                       std::shared_ptr<RuntimeSettings> settings) {
  auto language = std::make_shared<EngineLanguage>(bus, std::move(prefsModule), platform, std::move(settings));
  // Runs only once a shared_ptr owns the module, because a subscription that needs shared
  // ownership cannot be made from inside the constructor.
  language->Start();
  return language;
}

// The English fallback does not survive a round trip: the engine's simplified Chinese becomes
// English here, and ToSystemLanguage turns that into the engine's English.
LanguageType EngineLanguage::FromSystemLanguage(SystemLanguage language) {
  for (const auto& [sdk, system] : kLanguages)
    if (system == language) return sdk;
  return LanguageType::English;
}

// No language appears twice in the table, so a listed one converts there and back unchanged. A new
// LanguageType needs a row, or it is treated as English in this direction.
SystemLanguage EngineLanguage::ToSystemLanguage(LanguageType language) {
  for (const auto& [sdk, system] : kLanguages)
    if (sdk == language) return system;
  return SystemLanguage::English;
}

SystemLanguage EngineLanguage::ResolveLanguageExtern() { return engine::Engine::Current().App().systemLanguage; }

}  // namespace tarsa
