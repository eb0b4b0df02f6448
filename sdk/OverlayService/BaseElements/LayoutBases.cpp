/*
 * Places the overlay's basic elements on the screen and draws them with the immediate-mode GUI.
 * Recalculate turns the screen's ResponsiveValues into rectangles and font sizes, and Draw only
 * reads what it stored, so Recalculate has to run first and again whenever the screen changes.
 * Sizes are written through StyleSlot: once a module is localized they land in the shared style,
 * where the last writer wins. Button handlers run inside Draw, in the pass that reports the click.
 */
#include "OverlayService/BaseElements/LayoutBases.h"

#include <engine/Engine.h>

#include <numbers>

#include "Modules/Core/RuntimeAssets.h"

namespace tarsa {
namespace {

engine::Gui& Gui() { return engine::Engine::Current().Gui(); }

void SetSizes(StyleSlot& slot, const ResponsiveValues& rv) {
  engine::GuiStyle& s = slot.Get();
  s.fontSize = static_cast<float>(rv.defaultFontSize);
  s.padding = rv.defaultPaddingRect;
}

}  // namespace

// [SECTION] CountdownNotification

void CountdownNotification::Recalculate(const ResponsiveValues& rv) {
  notificationStyle.Get().fontSize = static_cast<float>(rv.defaultFontSize);
  // Flush with the right edge and one baseHeight above the bottom: a 1920 x 1080 screen with a 400
  // x 50 box gives (1520, 980, 400, 50), leaving 50 free below.
  notificationRect = {rv.screenWidth - rv.baseWidth, rv.screenHeight - 2 * rv.baseHeight, rv.baseWidth, rv.baseHeight};
}

void CountdownNotification::Draw() {
  if (!Visible) return;
  Gui().Box(notificationRect, notificationText, notificationStyle.Get());
}

// [SECTION] LoadingMessage

LoadingMessage::LoadingMessage(std::shared_ptr<RuntimeAssets> assets)
    : runtimeAssets(std::move(assets)),
      loadingCircleTexture(runtimeAssets->LoadingCircleTexture),
      loadingCircleMaterial(&runtimeAssets->LoadingCircleMaterial) {
  // The engine's material carries its own texture; a material authored without one draws the
  // loading image.
  if (loadingCircleMaterial->texture.empty()) loadingCircleMaterial->texture = loadingCircleTexture;
}

void LoadingMessage::Recalculate(const ResponsiveValues& rv) {
  const auto font = static_cast<float>(rv.defaultFontSize);
  headerStyle.Get().fontSize = static_cast<float>(rv.headerFontSize);
  headerRect = {0, rv.screenCenterY - font - rv.baseSpacing, rv.screenWidth, font};
  const float r = rv.scaleRatio;
  // A square of 100 * r whose middle lies font + baseSpacing below the screen centre; at r = 2 it
  // is 200 wide and starts 100 left of the centre.
  circleRect = {rv.screenCenterX - 50 * r, rv.screenCenterY - 50 * r + font + rv.baseSpacing, 100 * r, 100 * r};

  constexpr float fullTurn = 2 * std::numbers::pi_v<float>;
  engine::Engine* running = engine::Engine::CurrentOrNull();
  // Unscaled time keeps the circle turning while the game is paused at time scale 0. With no
  // engine running the delta is 0 and the angle stays put.
  const double delta = running ? running->Time().unscaledDeltaTime : 0;
  circleRotation += rotationSpeed * static_cast<float>(delta);
  if (circleRotation < 0) circleRotation = fullTurn;
  // Passing a full turn restarts at 0 and drops the excess: 6.27 + 4 * 0.016 = 6.334 exceeds
  // 6.283, so the next angle is 0, not 0.051.
  if (circleRotation > fullTurn) circleRotation = 0;
  // The engine's materials take the angle in degrees.
  loadingCircleMaterial->SetFloat("_RotationAngle", circleRotation * (180.0f / std::numbers::pi_v<float>));
}

void LoadingMessage::Draw() {
  if (!Visible) return;
  Gui().Box(headerRect, headerText, headerStyle.Get());
  Gui().DrawTexture(circleRect, *loadingCircleMaterial);
}

// [SECTION] Popups

void PopupOneButton::Recalculate(const ResponsiveValues& rv) {
  SetSizes(messageStyle, rv);
  SetSizes(buttonStyle, rv);
  const float h = rv.baseHeight, s = rv.baseSpacing, cy = rv.screenCenterY;
  // Message and button together are centred on cy, with a gap of 3s - 0.5h between them. With h =
  // 40, s = 10, cy = 500 the message spans 435 to 515 and the button 525 to 565; the gap stays
  // positive only while h is below 6s.
  messageRect = {rv.baseLeft, cy - 1.25f * h - 1.5f * s, rv.baseWidth, 2 * h};
  buttonRect = {rv.baseLeft, cy + 0.25f * h + 1.5f * s, rv.baseWidth, h};
}

void PopupOneButton::Draw() {
  if (!Visible) return;
  Gui().Box(messageRect, messageText, messageStyle.Get());
  if (Gui().Button(buttonRect, buttonText, buttonStyle.Get())) OnButtonClick();
}

void PopupTwoButtons::Recalculate(const ResponsiveValues& rv) {
  SetSizes(messageStyle, rv);
  SetSizes(firstButtonStyle, rv);
  SetSizes(secondButtonStyle, rv);
  const float h = rv.baseHeight, s = rv.baseSpacing, cy = rv.screenCenterY;
  // With h = 40, s = 10, cy = 500 the message spans 410 to 490 and the buttons 500 to 540 and 550
  // to 590.
  messageRect = {rv.baseLeft, cy - 2 * h - s, rv.baseWidth, 2 * h};
  firstButtonRect = {rv.baseLeft, cy, rv.baseWidth, h};
  secondButtonRect = {rv.baseLeft, cy + h + s, rv.baseWidth, h};
}

void PopupTwoButtons::Draw() {
  if (!Visible) return;
  Gui().Box(messageRect, messageText, messageStyle.Get());
  // A click handler may hide the popup; the rest of this pass still draws it once.
  if (Gui().Button(firstButtonRect, firstButtonText, firstButtonStyle.Get())) OnFirstButtonClick();
  if (Gui().Button(secondButtonRect, secondButtonText, secondButtonStyle.Get())) OnSecondButtonClick();
}

void PopupThreeButtons::Recalculate(const ResponsiveValues& rv) {
  SetSizes(messageStyle, rv);
  SetSizes(firstButtonStyle, rv);
  SetSizes(secondButtonStyle, rv);
  SetSizes(thirdButtonStyle, rv);
  const float h = rv.baseHeight, s = rv.baseSpacing;
  // Half the block's height above the centre: h = 40, s = 10, cy = 500 gives 500 - 230 / 2 = 385,
  // and the last button ends at 615.
  const float top = rv.screenCenterY - (5 * h + 3 * s) / 2;
  messageRect = {rv.baseLeft, top, rv.baseWidth, 2 * h};
  const float y1 = top + 2 * h + s, y2 = y1 + h + s, y3 = y2 + h + s;
  firstButtonRect = {rv.baseLeft, y1, rv.baseWidth, h};
  secondButtonRect = {rv.baseLeft, y2, rv.baseWidth, h};
  thirdButtonRect = {rv.baseLeft, y3, rv.baseWidth, h};
}

void PopupThreeButtons::Draw() {
  if (!Visible) return;
  Gui().Box(messageRect, messageText, messageStyle.Get());
  // Each button has its own test rather than an else branch, because the call that reports a click
  // also draws the button.
  if (Gui().Button(firstButtonRect, firstButtonText, firstButtonStyle.Get())) OnFirstButtonClick();
  if (Gui().Button(secondButtonRect, secondButtonText, secondButtonStyle.Get())) OnSecondButtonClick();
  if (Gui().Button(thirdButtonRect, thirdButtonText, thirdButtonStyle.Get())) OnThirdButtonClick();
}

// [SECTION] ShadowMessage

void ShadowMessage::Recalculate(const ResponsiveValues& rv) {
  shadowRect = {0, 0, rv.screenWidth, rv.screenHeight};
  shadowStyle.Get().fontSize = static_cast<float>(rv.headerFontSize);
}

// An empty shadowText still draws the box, which is how ShadowBackground covers the screen without
// words.
void ShadowMessage::Draw() {
  if (!Visible) return;
  Gui().Box(shadowRect, shadowText, shadowStyle.Get());
}

}  // namespace tarsa
