/*
 * Works out where UI elements lie on screen and how large their text is drawn, and passes clicks
 * and pointer events to their receivers. Looked climbs the object tree for the canvas and parent
 * element; ScreenRect derives a rectangle from the parent's using the canvas scale, and the font
 * sizes are fitted to that rectangle. Scale, lookups, rectangle and fitted size are each
 * remembered with the key they were computed for, so these const calls write to caches.
 */
#include "engine/Ui.h"

#include <algorithm>
#include <cmath>

#include "RetainedUi.h"
#include "engine/Engine.h"
#include "engine/TextMetrics.h"

namespace engine {

float Canvas::ScaleFactor() const {
  const Screen& s = GetEngine().Screen();
  if (s.width != scaledWidth_ || s.height != scaledHeight_ || !(referenceResolution == scaledReference_) ||
      matchWidthOrHeight != scaledMatch_) {
    // Mixing the two ratios as logarithms makes doubling and halving cancel out: with a width
    // ratio of 2, a height ratio of 0.5 and a match of 0.5, w is 1, h is -1 and the scale is 1. A
    // plain average would give 1.25.
    float w = std::log2(static_cast<float>(s.width) / referenceResolution.x);
    float h = std::log2(static_cast<float>(s.height) / referenceResolution.y);
    scale_ = std::exp2(w + (h - w) * matchWidthOrHeight);
    scaledWidth_ = s.width;
    scaledHeight_ = s.height;
    scaledReference_ = referenceResolution;
    scaledMatch_ = matchWidthOrHeight;
  }
  return scale_;
}

const UiElement::Lookups& UiElement::Looked() const {
  Lookups& l = lookups_;
  // A matching generation is not enough: the remembered ancestors must also equal the current
  // chain, link by link and in length, so an element moved under another parent searches again.
  if (l.generation == RetainedUi::Generation()) {
    std::size_t i = 0;
    const GameObject* p = Object().Parent();
    for (; p && i < l.parents.size() && l.parents[i] == p; p = p->Parent()) ++i;
    if (!p && i == l.parents.size()) return l;
  }
  l.parents.clear();
  for (const GameObject* p = Object().Parent(); p; p = p->Parent()) l.parents.push_back(p);
  l.layout = Object().GetComponent<UiElement>();
  l.button = Object().GetComponent<UiButton>();
  l.parentElement = nullptr;
  for (const GameObject* p : l.parents)
    if ((l.parentElement = p->GetComponent<UiElement>())) break;
  l.canvas = nullptr;
  l.handler = nullptr;
  for (GameObject* o = &Object(); o; o = o->Parent()) {
    if (!l.canvas) l.canvas = o->GetComponent<Canvas>();
    if (!l.handler && (o->GetComponent<UiButton>() || o->GetComponent<UiPointerTrigger>())) l.handler = o;
  }
  l.generation = RetainedUi::Generation();
  return l;
}

Canvas* UiElement::FindCanvas() const { return Looked().canvas; }

Rect UiElement::ScreenRect() const {
  const std::uint64_t paint = RetainedUi::PaintUnderWay();
  // Within one paint the first result is reused, so children asking for their parent's rectangle
  // don't climb the whole tree again. Outside a paint it is computed afresh.
  if (paint != 0 && paintedIn_ == paint) return paintedRect_;
  // The rectangle belongs to the object: its first UI element carries the layout, so an image
  // and a button on one object share one rectangle.
  const Lookups& l = Looked();
  Rect rect;
  if (l.layout && l.layout != this) {
    rect = l.layout->ScreenRect();
  } else {
    const Screen& screen = GetEngine().Screen();
    Rect parent{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
    float scale = l.canvas ? l.canvas->ScaleFactor() : 1.0f;
    if (l.parentElement) parent = l.parentElement->ScreenRect();
    // Anchors are fractions of the parent, offsets are scaled by the canvas. With a parent at 0 of
    // width 800, anchors of 0.5, offsets of -50 and 50 and a scale of 2, x runs from 300 to 500.
    float x0 = parent.x + parent.width * anchorMin.x + offsetMin.x * scale;
    float y0 = parent.y + parent.height * anchorMin.y + offsetMin.y * scale;
    float x1 = parent.x + parent.width * anchorMax.x + offsetMax.x * scale;
    float y1 = parent.y + parent.height * anchorMax.y + offsetMax.y * scale;
    rect = {x0, y0, x1 - x0, y1 - y0};
  }
  if (paint != 0) {
    paintedIn_ = paint;
    paintedRect_ = rect;
  }
  return rect;
}

float FittedFontSize::Get(const std::string& text, const std::string& font, float size, float minSize,
                          Rect rect) const {
  // Text keeps clear of the sides by a tenth of the shorter side, so a label never touches the
  // edge of its button, and the desktop's rounding of glyph advances has room to spare.
  float inset = 0.1f * std::max(0.0f, std::min(rect.width, rect.height));
  Vec2 room{std::max(0.0f, rect.width - 2 * inset), std::max(0.0f, rect.height)};
  // Only the room's size is compared, not its position, so moving a label doesn't fit it again.
  if (text != text_ || font != font_ || size != size_ || minSize != minSize_ || !(room == room_)) {
    text_ = text;
    font_ = font;
    size_ = size;
    minSize_ = minSize;
    room_ = room;
    result_ = FitFontSize(text, size, minSize, room, true, font);
  }
  return result_;
}

namespace {
float CanvasScale(const UiElement& e) {
  Canvas* canvas = e.FindCanvas();
  return canvas ? canvas->ScaleFactor() : 1.0f;
}
}  // namespace

float UiText::DrawnFontSize() const {
  float scale = CanvasScale(*this);
  if (!bestFit) return fontSize * scale;
  return fitted_.Get(text, font, fontSize * scale, minFontSize * scale, ScreenRect());
}

float UiButton::LabelFontSize() const {
  float scale = CanvasScale(*this);
  return fitted_.Get(label, {}, labelFontSize * scale, labelMinFontSize * scale, ScreenRect());
}

void UiButton::Click() {
  for (auto& b : onClick) b.Invoke();
  // Iterates over a copy, so a listener may add or remove listeners during the click; changes
  // count from the next one.
  for (auto& l : std::vector<std::function<void()>>(listeners)) GetEngine().Guarded(*this, "onClick", l);
}

Color UiButton::CurrentColor() const {
  if (!interactable) return disabledColor;
  if (pressed) return pressedColor;
  if (hovered) return highlightedColor;
  return normalColor;
}

void UiPointerTrigger::Fire(PointerTriggerType type, const PointerEventData& data) {
  // The copy keeps the entry being run alive even if its callback edits the entries.
  for (auto& e : std::vector<Entry>(entries)) {
    if (e.type != type) continue;
    if (e.callback) GetEngine().Guarded(*this, "pointer trigger", [&] { e.callback(data); });
    for (auto& b : e.bindings) b.Invoke();
  }
}

}  // namespace engine
