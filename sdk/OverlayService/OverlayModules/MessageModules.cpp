/*
 * Gives each full-screen message its shared style, font and text. Take comes before the font is
 * set, so the font reaches the shared style; modules sharing a style must therefore be localized
 * to the same language.
 */
#include "OverlayService/OverlayModules/MessageModules.h"

#include "Modules/Core/RuntimeAssets.h"

namespace tarsa {

// The language goes unused because this shadow has no words; clearing the text leaves only the
// style's box.
void ShadowBackground::Localize(LanguageType) {
  shadowStyle.Take(runtimeAssets->ShadowStyle);
  shadowText.clear();
}

void ShadowPause::Localize(LanguageType language) {
  shadowStyle.Take(runtimeAssets->ShadowStyle);
  shadowStyle.Get().font = localization->Font(language);
  shadowText = localization->Text("PauseMessage", language);
}

void ShadowPauseTapContinue::Localize(LanguageType language) {
  shadowStyle.Take(runtimeAssets->ShadowStyle);
  shadowStyle.Get().font = localization->Font(language);
  shadowText = localization->Text("PauseTapContinueMessage", language);
}

void MessageLoadingAds::Localize(LanguageType language) {
  headerStyle.Take(runtimeAssets->HeaderStyle);
  headerStyle.Get().font = localization->Font(language);
  headerText = localization->Text("LoadingAds", language);
}

void MessageWaitingPurchase::Localize(LanguageType language) {
  headerStyle.Take(runtimeAssets->HeaderStyle);
  headerStyle.Get().font = localization->Font(language);
  headerText = localization->Text("WaitingPurchase", language);
}

}  // namespace tarsa
