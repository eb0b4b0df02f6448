/*
 * Fills the popups with styles and texts and turns their button clicks into platform events.
 * Localize binds each slot to a shared style and then writes the language's font into it, so
 * popups sharing a style have to be localized to the same language. The layout bases call the
 * click handlers from Draw; those that publish do so first and hide the popup afterwards.
 */
#include "OverlayService/OverlayModules/PopupModules.h"

#include "Modules/Core/PlatformEvents.h"
#include "Modules/Core/RuntimeAssets.h"

namespace tarsa {
namespace {

// Takes the shared style and sets the language's font on it.
void Take(StyleSlot& slot, ElementStyle& shared, const std::string& font) {
  // Binding comes first; in the other order the font would go into the slot's own style, which is
  // no longer read once the shared one is taken.
  slot.Take(shared);
  slot.Get().font = font;
}

// One-button popups differ only in their keys and button style.
void LocalizeOne(PopupOneButton& popup, const PopupContext& c, LanguageType language, const char* messageKey,
                 const char* buttonKey, ElementStyle& buttonStyle) {
  const std::string font = c.localization->Font(language);
  Take(popup.messageStyle, c.runtimeAssets->MessageStyle, font);
  Take(popup.buttonStyle, buttonStyle, font);
  popup.messageText = c.localization->Text(messageKey, language);
  popup.buttonText = c.localization->Text(buttonKey, language);
}

template <class E>
void Publish(const PopupContext& c, const E& e) {
  // Once the bus is gone the event is dropped silently, and the calling handler still goes on to
  // hide its popup.
  if (auto bus = c.eventAggregator.lock()) bus->Publish(e);
}

}  // namespace

void PopupInterstitial::Localize(LanguageType language) {
  LocalizeOne(*this, context, language, "Interstitial", "Close", context.runtimeAssets->RedButtonStyle);
}

void PopupInterstitial::OnButtonClick() {
  Publish(context, AdsPlatformEvent::interstitialClose);
  // Hiding comes last, so a popup set visible again during the publishing would still end up
  // hidden.
  Visible = false;
}

void PopupRewarded::Localize(LanguageType language) {
  const std::string font = context.localization->Font(language);
  RuntimeAssets& a = *context.runtimeAssets;
  Take(messageStyle, a.MessageStyle, font);
  Take(firstButtonStyle, a.GreenButtonStyle, font);
  Take(secondButtonStyle, a.RedButtonStyle, font);
  messageText = context.localization->Text("Rewarded", language);
  firstButtonText = context.localization->Text("Success", language);
  secondButtonText = context.localization->Text("Cancel", language);
}

void PopupRewarded::OnFirstButtonClick() {
  // Success has to go out before the close. Cancelling publishes the same close event, so this
  // earlier event is the only sign that the reward was earned.
  Publish(context, AdsPlatformEvent::rewardedSuccess);
  Publish(context, AdsPlatformEvent::rewardedClose);
  Visible = false;
}

void PopupRewarded::OnSecondButtonClick() {
  Publish(context, AdsPlatformEvent::rewardedClose);
  Visible = false;
}

void PopupPurchase::Localize(LanguageType language) {
  const std::string font = context.localization->Font(language);
  RuntimeAssets& a = *context.runtimeAssets;
  Take(messageStyle, a.MessageStyle, font);
  Take(firstButtonStyle, a.GreenButtonStyle, font);
  Take(secondButtonStyle, a.YellowButtonStyle, font);
  Take(thirdButtonStyle, a.RedButtonStyle, font);
  messageText = context.localization->Text("Purchase", language);
  firstButtonText = context.localization->Text("PurchaseWithConsume", language);
  secondButtonText = context.localization->Text("PurchaseWithoutConsume", language);
  thirdButtonText = context.localization->Text("Cancel", language);
}

// A purchase button publishes a single event for its outcome, with no closing event after it as
// the rewarded popup has.
void PopupPurchase::OnFirstButtonClick() {
  Publish(context, PaymentsPlatformEvent::productPurchaseSuccess);
  Visible = false;
}

void PopupPurchase::OnSecondButtonClick() {
  Publish(context, PaymentsPlatformEvent::productPurchaseUnconsumed);
  Visible = false;
}

void PopupPurchase::OnThirdButtonClick() {
  // Cancelling is reported as a purchase error; there is no separate event for it here.
  Publish(context, PaymentsPlatformEvent::productPurchaseError);
  Visible = false;
}

void PopupAdsNotReady::Localize(LanguageType language) {
  LocalizeOne(*this, context, language, "AdsNotReady", "Continue", context.runtimeAssets->YellowButtonStyle);
}

// GreenButtonStyle is also used by the rewarded, purchase and rewarded-error popups, so a font set
// here shows on their buttons too.
void PopupPauseContinue::Localize(LanguageType language) {
  LocalizeOne(*this, context, language, "ReturnToGame", "Continue", context.runtimeAssets->GreenButtonStyle);
}

void PopupRewardedError::Localize(LanguageType language) {
  LocalizeOne(*this, context, language, "RewardedError", "TakeReward", context.runtimeAssets->GreenButtonStyle);
}

}  // namespace tarsa
