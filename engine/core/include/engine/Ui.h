// Retained UI: a canvas scaled from a reference resolution, anchored rectangles, images, texts,
// buttons and pointer triggers, and the input dispatcher that routes pointer input to them.
// Disable every UiInputDispatcher and the UI stops responding (the SDK's pause does this).
//
// Layout: a UiElement's rectangle is taken from its parent's (the canvas: the whole screen).
// anchorMin/anchorMax are fractions of the parent (0,0 top left .. 1,1 bottom right);
// offsetMin (left, top) and offsetMax (right, bottom) are added to the anchored corners, in
// reference pixels, multiplied by the canvas scale. The first UI element of an object carries
// its layout: a button beside an image takes the image's rectangle.
//
// Texts shrink to fit: a UiText (and a button's label) is drawn at its font size on the canvas'
// scale, or smaller, down to its minimum, when the text would not fit its rectangle at that size.
// The widths come from the desktop's fonts (engine/TextMetrics.h), headless too.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Gui.h"
#include "engine/Math.h"
#include "engine/Registry.h"

namespace engine {

class Canvas : public Component {
 public:
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;  // 0 scales with width, 1 with height, between: geometric mix
  float ScaleFactor() const;
};

class UiElement : public Component {
 public:
  Vec2 anchorMin{0, 0};
  Vec2 anchorMax{1, 1};
  Vec2 offsetMin{0, 0};
  Vec2 offsetMax{0, 0};
  bool raycastTarget = true;  // takes pointer presses
  Rect ScreenRect() const;
  Canvas* FindCanvas() const;
};

class UiImage : public UiElement {
 public:
  std::string sprite;  // texture name; "" is a plain rectangle of `color`
  Color color{1, 1, 1, 1};
  float rotation = 0;  // degrees
};

// The size a text is drawn at in a rectangle, remembered while text, sizes and room stay the same.
class FittedFontSize {
 public:
  // `size` and `minSize` in screen pixels; the text wraps inside `rect`, clear of its sides.
  float Get(const std::string& text, const std::string& font, float size, float minSize, Rect rect) const;

 private:
  mutable std::string text_, font_;
  mutable float size_ = -1, minSize_ = -1, result_ = 0;
  mutable Vec2 room_;
};

class UiText : public UiElement {
 public:
  std::string text;
  float fontSize = 40;  // reference pixels
  Color color{1, 1, 1, 1};
  TextAnchor alignment = TextAnchor::MiddleCenter;
  std::string font;
  bool bestFit = true;     // shrink below fontSize when the text does not fit the rectangle
  float minFontSize = 16;  // reference pixels; best fit goes no smaller
  UiText() { raycastTarget = false; }
  // The size the text is drawn at, in screen pixels: fontSize on the canvas' scale, fitted.
  float DrawnFontSize() const;

 private:
  FittedFontSize fitted_;
};

struct PointerEventData {
  Vec2 position;
  int pointerId = -1;  // -1 mouse, else a finger id
};

class UiButton : public UiElement {
 public:
  bool interactable = true;
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.92f, 0.92f, 0.92f, 1};
  Color pressedColor{0.75f, 0.75f, 0.75f, 1};
  Color disabledColor{0.6f, 0.6f, 0.6f, 0.55f};
  std::string label;             // drawn on the button when no child text does it
  float labelFontSize = 40;      // reference pixels
  float labelMinFontSize = 16;   // reference pixels; the label shrinks to fit down to this
  std::vector<Binding> onClick;  // from scene data
  std::vector<std::function<void()>> listeners;

  void AddListener(std::function<void()> f) { listeners.push_back(std::move(f)); }
  void Click();  // what the dispatcher calls: scene bindings, then listeners
  Color CurrentColor() const;
  // The size the label is drawn at, in screen pixels: labelFontSize on the canvas' scale, fitted.
  float LabelFontSize() const;

  bool hovered = false;
  bool pressed = false;

 private:
  FittedFontSize fitted_;
};

enum class PointerTriggerType { PointerDown, PointerUp };

class UiPointerTrigger : public UiElement {
 public:
  struct Entry {
    PointerTriggerType type;
    std::function<void(const PointerEventData&)> callback;
    std::vector<Binding> bindings;  // from scene data; called with no argument
  };
  std::vector<Entry> entries;
  void Add(PointerTriggerType type, std::function<void(const PointerEventData&)> callback) {
    entries.push_back({type, std::move(callback), {}});
  }
  void Fire(PointerTriggerType type, const PointerEventData& data);
};

class UiInputDispatcher : public Component {
 public:
  int clicksDispatched = 0;  // for tests and diagnostics
};

}  // namespace engine
