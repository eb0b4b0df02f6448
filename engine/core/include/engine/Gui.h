// The immediate-mode GUI: boxes, buttons and textures drawn in screen pixels (origin top left)
// during the GUI pass (Component::OnGui). Every call is recorded as a draw call for the frame;
// a backend paints the list, and tests read it and click buttons by their rectangle.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/EnumNames.h"
#include "engine/Math.h"
#include "engine/ScreenLayers.h"

namespace engine {

class Input;

// Where text sits in its rectangle.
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

// Value names of TextAnchor, as scene files and settings spell them.
template <>
struct EnumNames<TextAnchor> {
  // Every value with its name.
  static constexpr std::pair<TextAnchor, const char*> values[] = {
      {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
      {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
      {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
      {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
      {TextAnchor::LowerRight, "LowerRight"}};
};

// Space kept free inside a rectangle's edges.
struct Padding {
  float left = 0;    // pixels
  float right = 0;   // pixels
  float top = 0;     // pixels
  float bottom = 0;  // pixels
  // Equal when all four sides are.
  friend bool operator==(const Padding&, const Padding&) = default;
};

// How a box, button or text is drawn.
struct GuiStyle {
  std::string font;     // font name known to the backend ("" = the base font)
  float fontSize = 14;  // pixels
  // Inner margins around the text.
  Padding padding;
  // The text's colour.
  Color textColor{1, 1, 1, 1};
  Color background{0, 0, 0, 0};   // fill behind the content; alpha 0 draws none
  std::string backgroundTexture;  // optional texture name stretched over the rectangle
  // Where the text sits inside the padded rectangle.
  TextAnchor alignment = TextAnchor::MiddleCenter;
  // Break lines at blanks to fit the width.
  bool wordWrap = true;
  // Equal when every field is.
  friend bool operator==(const GuiStyle&, const GuiStyle&) = default;
};

// A texture drawn with named float properties (e.g. "_RotationAngle" in degrees rotates it).
struct Material {
  std::string texture;  // texture name; "builtin:circle", "builtin:white" are generated
  // Multiplies the texture's colours.
  Color color{1, 1, 1, 1};
  // Named float properties, read by the painter.
  std::map<std::string, float> floats;
  // Sets a named float property.
  void SetFloat(const std::string& name, float v) { floats[name] = v; }
  // A named float property, or `fallback`.
  float GetFloat(const std::string& name, float fallback = 0) const {
    auto it = floats.find(name);
    return it == floats.end() ? fallback : it->second;
  }
};

// One recorded call of the GUI pass: what the backend paints and tests read.
struct GuiDrawCall {
  // Which drawing call made it.
  enum class Kind { Box, Button, Texture, Image, Text };
  // The call.
  Kind kind = Kind::Box;
  // Screen pixels.
  Rect rect;
  // The text drawn (Box, Button, Text).
  std::string text;
  // The style drawn with (Box, Button, Text).
  GuiStyle style;
  Material material;      // Texture and Image
  bool hovered = false;   // Button: pointer over it
  bool pressed = false;   // Button: held down on it
  bool disabled = false;  // Image of a button that is not interactable
  // The layer the call was made on.
  ScreenLayer layer = ScreenLayer::Game;
};

// The immediate-mode GUI of the engine; call it only inside a GUI pass (Component::OnGui), on the main thread.
class Gui {
 public:
  // [SECTION] Drawing (inside the GUI pass)
  // A filled rectangle with a text.
  void Box(Rect rect, const std::string& text, const GuiStyle& style);
  // True on the frame the pointer is released over the button it was pressed on.
  bool Button(Rect rect, const std::string& text, const GuiStyle& style);
  // A texture stretched over `rect`, through a material.
  void DrawTexture(Rect rect, const Material& material);
  // Retained UI draws through these (images and texts of the UI components).
  void Image(Rect rect, const Material& material, bool disabled = false);
  // A text without a box.
  void Text(Rect rect, const std::string& text, const GuiStyle& style);

  // [SECTION] Layers: later calls go to this layer (the engine sets it for each component's
  // GUI pass; a component may draw parts of itself higher with a GuiLayerScope).
  void SetLayer(ScreenLayer layer) { layer_ = layer; }
  // The layer later calls go to.
  ScreenLayer Layer() const { return layer_; }
  // The highest layer that drew over `p` in the last finished pass (Game where none did).
  ScreenLayer TopLayerAt(Vec2 p) const;

  // [SECTION] The frame's record, in painting order once the pass has ended (by layer, then by
  // call order)
  const std::vector<GuiDrawCall>& DrawCalls() const { return calls_; }
  // The first Button call of the last GUI pass whose text is `text`, or nullptr.
  const GuiDrawCall* FindButton(const std::string& text) const;
  const GuiDrawCall* FindText(const std::string& text) const;  // Box, Button or Text calls

  // [SECTION] Engine side
  // Starts a GUI pass with this frame's input (the engine calls it).
  void BeginPass(const Input& input);
  // Ends the pass and puts the calls in painting order (the engine calls it).
  void EndPass();

 private:
  struct Cover {
    Rect rect;
    ScreenLayer layer;
  };
  GuiDrawCall& Record(GuiDrawCall call);
  // A press at this call's layer: none began this pass, or it began over this layer or lower.
  bool PressReaches(ScreenLayer layer) const { return layer >= pressLayer_; }

  std::vector<GuiDrawCall> calls_;
  std::vector<Cover> cover_;  // what the layers above the game drew in the last pass
  const Input* input_ = nullptr;
  ScreenLayer layer_ = ScreenLayer::Game;
  ScreenLayer pressLayer_ = ScreenLayer::Game;  // owner of the current mouse press
  int pressedId_ = -1;                          // index of the button under the press, by call order
  int callIndex_ = 0;
};

// Draws the calls made in its lifetime on `layer`, then gives the previous layer back.
class GuiLayerScope {
 public:
  // Switches `gui` to `layer` until the scope ends.
  GuiLayerScope(Gui& gui, ScreenLayer layer) : gui_(gui), previous_(gui.Layer()) { gui.SetLayer(layer); }
  ~GuiLayerScope() { gui_.SetLayer(previous_); }
  GuiLayerScope(const GuiLayerScope&) = delete;
  GuiLayerScope& operator=(const GuiLayerScope&) = delete;

 private:
  Gui& gui_;
  ScreenLayer previous_;
};

}  // namespace engine
