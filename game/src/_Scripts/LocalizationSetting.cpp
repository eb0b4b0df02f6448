#include "_Scripts/LocalizationSetting.h"

#include "Master/TarsaSDK.h"
#include "generated/SceneNames.h"
#include "localization/Localization.h"

namespace game {

std::string DisplayLanguageName() {
  if (!tarsa::TarsaSDK::IsInitialized()) return "English";
  tarsa::LanguageType language = tarsa::TarsaSDK::Language()->Current();
  return language == tarsa::LanguageType::Russian   ? "Russian"
         : language == tarsa::LanguageType::Turkish ? "Turkish"
                                                    : "English";
}

void LocalizationSetting::Start() {
  // Every scene after this one needs the SDK; without it the run has said so and stays here.
  if (!tarsa::TarsaSDK::IsInitialized()) return;
  localization::Localizer::Instance().SetLanguage(DisplayLanguageName());
  GetEngine().LoadScene(names::kMenuScene);
}

}  // namespace game
