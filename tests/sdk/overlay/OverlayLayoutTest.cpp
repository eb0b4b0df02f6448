// Responsive sizes, module geometry and the container's registration and draw stack.
#include <gtest/gtest.h>

#include "CoreInterfaces/Errors.h"
#include "OverlayFixture.h"
#include "OverlayService/OverlayModules/CountdownInterstitial.h"
#include "OverlayService/OverlayModules/MessageModules.h"
#include "OverlayService/OverlayModules/PopupModules.h"

namespace tarsa::overlaytest {
namespace {

// Expected results for one screen size.
struct ResponsiveCase {
  float width, height;
  float ratio;
  int padding, font, headerFont;
  float baseWidth, baseHeight, baseLeft, spacing;
};

TEST(ResponsiveValues, PortraitReferenceAndLandscape) {
  // The second row is the first scaled by 1080 / 1920 = 0.5625: width 800 becomes 450, height 200
  // becomes 112.5 and spacing 50 becomes 28.125. The left edge is not scaled but centers the box
  // on the actual screen: (1080 - 800) / 2 = 140 and (1920 - 450) / 2 = 735.
  const ResponsiveCase cases[] = {
      {1080, 1920, 1.0f, 25, 55, 75, 800, 200, 140, 50},
      {1920, 1080, 0.5625f, 14, 31, 43, 450, 112.5f, 735, 28.125f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.width)) + "x" + std::to_string(int(c.height)));
    ResponsiveValues rv(c.width, c.height);
    EXPECT_FLOAT_EQ(rv.scaleRatio, c.ratio);
    EXPECT_EQ(rv.defaultPadding, c.padding);
    EXPECT_EQ(rv.defaultPaddingRect, (engine::Padding{float(c.padding), float(c.padding), 0, float(c.padding)}));
    EXPECT_EQ(rv.defaultFontSize, c.font);
    EXPECT_EQ(rv.headerFontSize, c.headerFont);
    EXPECT_FLOAT_EQ(rv.baseWidth, c.baseWidth);
    EXPECT_FLOAT_EQ(rv.halfBaseWidth, c.baseWidth / 2);
    EXPECT_FLOAT_EQ(rv.baseHeight, c.baseHeight);
    EXPECT_FLOAT_EQ(rv.baseLeft, c.baseLeft);
    EXPECT_FLOAT_EQ(rv.baseSpacing, c.spacing);
    EXPECT_FLOAT_EQ(rv.screenCenterX, c.width / 2);
    EXPECT_FLOAT_EQ(rv.screenCenterY, c.height / 2);
  }
  // A default-constructed value is what the overlay reports before its first frame, so it has to
  // be zero and not garbage.
  ResponsiveValues none;
  EXPECT_EQ(none.scaleRatio, 0);
  EXPECT_EQ(none.defaultFontSize, 0);
}

TEST(OverlayContainer, UnregisteredTypesFailAndASecondRegistrationReplacesTheFirst) {
  auto assets = LoadApplicationAssets();
  OverlayContainer container;
  // The message is compared as well as the type, hence the catch block; it must contain the fully
  // qualified type name.
  try {
    (void)container.Resolve<ShadowPause>();
    FAIL() << "resolved an unregistered module";
  } catch (const InvalidOperationError& e) {
    EXPECT_STREQ(e.what(), "No registration for type tarsa::ShadowPause found.");
  }
  // Stacking looks the module up by type, so registration has to come first.
  EXPECT_THROW(container.StackModule<ShadowPause>(), InvalidOperationError);

  auto first = std::make_shared<ShadowBackground>(assets);
  auto second = std::make_shared<ShadowBackground>(assets);
  container.Register(first);
  // The stack takes the instance registered at this moment, which is the first.
  container.StackModule<ShadowBackground>();
  container.Register(second);
  EXPECT_EQ(container.Resolve<ShadowBackground>(), second);
  // The stack still draws the first; recalculation reaches only the registered second.
  container.RecalculateModules(ResponsiveValues(1080, 1920));
  EXPECT_EQ(second->shadowRect, (engine::Rect{0, 0, 1080, 1920}));
  // Still the default rectangle, because the replaced module is no longer reached by
  // recalculation.
  EXPECT_EQ(first->shadowRect, (engine::Rect{}));
  // Registering a replacement does not push anything on the stack.
  EXPECT_EQ(container.StackSize(), 1u);
}

class OverlayLayout : public OverlayFixture {};

TEST_F(OverlayLayout, ModulesFollowTheScreenEveryFrame) {
  engine::HeadlessDef phone;
  phone.device = engine::DeviceKind::Phone;
  Start(true, phone);
  EXPECT_EQ(overlay->Responsive().scaleRatio, 0) << "zero until the first frame";
  Frames(1);
  auto countdown = overlay->Container().Resolve<CountdownInterstitial>();
  auto interstitial = overlay->Container().Resolve<PopupInterstitial>();
  auto rewarded = overlay->Container().Resolve<PopupRewarded>();
  auto purchase = overlay->Container().Resolve<PopupPurchase>();
  // Flush with the right edge, 1080 - 800 = 280, and one box height above the bottom: 1920 - 2 *
  // 200 = 1520.
  EXPECT_EQ(countdown->notificationRect, (engine::Rect{280, 1520, 800, 200}));
  // Message and button form one block centered on y = 960: the message spans 635 to 1035, then
  // comes a gap of 50, and the button spans 1085 to 1285.
  EXPECT_EQ(interstitial->messageRect, (engine::Rect{140, 960 - 250 - 75, 800, 400}));
  EXPECT_EQ(interstitial->buttonRect, (engine::Rect{140, 960 + 50 + 75, 800, 200}));
  // The same centering with two buttons: 510 to 910, 960 to 1160 and 1210 to 1410, with gaps of
  // 50.
  EXPECT_EQ(rewarded->messageRect, (engine::Rect{140, 960 - 400 - 50, 800, 400}));
  EXPECT_EQ(rewarded->firstButtonRect, (engine::Rect{140, 960, 800, 200}));
  EXPECT_EQ(rewarded->secondButtonRect, (engine::Rect{140, 1210, 800, 200}));
  // Four boxes are 400 + 3 * 200 = 1000 high and their three gaps add 150. Half of 1150 above the
  // center gives 960 - 575 = 385.
  const float top = 960 - (1000 + 150) / 2.0f;
  EXPECT_EQ(purchase->messageRect, (engine::Rect{140, top, 800, 400}));
  EXPECT_EQ(purchase->firstButtonRect, (engine::Rect{140, top + 450, 800, 200}));
  EXPECT_EQ(purchase->secondButtonRect, (engine::Rect{140, top + 700, 800, 200}));
  EXPECT_EQ(purchase->thirdButtonRect, (engine::Rect{140, top + 950, 800, 200}));
  EXPECT_EQ(countdown->notificationStyle.Get().fontSize, 55);
  EXPECT_EQ(rewarded->messageStyle.Get().padding, (engine::Padding{25, 25, 0, 25}));

  // The device turns: the next frame lays everything out for landscape.
  engine->Screen().width = 1920;
  engine->Screen().height = 1080;
  Frames(1);
  EXPECT_FLOAT_EQ(overlay->Responsive().scaleRatio, 0.5625f);
  // The same module object is read again, so layout happens in place. The rule of the portrait
  // case holds with scaled sizes: x is 1470 and y is 1080 - 2 * 112.5 = 855.
  EXPECT_EQ(countdown->notificationRect, (engine::Rect{1920 - 450, 1080 - 225, 450, 112.5f}));
  EXPECT_EQ(countdown->notificationStyle.Get().fontSize, 31);
  // No module was made visible in this test, so hidden modules are laid out as well and are ready
  // when they open.
  EXPECT_EQ(interstitial->messageRect.x, 735);
}

TEST_F(OverlayLayout, UnlocalizedModulesDrawEmptyTextsWithTheEnginesEmptyStyle) {
  Start(true);
  // Shown directly, without an invoke, and with no language published beforehand.
  overlay->Container().Resolve<PopupInterstitial>()->Visible = true;
  Frames(1);
  const auto& calls = engine->Gui().DrawCalls();
  ASSERT_EQ(calls.size(), 2u);
  // Recalculation still writes font size and padding into the module's own style, so these two
  // fields differ from a default style.
  engine::GuiStyle empty;
  empty.fontSize = overlay->Responsive().defaultFontSize;
  empty.padding = overlay->Responsive().defaultPaddingRect;
  EXPECT_EQ(calls[0].text, "");
  EXPECT_EQ(calls[0].style, empty);
  EXPECT_EQ(calls[1].kind, engine::GuiDrawCall::Kind::Button);
  EXPECT_EQ(calls[1].text, "");
  // Its own empty style: the shared message style was not touched.
  EXPECT_EQ(assets->MessageStyle.style.background.a, 0.95f);
  EXPECT_NE(assets->MessageStyle.style.padding, empty.padding);
}

TEST_F(OverlayLayout, DrawnLowestFirstShadowPopupsCountdownWithSharedStyles) {
  Start(true);
  Localize(LanguageType::Japanese);
  // The casts give the braced list one common pointer type. The raw pointers stay valid because
  // the container keeps the modules alive. Setting the flags has no influence on the draw order,
  // which comes from the container's stack.
  for (auto* m : {static_cast<OverlayModule*>(overlay->Container().Resolve<ShadowBackground>().get()),
                  static_cast<OverlayModule*>(overlay->Container().Resolve<PopupInterstitial>().get()),
                  static_cast<OverlayModule*>(overlay->Container().Resolve<CountdownInterstitial>().get())})
    m->Visible = true;
  Frames(1);
  const auto& calls = engine->Gui().DrawCalls();
  // One call for the shadow, two for the popup's message and button, one for the countdown.
  ASSERT_EQ(calls.size(), 4u);
  // 1280 by 720 is the headless screen when no device is chosen.
  EXPECT_EQ(calls[0].rect, (engine::Rect{0, 0, 1280, 720})) << "the shadow lies lowest";
  EXPECT_EQ(calls[0].text, "");
  EXPECT_EQ(calls[0].style.background, assets->ShadowStyle.style.background);
  EXPECT_EQ(calls[0].style.font, "") << "the shadow background keeps its font";
  // The table has no entry for this key and Japanese adds no suffix, so the key itself is drawn.
  EXPECT_EQ(calls[1].text, "Interstitial");
  EXPECT_EQ(calls[1].style.font, "NotoSansJP");
  EXPECT_EQ(calls[2].text, "Close");
  EXPECT_EQ(calls[2].style.background, assets->RedButtonStyle.style.background);
  EXPECT_EQ(calls[3].rect, overlay->Container().Resolve<CountdownInterstitial>()->notificationRect) << "topmost";
  // The modules wrote into the runtime assets' styles themselves.
  EXPECT_EQ(assets->MessageStyle.style.font, "NotoSansJP");
  EXPECT_EQ(assets->MessageStyle.style.fontSize, overlay->Responsive().defaultFontSize);
  // The shadow style takes the header size, unlike the message style above.
  EXPECT_EQ(assets->ShadowStyle.style.fontSize, overlay->Responsive().headerFontSize);
}

}  // namespace
}  // namespace tarsa::overlaytest
