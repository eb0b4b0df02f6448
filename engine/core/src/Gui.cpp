#include "engine/Gui.h"

#include <algorithm>

#include "engine/Input.h"

namespace engine {

void Gui::BeginPass(const Input& input) {
  calls_.clear();
  input_ = &input;
  callIndex_ = 0;
  layer_ = ScreenLayer::Game;
  // A press belongs to the layer it began over, by what the layers drew last frame (this
  // frame's drawing is not known until its pass ends). It keeps that owner until released.
  if (input.RawMouseButtonDown(0))
    pressLayer_ = TopLayerAt(input.PointerPosition());
  else if (!input.RawMouseButton(0) && !input.RawMouseButtonUp(0))
    pressLayer_ = ScreenLayer::Game;
}

void Gui::EndPass() {
  // A press that started on no button (or whose button vanished) is forgotten on release.
  if (input_ && input_->RawMouseButtonUp(0)) pressedId_ = -1;
  input_ = nullptr;
  layer_ = ScreenLayer::Game;
  // Most passes draw on the game's layer alone: already in order, and stable_sort would still
  // take a buffer and move every call through it.
  auto byLayer = [](const GuiDrawCall& a, const GuiDrawCall& b) { return a.layer < b.layer; };
  if (!std::is_sorted(calls_.begin(), calls_.end(), byLayer)) std::stable_sort(calls_.begin(), calls_.end(), byLayer);
  cover_.clear();
  for (const GuiDrawCall& c : calls_)
    if (c.layer > ScreenLayer::Game) cover_.push_back({c.rect, c.layer});
}

ScreenLayer Gui::TopLayerAt(Vec2 p) const {
  ScreenLayer top = ScreenLayer::Game;
  for (const Cover& c : cover_)
    if (c.layer > top && c.rect.Contains(p)) top = c.layer;
  return top;
}

GuiDrawCall& Gui::Record(GuiDrawCall call) {
  call.layer = layer_;
  return calls_.emplace_back(std::move(call));
}

void Gui::Box(Rect rect, const std::string& text, const GuiStyle& style) {
  Record({GuiDrawCall::Kind::Box, rect, text, style, {}, false, false, false});
}

bool Gui::Button(Rect rect, const std::string& text, const GuiStyle& style) {
  int id = callIndex_++;
  bool clicked = false;
  GuiDrawCall call{GuiDrawCall::Kind::Button, rect, text, style, {}, false, false, false};
  if (input_) {
    Vec2 p = input_->PointerPosition();
    // Covered by a higher layer: neither hovered nor pressed through it.
    call.hovered = rect.Contains(p) && TopLayerAt(p) <= layer_;
    if (input_->RawMouseButtonDown(0) && call.hovered && PressReaches(layer_)) pressedId_ = id;
    call.pressed = pressedId_ == id && input_->RawMouseButton(0);
    if (input_->RawMouseButtonUp(0) && pressedId_ == id) {
      clicked = call.hovered;
      pressedId_ = -1;
    }
  }
  Record(std::move(call));
  return clicked;
}

void Gui::DrawTexture(Rect rect, const Material& material) {
  Record({GuiDrawCall::Kind::Texture, rect, "", {}, material, false, false, false});
}

void Gui::Image(Rect rect, const Material& material, bool disabled) {
  Record({GuiDrawCall::Kind::Image, rect, "", {}, material, false, false, disabled});
}

void Gui::Text(Rect rect, const std::string& text, const GuiStyle& style) {
  Record({GuiDrawCall::Kind::Text, rect, text, style, {}, false, false, false});
}

const GuiDrawCall* Gui::FindButton(const std::string& text) const {
  for (auto& c : calls_)
    if (c.kind == GuiDrawCall::Kind::Button && c.text == text) return &c;
  return nullptr;
}

const GuiDrawCall* Gui::FindText(const std::string& text) const {
  for (auto& c : calls_)
    if ((c.kind == GuiDrawCall::Kind::Box || c.kind == GuiDrawCall::Kind::Button ||
         c.kind == GuiDrawCall::Kind::Text) &&
        c.text == text)
      return &c;
  return nullptr;
}

}  // namespace engine
