#include "engine/Gui.h"

#include "engine/Input.h"

namespace engine {

void Gui::BeginPass(const Input& input) {
  calls_.clear();
  input_ = &input;
  callIndex_ = 0;
  capturedThisFrame_ = false;
}

void Gui::EndPass() {
  // A press that started on no button (or whose button vanished) is forgotten on release.
  if (input_ && input_->GetMouseButtonUp(0)) pressedId_ = -1;
  input_ = nullptr;
}

void Gui::Box(Rect rect, const std::string& text, const GuiStyle& style) {
  calls_.push_back({GuiDrawCall::Kind::Box, rect, text, style, {}, false, false, false});
}

bool Gui::Button(Rect rect, const std::string& text, const GuiStyle& style) {
  int id = callIndex_++;
  bool clicked = false;
  GuiDrawCall call{GuiDrawCall::Kind::Button, rect, text, style, {}, false, false, false};
  if (input_) {
    Vec2 p = input_->PointerPosition();
    call.hovered = rect.Contains(p);
    if (input_->GetMouseButtonDown(0) && call.hovered) {
      pressedId_ = id;
      pressPoint_ = p;
      capturedThisFrame_ = true;
    }
    call.pressed = pressedId_ == id && input_->GetMouseButton(0);
    if (input_->GetMouseButtonUp(0) && pressedId_ == id) {
      clicked = call.hovered;
      pressedId_ = -1;
    }
  }
  calls_.push_back(std::move(call));
  return clicked;
}

void Gui::DrawTexture(Rect rect, const Material& material) {
  calls_.push_back({GuiDrawCall::Kind::Texture, rect, "", {}, material, false, false, false});
}

void Gui::Image(Rect rect, const Material& material, bool disabled) {
  calls_.push_back({GuiDrawCall::Kind::Image, rect, "", {}, material, false, false, disabled});
}

void Gui::Text(Rect rect, const std::string& text, const GuiStyle& style) {
  calls_.push_back({GuiDrawCall::Kind::Text, rect, text, style, {}, false, false, false});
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
