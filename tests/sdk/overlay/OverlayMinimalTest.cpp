// The minimal overlay's answers to ads, purchase and pause events, and the development-mode
// popups clicked through the headless GUI record.
#include <gtest/gtest.h>

#include <numbers>
#include <set>

#include "CoreInterfaces/Errors.h"
#include "Modules/Core/Localization.h"
#include "OverlayFixture.h"
#include "OverlayService/OverlayModules/CountdownInterstitial.h"
#include "OverlayService/OverlayModules/MessageModules.h"
#include "OverlayService/OverlayModules/PopupModules.h"

namespace tarsa::overlaytest {
namespace {

using Entries = std::vector<std::string>;

class OverlayMinimalTest : public OverlayFixture {};

TEST_F(OverlayMinimalTest, OnADeviceAnInvokeOnlyAnnouncesLoadingAndNoPopupExists) {
  // Without the editor flag the overlay builds no development popups, so nothing here can stand in
  // for the ad or the shop.
  Start(false);
  Localize();
  bus->Publish(AdsMasterEvent::invokeInterstitial);
  bus->Publish(AdsMasterEvent::invokeRewarded);
  bus->Publish(PaymentsMasterEvent::invokeProductPurchase);
  bus->Publish(AdsMasterEvent::interstitialBegin);  // not an invoke: ignored
  // Comparing the whole journal also proves what is absent: no platform Begin follows the loading
  // records, and interstitialBegin added nothing.
  EXPECT_EQ(journal->entries, (Entries{"OverlayMaster Interstitial/Loading", "OverlayMaster Rewarded/Loading",
                                       "OverlayMaster ProductPurchase/Loading"}));
  EXPECT_THROW((void)overlay->Container().Resolve<PopupInterstitial>(), InvalidOperationError);
  EXPECT_EQ(overlay->Container().StackSize(), 2u);
  auto sources = std::make_shared<std::set<EventSource>>(std::set{EventSource::Interstitial});
  bus->Publish(PauseMasterEvent(true, sources));
  // The module is registered on a device too, so Resolve succeeds; it just stays hidden for a
  // pause that would show it in development mode.
  EXPECT_FALSE(overlay->Container().Resolve<ShadowBackground>()->Visible) << "the shadow is for development mode";
  Frames(1);
  EXPECT_TRUE(engine->Gui().DrawCalls().empty());
}

TEST_F(OverlayMinimalTest, DevelopmentPopupsEndTheAdAndPurchaseFlowsWhenClicked) {
  Start(true);
  Localize();
  Frames(1);

  bus->Publish(AdsMasterEvent::invokeInterstitial);
  // The overlay answers inside Publish, so the journal can be checked before a frame runs. Opening
  // the popup counts as the start of the ad, hence the platform Begin.
  EXPECT_EQ(journal->entries, (Entries{"OverlayMaster Interstitial/Loading", "AdsPlatform Interstitial/Begin"}));
  // Draws the popup, because ClickButton looks for its button among the recorded draw calls.
  Frames(1);
  journal->entries.clear();
  ClickButton("Close");
  EXPECT_EQ(journal->entries, (Entries{"AdsPlatform Interstitial/Close"}));
  EXPECT_FALSE(overlay->Container().Resolve<PopupInterstitial>()->Visible);

  // The button to press and the exact records, in order, that the press must publish.
  struct Case {
    std::string button;
    Entries published;
  };
  // Both buttons end the ad with Close. Success is published before it, so a listener knows the
  // result by the time the ad closes.
  const Case rewarded[] = {
      {"Success", {"AdsPlatform Rewarded/Success", "AdsPlatform Rewarded/Close"}},
      {"Cancel", {"AdsPlatform Rewarded/Close"}},
  };
  for (const auto& c : rewarded) {
    SCOPED_TRACE(c.button);
    // Cleared twice per round: here to drop the previous round, and again before the click so that
    // the opening records do not mix with the click's.
    journal->entries.clear();
    bus->Publish(AdsMasterEvent::invokeRewarded);
    EXPECT_EQ(journal->entries, (Entries{"OverlayMaster Rewarded/Loading", "AdsPlatform Rewarded/Begin"}));
    Frames(1);
    journal->entries.clear();
    ClickButton(c.button);
    EXPECT_EQ(journal->entries, c.published);
    EXPECT_FALSE(overlay->Container().Resolve<PopupRewarded>()->Visible);
  }

  // Each button ends the purchase with a single record, and cancelling is reported as an Error.
  const Case purchase[] = {
      {"PurchaseWithConsume", {"PaymentsPlatform ProductPurchase/Success"}},
      {"PurchaseWithoutConsume", {"PaymentsPlatform ProductPurchase/Unconsumed"}},
      {"Cancel", {"PaymentsPlatform ProductPurchase/Error"}},
  };
  for (const auto& c : purchase) {
    SCOPED_TRACE(c.button);
    journal->entries.clear();
    bus->Publish(PaymentsMasterEvent::invokeProductPurchase);
    // Unlike the ads, opening the purchase popup publishes no platform Begin.
    EXPECT_EQ(journal->entries, (Entries{"OverlayMaster ProductPurchase/Loading"}));
    Frames(1);
    ASSERT_NE(Text("Purchase"), nullptr);
    journal->entries.clear();
    ClickButton(c.button);
    EXPECT_EQ(journal->entries, c.published);
    EXPECT_FALSE(overlay->Container().Resolve<PopupPurchase>()->Visible);
  }
  Frames(1);
  EXPECT_TRUE(engine->Gui().DrawCalls().empty()) << "every popup closed";
}

TEST_F(OverlayMinimalTest, CountdownEndInDevelopmentModeOpensTheInterstitialPopup) {
  Start(true);
  Localize();
  // With both durations zero the countdown runs through inside Publish, so no frame is needed
  // before the checks.
  bus->Publish(AdsMasterEvent::InvokeCountdown(0, 0));
  // The fixture subscribes the journal to scope events after the overlay, so whatever the overlay
  // publishes while handling one is journaled ahead of it. That is why Interstitial/Invoke comes
  // last, although Loading and Begin are the answers to it.
  EXPECT_EQ(journal->entries, (Entries{"OverlayMaster Countdown/BeforePause", "Pause Countdown=true",
                                       "OverlayScope Countdown/BeforePause", "Pause Countdown=false",
                                       "OverlayMaster Interstitial/Loading", "AdsPlatform Interstitial/Begin",
                                       "OverlayScope Interstitial/Invoke"}));
  EXPECT_TRUE(overlay->Container().Resolve<PopupInterstitial>()->Visible);
}

TEST_F(OverlayMinimalTest, TheShadowFollowsAdPausesButNotFocusOrSuspendPauses) {
  Start(true);
  auto shadow = overlay->Container().Resolve<ShadowBackground>();
  // One set is shared by all the events and rewritten before each publish. The steps below build
  // on each other, since the shadow keeps its state between them.
  auto sources = std::make_shared<std::set<EventSource>>();
  auto publish = [&](bool value, std::set<EventSource> now) {
    *sources = std::move(now);
    bus->Publish(PauseMasterEvent(value, sources));
  };
  publish(true, {EventSource::ApplicationFocus});
  EXPECT_FALSE(shadow->Visible);
  publish(true, {EventSource::ApplicationFocus, EventSource::Interstitial});
  EXPECT_FALSE(shadow->Visible) << "focus among the sources keeps the shadow away";
  publish(true, {EventSource::Interstitial});
  EXPECT_TRUE(shadow->Visible);
  // The shadow is still up from the previous step, which is what makes "left as it was" visible
  // here.
  publish(true, {EventSource::ApplicationPause});
  EXPECT_TRUE(shadow->Visible) << "a suspend pause leaves the shadow as it was";
  publish(false, {});
  EXPECT_FALSE(shadow->Visible);
}

TEST_F(OverlayMinimalTest, LocalizationTakesTextsAndFontsPerLanguage) {
  Start(true);
  Localize(LanguageType::Russian);
  auto purchase = overlay->Container().Resolve<PopupPurchase>();
  // "Purchase" is not in the table, so the key itself gets the Russian suffix.
  EXPECT_EQ(purchase->messageText, "Purchase (ru)");
  EXPECT_EQ(purchase->thirdButtonText, "Cancel (ru)");
  // Localizing also attaches the shared asset style to the button; before that the module draws
  // with its own empty one.
  EXPECT_EQ(purchase->secondButtonStyle.Get().background, assets->YellowButtonStyle.style.background);
  auto countdown = overlay->Container().Resolve<CountdownInterstitial>();
  EXPECT_EQ(countdown->pauseStartsInText, "Pause in [...] (ru)");
  EXPECT_EQ(countdown->notificationText, "") << "templates are stored, the visible text is left alone";
  Localize(LanguageType::Japanese);
  // The font is written into the asset's style, so every module that shares this style changes
  // with it.
  EXPECT_EQ(assets->GreenButtonStyle.style.font, "NotoSansJP");
  EXPECT_EQ(assets->NotificationStyle.style.font, "NotoSansJP");
  // Going back proves that the font is set anew for each language and not just on the first one.
  Localize(LanguageType::English);
  EXPECT_EQ(assets->GreenButtonStyle.style.font, "Base");
}

TEST_F(OverlayMinimalTest, TheApplicationsLocalizationAssetFeedsTextsAndFonts) {
  // Has to come before Start, which picks the overlay's localization source.
  useTestTable = false;
  Start(true);
  Localize(LanguageType::Russian);
  auto interstitial = overlay->Container().Resolve<PopupInterstitial>();
  EXPECT_EQ(interstitial->messageText, "") << "no localization attached yet: empty texts";
  // Attached after the overlay was created: the asset is looked up when a language arrives, so the
  // same overlay can use it from the next Localize on.
  assets->Localization = Localization::Load(engine->Resources(), "TarsaSDK/Localization");
  ASSERT_TRUE(assets->Localization);
  Localize(LanguageType::Russian);
  const LocalizationTable& table = assets->Localization->Table;
  EXPECT_EQ(interstitial->buttonText, table.Get("Close", LanguageType::Russian));
  // Without this check, two empty strings would satisfy the comparison above.
  EXPECT_FALSE(interstitial->buttonText.empty());
  // The first number belongs to the phase before the pause, so the visible text is the
  // PauseStartsIn template filled with 3. It is set at once, before a frame runs.
  bus->Publish(AdsMasterEvent::InvokeCountdown(3, 2));
  EXPECT_EQ(overlay->Container().Resolve<CountdownInterstitial>()->notificationText,
            CountdownInterstitial::FillSeconds(table.Get("PauseStartsIn", LanguageType::Russian), 3));
  Localize(LanguageType::Korean);
  EXPECT_EQ(assets->RedButtonStyle.style.font, assets->Localization->Fonts.koreanFont);
}

// The six modules the minimal overlay does not register, each in its own container.
TEST_F(OverlayMinimalTest, UnregisteredModulesDrawTheirTextsAndTheirButtonsDoNothing) {
  Start(true);
  // The popups get the same bus the journal listens on, so a record published by one of their
  // buttons would show up there.
  const PopupContext context{assets, texts, bus};
  // The texts are listed in draw order, and style is the asset style whose background the last
  // draw call must have. For MessageLoadingAds the empty second text belongs to the circle, which
  // is drawn as a texture.
  struct Case {
    std::shared_ptr<OverlayModule> module;
    Entries texts;
    const ElementStyle* style;
  };
  const Case cases[] = {
      {std::make_shared<ShadowPause>(assets, texts), {"PauseMessage"}, &assets->ShadowStyle},
      {std::make_shared<ShadowPauseTapContinue>(assets, texts), {"PauseTapContinueMessage"}, &assets->ShadowStyle},
      {std::make_shared<MessageLoadingAds>(assets, texts), {"LoadingAds", ""}, &assets->HeaderStyle},
      {std::make_shared<MessageWaitingPurchase>(assets, texts), {"WaitingPurchase", ""}, &assets->HeaderStyle},
      {std::make_shared<PopupAdsNotReady>(context), {"AdsNotReady", "Continue"}, &assets->YellowButtonStyle},
      {std::make_shared<PopupPauseContinue>(context), {"ReturnToGame", "Continue"}, &assets->GreenButtonStyle},
      {std::make_shared<PopupRewardedError>(context), {"RewardedError", "TakeReward"}, &assets->GreenButtonStyle},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.texts.front());
    // These modules are not in the overlay's container, so the test itself does what the overlay
    // does for its own: localize, lay out, show and draw.
    c.module->Localize(LanguageType::English);
    c.module->Recalculate(ResponsiveValues(1080, 1920));
    c.module->Visible = true;
    // Draw has to run inside the engine's GUI pass to be recorded, so a component forwards OnGui
    // to it. The raw pointer is valid because the cases array keeps the module alive until the
    // object is destroyed.
    struct Drawer : engine::Component {
      OverlayModule* module = nullptr;
      void OnGui() override { module->Draw(); }
    };
    auto* object = engine->CreateObject("Drawer");
    object->AddComponent<Drawer>().module = c.module.get();
    Frames(1);
    Entries drawn;
    for (const auto& call : engine->Gui().DrawCalls()) drawn.push_back(call.text);
    EXPECT_EQ(drawn, c.texts);
    EXPECT_EQ(engine->Gui().DrawCalls().back().style.background, c.style->style.background);
    // Modules that draw no button, or whose last text is empty, skip the click.
    if (const auto* button = engine->Gui().FindButton(c.texts.back()); button && !c.texts.back().empty()) {
      journal->entries.clear();
      ClickButton(c.texts.back());
      EXPECT_TRUE(journal->entries.empty());
      EXPECT_TRUE(c.module->Visible) << "stays up";
    }
    // The object is removed and a frame run, so that the next round records the calls of its own
    // module alone.
    engine->Destroy(object);
    Frames(1);
  }
}

TEST_F(OverlayMinimalTest, TheLoadingCircleTurnsInRealTimeThroughTheSharedMaterial) {
  engine::HeadlessDef phone;
  phone.device = engine::DeviceKind::Phone;
  Start(true, phone);
  // With scaled time stopped, a turning circle shows that the rotation uses real time.
  engine->SetTimeScale(0);
  MessageLoadingAds loading(assets, texts);
  loading.Localize(LanguageType::English);
  ResponsiveValues rv(1080, 1920);
  Frames(1);  // a frame of 1/60 s
  loading.Recalculate(rv);
  // The circle turns 4 radians per second, so one frame adds 4 / 60, about 0.067 radians. In the
  // material below that is about 3.82 degrees.
  EXPECT_NEAR(loading.circleRotation, 4.0f / 60, 1e-5);
  EXPECT_NEAR(assets->LoadingCircleMaterial.GetFloat("_RotationAngle"), 4.0 / 60 * 180 / std::numbers::pi, 1e-3)
      << "the engine's material takes degrees";
  // Centered horizontally: (1080 - 100) / 2 = 490. It starts at y = 1015, below the header, which
  // spans 855 to 910.
  EXPECT_EQ(loading.circleRect, (engine::Rect{490, 960 - 50 + 55 + 50, 100, 100}));
  EXPECT_EQ(loading.headerRect, (engine::Rect{0, 960 - 55 - 50, 1080, 55}));
  EXPECT_EQ(loading.headerStyle.Get().fontSize, 75);
  // A full turn wraps back to zero.
  loading.circleRotation = 2 * std::numbers::pi_v<float> - 0.01f;
  loading.Recalculate(rv);
  // No frame ran in between, so the step is again 0.067, which passes the full turn by about
  // 0.057. The remainder is dropped and the angle restarts at exactly 0.
  EXPECT_EQ(loading.circleRotation, 0);
  // -1 plus the step is about -0.93, still negative, so the angle is set to a full turn.
  loading.circleRotation = -1;
  loading.Recalculate(rv);  // below zero becomes a full turn
  EXPECT_NEAR(loading.circleRotation, 2 * std::numbers::pi_v<float>, 1e-5);

  // The component keeps a raw pointer to the local module, so no frame may run once the test body
  // has ended.
  struct Drawer : engine::Component {
    OverlayModule* module = nullptr;
    void OnGui() override { module->Draw(); }
  };
  engine->CreateObject("Drawer")->AddComponent<Drawer>().module = &loading;
  loading.Visible = true;
  Frames(1);
  const auto& calls = engine->Gui().DrawCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].text, "LoadingAds");
  EXPECT_EQ(calls[1].kind, engine::GuiDrawCall::Kind::Texture);
  EXPECT_EQ(calls[1].material.texture, "builtin:circle");
  EXPECT_EQ(calls[1].rect, loading.circleRect);
}

}  // namespace
}  // namespace tarsa::overlaytest
