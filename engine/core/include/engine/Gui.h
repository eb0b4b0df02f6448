// The immediate-mode GUI: boxes, buttons and textures drawn in screen pixels (origin top left)
// during the GUI pass (Component::OnGui). Every call is recorded as a draw call for the frame;
// a backend paints the list, and tests read it and click buttons by their rectangle.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/EnumNames.h"
#include "engine/Math.h"

namespace engine {

class Input;

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

template <>
struct EnumNames<TextAnchor> {
  static constexpr std::pair<TextAnchor, const char*> values[] = {
      {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
      {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
      {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
      {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
      {TextAnchor::LowerRight, "LowerRight"}};
};

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
  friend bool operator==(const Padding&, const Padding&) = default;
};

struct GuiStyle {
  std::string font;     // font name known to the backend ("" = the base font)
  float fontSize = 14;  // pixels
  Padding padding;
  Color textColor{1, 1, 1, 1};
  Color background{0, 0, 0, 0};   // fill behind the content; alpha 0 draws none
  std::string backgroundTexture;  // optional texture name stretched over the rectangle
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wordWrap = true;
  friend bool operator==(const GuiStyle&, const GuiStyle&) = default;
};

// A texture drawn with named float properties (e.g. "_RotationAngle" in degrees rotates it).
struct Material {
  std::string texture;  // texture name; "builtin:circle", "builtin:white" are generated
  Color color{1, 1, 1, 1};
  std::map<std::string, float> floats;
  void SetFloat(const std::string& name, float v) { floats[name] = v; }
  float GetFloat(const std::string& name, float fallback = 0) const {
    auto it = floats.find(name);
    return it == floats.end() ? fallback : it->second;
  }
};

struct GuiDrawCall {
  enum class Kind { Box, Button, Texture, Image, Text };
  Kind kind = Kind::Box;
  Rect rect;
  std::string text;
  GuiStyle style;
  Material material;      // Texture and Image
  bool hovered = false;   // Button: pointer over it
  bool pressed = false;   // Button: held down on it
  bool disabled = false;  // Image of a button that is not interactable
};

class Gui {
 public:
  // [SECTION] Drawing (inside the GUI pass)
  void Box(Rect rect, const std::string& text, const GuiStyle& style);
  // True on the frame the pointer is released over the button it was pressed on.
  bool Button(Rect rect, const std::string& text, const GuiStyle& style);
  void DrawTexture(Rect rect, const Material& material);
  // Retained UI draws through these (images and texts of the UI components).
  void Image(Rect rect, const Material& material, bool disabled = false);
  void Text(Rect rect, const std::string& text, const GuiStyle& style);

  // [SECTION] The frame's record
  const std::vector<GuiDrawCall>& DrawCalls() const { return calls_; }
  // The first Button call of the last GUI pass whose text is `text`, or nullptr.
  const GuiDrawCall* FindButton(const std::string& text) const;
  const GuiDrawCall* FindText(const std::string& text) const;  // Box, Button or Text calls

  // [SECTION] Engine side
  void BeginPass(const Input& input);
  void EndPass();
  // The pointer is over an immediate-mode control: retained UI should not take the press.
  bool PointerCaptured() const { return capturedThisFrame_; }

 private:
  std::vector<GuiDrawCall> calls_;
  const Input* input_ = nullptr;
  int pressedId_ = -1;  // index of the button under the press, by call order
  int callIndex_ = 0;
  Vec2 pressPoint_;
  bool capturedThisFrame_ = false;
};

}  // namespace engine
