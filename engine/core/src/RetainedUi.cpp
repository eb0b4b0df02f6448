/*
 * Routes pointer input to the scene's UI components and draws them, working from typed lists kept
 * in creation order. Paint walks the elements forwards, so later ones cover earlier ones, and
 * HandlerAt walks them backwards to find what the user sees on top. Removed blanks entries until
 * Compact drops them, so each walk has to skip null pointers. A press remembers its target in
 * pressed_, which ties a later release, perhaps frames away, to the object it began on.
 */
#include "RetainedUi.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Ui.h"

namespace engine {

// Appends, so `order` must grow from call to call for Null's binary search to work. A button
// enters two lists under one number: elements_ for hit tests and drawing, buttons_ for hover.
void RetainedUi::Added(Component* c, std::uint64_t order) {
  // The one place the UI looks at a component's type: the passes below walk typed lists.
  if (auto* e = dynamic_cast<UiElement*>(c)) {
    Kind kind = dynamic_cast<UiImage*>(e)    ? Kind::Image
                : dynamic_cast<UiText*>(e)   ? Kind::Text
                : dynamic_cast<UiButton*>(e) ? Kind::Button
                                             : Kind::Plain;
    elements_.push_back({order, e, kind});
    if (auto* b = dynamic_cast<UiButton*>(e)) buttons_.push_back({order, b});
    ++generation_;
  } else if (auto* d = dynamic_cast<UiInputDispatcher*>(c)) {
    dispatchers_.push_back({order, d});
  } else if (dynamic_cast<Canvas*>(c)) {
    // A canvas is not listed, but its arrival can change what the elements' cached lookups should
    // find.
    ++generation_;
  }
}

// Blanks the entry without moving the others. With orders 3, 7 and 12, removing 7 hits its entry;
// removing 8 lands on 12, and the equality test leaves that alone.
template <class T>
void RetainedUi::Null(std::vector<Entry<T>>& list, std::uint64_t order) {
  auto it =
      std::lower_bound(list.begin(), list.end(), order, [](const Entry<T>& e, std::uint64_t o) { return e.order < o; });
  if (it != list.end() && it->order == order) it->component = nullptr;
}

// Tries each list without asking for the type: a list that never held this number is left
// unchanged.
void RetainedUi::Removed(Component* c, std::uint64_t order) {
  Null(elements_, order);
  Null(buttons_, order);
  Null(dispatchers_, order);
  Destroying(c);
}

// The casts need the component whole, so call this before its destructor starts. A second bump for
// the same component does no harm, since only a change of the number matters.
void RetainedUi::Destroying(Component* c) {
  if (dynamic_cast<UiElement*>(c) || dynamic_cast<Canvas*>(c)) ++generation_;
}

// Keeps the remaining entries in order, as Null requires. Indices shift, so it must not run during
// a walk over the lists.
void RetainedUi::Compact() {
  auto gone = [](const auto& e) { return e.component == nullptr; };
  std::erase_if(elements_, gone);
  std::erase_if(buttons_, gone);
  std::erase_if(dispatchers_, gone);
}

// Only the start of a press decides: one that began over the game and later slides under a higher
// layer is not captured here. It reads the raw input, and must run before DispatchInput asks for
// the filtered input.
void RetainedUi::HandOverCapturedPresses() {
  Input& input = engine_.Input();
  const Gui& gui = engine_.Gui();
  if (input.RawMouseButtonDown(0) && gui.TopLayerAt(input.PointerPosition()) > ScreenLayer::Game) input.CaptureMouse();
  for (const Touch& t : input.RawTouches())
    if (t.phase == TouchPhase::Began && gui.TopLayerAt(t.position) > ScreenLayer::Game) input.CaptureTouch(t.fingerId);
}

// The topmost element under a point is the last one drawn, which is the last created.
GameObject* RetainedUi::HandlerAt(Vec2 p) const {
  // Counts down from the last index without the unsigned value wrapping; an empty list runs no
  // step.
  for (std::size_t i = elements_.size(); i-- > 0;) {
    UiElement* e = elements_[i].component;
    if (!e || !e->raycastTarget || !e->IsActiveAndEnabled() || !e->ScreenRect().Contains(p)) continue;
    return e->Looked().handler;  // null: something without a handler covers the point
  }
  return nullptr;
}

void RetainedUi::DispatchInput() {
  HandOverCapturedPresses();
  Input& input = engine_.Input();
  UiInputDispatcher* dispatcher = nullptr;
  // The first active dispatcher in creation order is used. Without one, nothing is dispatched and
  // open presses are forgotten, so their releases find no match later.
  for (const auto& d : dispatchers_)
    if (d.component && d.component->IsActiveAndEnabled()) {
      dispatcher = d.component;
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
    // Down is handled before up, so a press and release within one frame still make a click.
    if (ev.down) {
      GameObject* target = HandlerAt(ev.position);
      if (!target) continue;
      // Stores the id, not the pointer, because the object may be destroyed before the release.
      pressed_[ev.id] = target->Id();
      if (auto* b = target->GetComponent<UiButton>(); b && b->interactable) b->pressed = true;
      for (auto* t : target->GetComponents<UiPointerTrigger>()) t->Fire(PointerTriggerType::PointerDown, data);
    }
    if (ev.up) {
      auto it = pressed_.find(ev.id);
      if (it == pressed_.end()) continue;
      auto* target = static_cast<GameObject*>(engine_.Lookup(it->second));
      // Erased before the checks below, so a press whose target has died leaves no entry behind.
      pressed_.erase(it);
      if (!target || target->Destroyed()) continue;
      // PointerUp goes to the object that was pressed, wherever the pointer is now. Press on A and
      // release on B: A gets PointerUp but no click, and B gets nothing.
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
    // A null `over` matches no button, so the loop below clears hover on each of them.
    GameObject* over = engine_.Gui().TopLayerAt(p) > ScreenLayer::Game ? nullptr : HandlerAt(p);
    for (const auto& b : buttons_)
      if (b.component) b.component->hovered = &b.component->Object() == over;
  }
}

void RetainedUi::Paint() {
  Gui& gui = engine_.Gui();
  GuiLayerScope layer(gui, ScreenLayer::Game);
  // The destructor resets the number even if drawing throws. Counting starts at 1, which keeps
  // zero free to mean "not painting".
  struct PaintScope {
    PaintScope() { paintUnderWay_ = ++paints_; }
    ~PaintScope() { paintUnderWay_ = 0; }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
  } paint;
  for (std::size_t i = 0; i < elements_.size(); ++i) {
    UiElement* e = elements_[i].component;
    if (!e || !e->IsActiveAndEnabled()) continue;
    Rect rect = e->ScreenRect();
    // Added derived the kind from the element's real type, which is what makes the static_casts
    // below valid.
    switch (elements_[i].kind) {
      case Kind::Image: {
        auto* img = static_cast<UiImage*>(e);
        Material m;
        m.texture = img->sprite;
        m.color = img->color;
        bool disabled = false;
        if (UiButton* b = img->Looked().button) {
          Color tint = b->CurrentColor();
          // Channels multiply, so an image alpha of 0.5 under a tint alpha of 0.5 draws at 0.25.
          m.color = {m.color.r * tint.r, m.color.g * tint.g, m.color.b * tint.b, m.color.a * tint.a};
          disabled = !b->interactable;
        }
        if (img->rotation != 0) m.SetFloat("_RotationAngle", img->rotation);
        gui.Image(rect, m, disabled);
        break;
      }
      case Kind::Text: {
        auto* text = static_cast<UiText*>(e);
        GuiStyle style;
        style.fontSize = text->DrawnFontSize();
        style.textColor = text->color;
        style.alignment = text->alignment;
        style.font = text->font;
        gui.Text(rect, text->text, style);
        break;
      }
      case Kind::Button: {
        auto* button = static_cast<UiButton*>(e);
        // A button draws just its label here; a picture for it comes from a UiImage, tinted above.
        if (button->label.empty()) break;
        GuiStyle style;
        style.fontSize = button->LabelFontSize();
        style.textColor = {0.1f, 0.1f, 0.1f, 1};
        gui.Text(rect, button->label, style);
        break;
      }
      case Kind::Plain:
        break;
    }
  }
}

}  // namespace engine
