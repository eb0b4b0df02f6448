#include "RetainedUi.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Ui.h"

namespace engine {

void RetainedUi::Added(Component* c) {
  // UI passes walk only the UI components, not every component of the scene.
  if (dynamic_cast<UiElement*>(c) || dynamic_cast<UiInputDispatcher*>(c)) components_.push_back(c);
}

void RetainedUi::Removed(Component* c) {
  std::replace(components_.begin(), components_.end(), c, static_cast<Component*>(nullptr));
}

void RetainedUi::Compact() { std::erase(components_, nullptr); }

void RetainedUi::HandOverCapturedPresses() {
  Input& input = engine_.Input();
  const Gui& gui = engine_.Gui();
  if (input.RawMouseButtonDown(0) && gui.TopLayerAt(input.PointerPosition()) > ScreenLayer::Game) input.CaptureMouse();
  for (const Touch& t : input.RawTouches())
    if (t.phase == TouchPhase::Began && gui.TopLayerAt(t.position) > ScreenLayer::Game) input.CaptureTouch(t.fingerId);
}

// The topmost element under a point is the last one drawn, which is the last created.
GameObject* RetainedUi::HandlerAt(Vec2 p) const {
  for (std::size_t i = components_.size(); i-- > 0;) {
    auto* e = dynamic_cast<UiElement*>(components_[i]);
    if (!e || !e->raycastTarget || !e->IsActiveAndEnabled() || !e->ScreenRect().Contains(p)) continue;
    for (GameObject* o = &e->Object(); o; o = o->Parent())
      if (o->GetComponent<UiButton>() || o->GetComponent<UiPointerTrigger>()) return o;
    return nullptr;  // something without a handler covers the point
  }
  return nullptr;
}

void RetainedUi::DispatchInput() {
  HandOverCapturedPresses();
  Input& input = engine_.Input();
  UiInputDispatcher* dispatcher = nullptr;
  for (Component* c : components_)
    if (auto* d = dynamic_cast<UiInputDispatcher*>(c); d && d->IsActiveAndEnabled()) {
      dispatcher = d;
      break;
    }
  if (!dispatcher) {
    pressed_.clear();
    return;
  }
  struct PointerEvent {
    int id;
    Vec2 position;
    bool down, up;
  };
  // What the game may see: a captured press or finger belongs to a higher layer.
  std::vector<PointerEvent> events;
  if (!input.MouseIsTouch())
    events.push_back({-1, input.PointerPosition(), input.GetMouseButtonDown(0), input.GetMouseButtonUp(0)});
  for (const Touch& t : input.Touches())
    events.push_back({t.fingerId, t.position, t.phase == TouchPhase::Began, t.phase == TouchPhase::Ended});

  for (auto& ev : events) {
    PointerEventData data{ev.position, ev.id};
    if (ev.down) {
      GameObject* target = HandlerAt(ev.position);
      if (!target) continue;
      pressed_[ev.id] = target->Id();
      if (auto* b = target->GetComponent<UiButton>(); b && b->interactable) b->pressed = true;
      for (auto* t : target->GetComponents<UiPointerTrigger>()) t->Fire(PointerTriggerType::PointerDown, data);
    }
    if (ev.up) {
      auto it = pressed_.find(ev.id);
      if (it == pressed_.end()) continue;
      auto* target = static_cast<GameObject*>(engine_.Lookup(it->second));
      pressed_.erase(it);
      if (!target || target->Destroyed()) continue;
      for (auto* t : target->GetComponents<UiPointerTrigger>()) t->Fire(PointerTriggerType::PointerUp, data);
      if (auto* b = target->GetComponent<UiButton>()) {
        b->pressed = false;
        if (b->interactable && b->IsActiveAndEnabled() && HandlerAt(ev.position) == target) {
          ++dispatcher->clicksDispatched;
          b->Click();
        }
      }
    }
  }
  // Hover follows the mouse (touch screens have no hover), unless a higher layer covers it.
  if (!input.MouseIsTouch()) {
    Vec2 p = input.PointerPosition();
    GameObject* over = engine_.Gui().TopLayerAt(p) > ScreenLayer::Game ? nullptr : HandlerAt(p);
    for (Component* c : components_)
      if (auto* b = dynamic_cast<UiButton*>(c)) b->hovered = &b->Object() == over;
  }
}

void RetainedUi::Paint() {
  Gui& gui = engine_.Gui();
  GuiLayerScope layer(gui, ScreenLayer::Game);
  for (std::size_t i = 0; i < components_.size(); ++i) {
    auto* e = dynamic_cast<UiElement*>(components_[i]);
    if (!e || !e->IsActiveAndEnabled()) continue;
    Rect rect = e->ScreenRect();
    if (auto* img = dynamic_cast<UiImage*>(e)) {
      Material m;
      m.texture = img->sprite;
      m.color = img->color;
      bool disabled = false;
      if (auto* b = img->Object().GetComponent<UiButton>()) {
        Color tint = b->CurrentColor();
        m.color = {m.color.r * tint.r, m.color.g * tint.g, m.color.b * tint.b, m.color.a * tint.a};
        disabled = !b->interactable;
      }
      if (img->rotation != 0) m.SetFloat("_RotationAngle", img->rotation);
      gui.Image(rect, m, disabled);
    } else if (auto* text = dynamic_cast<UiText*>(e)) {
      GuiStyle style;
      style.fontSize = text->DrawnFontSize();
      style.textColor = text->color;
      style.alignment = text->alignment;
      style.font = text->font;
      gui.Text(rect, text->text, style);
    } else if (auto* button = dynamic_cast<UiButton*>(e); button && !button->label.empty()) {
      GuiStyle style;
      style.fontSize = button->LabelFontSize();
      style.textColor = {0.1f, 0.1f, 0.1f, 1};
      gui.Text(rect, button->label, style);
    }
  }
}

}  // namespace engine
