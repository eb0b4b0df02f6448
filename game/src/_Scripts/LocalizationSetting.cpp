#include "_Scripts/LocalizationSetting.h"

#include "Master/TarsaSDK.h"
#include "localization/Localization.h"

namespace game {

void LocalizationSetting::Start() {
  tarsa::LanguageType language = tarsa::TarsaSDK::Language()->Current();
  const char* name = language == tarsa::LanguageType::Russian   ? "Russian"
                     : language == tarsa::LanguageType::Turkish ? "Turkish"
                                                                : "English";
  localization::Localizer::Instance().SetLanguage(name);
  GetEngine().LoadScene("Menu");
}

}  // namespace game
