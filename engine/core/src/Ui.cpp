#include "engine/Ui.h"

#include <cmath>

#include "engine/Engine.h"

namespace engine {

float Canvas::ScaleFactor() const {
  const Screen& s = GetEngine().Screen();
  float w = std::log2(static_cast<float>(s.width) / referenceResolution.x);
  float h = std::log2(static_cast<float>(s.height) / referenceResolution.y);
  return std::exp2(w + (h - w) * matchWidthOrHeight);
}

Canvas* UiElement::FindCanvas() const {
  for (GameObject* o = &Object(); o; o = o->Parent())
    if (auto* c = o->GetComponent<Canvas>()) return c;
  return nullptr;
}

Rect UiElement::ScreenRect() const {
  // The rectangle belongs to the object: its first UI element carries the layout, so an image
  // and a button on one object share one rectangle.
  const UiElement* layout = Object().GetComponent<UiElement>();
  if (layout && layout != this) return layout->ScreenRect();
  const Screen& screen = GetEngine().Screen();
  Rect parent{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
  float scale = 1;
  if (Canvas* canvas = FindCanvas()) scale = canvas->ScaleFactor();
  for (GameObject* p = Object().Parent(); p; p = p->Parent()) {
    if (auto* pe = p->GetComponent<UiElement>()) {
      parent = pe->ScreenRect();
      break;
    }
  }
  float x0 = parent.x + parent.width * anchorMin.x + offsetMin.x * scale;
  float y0 = parent.y + parent.height * anchorMin.y + offsetMin.y * scale;
  float x1 = parent.x + parent.width * anchorMax.x + offsetMax.x * scale;
  float y1 = parent.y + parent.height * anchorMax.y + offsetMax.y * scale;
  return {x0, y0, x1 - x0, y1 - y0};
}

void UiButton::Click() {
  for (auto& b : onClick) b.Invoke();
  for (auto& l : std::vector<std::function<void()>>(listeners)) GetEngine().Guarded(*this, "onClick", l);
}

Color UiButton::CurrentColor() const {
  if (!interactable) return disabledColor;
  if (pressed) return pressedColor;
  if (hovered) return highlightedColor;
  return normalColor;
}

void UiPointerTrigger::Fire(PointerTriggerType type, const PointerEventData& data) {
  for (auto& e : std::vector<Entry>(entries)) {
    if (e.type != type) continue;
    if (e.callback) GetEngine().Guarded(*this, "pointer trigger", [&] { e.callback(data); });
    for (auto& b : e.bindings) b.Invoke();
  }
}

}  // namespace engine
