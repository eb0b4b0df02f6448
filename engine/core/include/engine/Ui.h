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

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Data.h"
#include "engine/Gui.h"
#include "engine/Math.h"

namespace engine {

class UiButton;

// The root of a retained UI: its rectangle is the whole screen, scaled from a reference resolution.
class Canvas : public Component {
 public:
  // The screen size the UI was laid out for, in reference pixels.
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;  // 0 scales with width, 1 with height, between: geometric mix
  // Screen pixels per reference pixel for the current screen size.
  float ScaleFactor() const;

 private:
  // The last factor and what it was worked out from: every element's rectangle asks for it.
  mutable int scaledWidth_ = -1, scaledHeight_ = -1;
  mutable Vec2 scaledReference_;
  mutable float scaledMatch_ = 0, scale_ = 1;
};

// A rectangle of the retained UI, anchored in its parent's rectangle.
class UiElement : public Component {
 public:
  // Top-left anchor, as fractions of the parent (0,0 top left).
  Vec2 anchorMin{0, 0};
  // Bottom-right anchor, as fractions of the parent (1,1 bottom right).
  Vec2 anchorMax{1, 1};
  // Added to the top-left anchor point (left, top), in reference pixels.
  Vec2 offsetMin{0, 0};
  // Added to the bottom-right anchor point (right, bottom), in reference pixels.
  Vec2 offsetMax{0, 0};
  bool raycastTarget = true;  // takes pointer presses
  // The rectangle on screen now, in screen pixels.
  Rect ScreenRect() const;
  // The canvas above this element, or null.
  Canvas* FindCanvas() const;

 private:
  friend class RetainedUi;
  // What the layout finds by walking the object's components and its parents: the element that
  // carries the object's layout, the nearest parent's element, the canvas, the object's button
  // and the object that takes presses on it. Found again only once a UI component came, went or
  // was destroyed, or a parent changed; the rectangles themselves are worked out every time.
  struct Lookups {
    std::uint64_t generation = 0;
    std::vector<const GameObject*> parents;  // the chain the lookups were made on
    const UiElement* layout = nullptr;
    const UiElement* parentElement = nullptr;
    Canvas* canvas = nullptr;
    UiButton* button = nullptr;
    GameObject* handler = nullptr;  // the nearest object, itself first, with a button or a pointer trigger
  };
  const Lookups& Looked() const;
  mutable Lookups lookups_;
  // The rectangle as worked out in the paint under way (RetainedUi::Paint, where nothing moves),
  // so that the texts' fitting and the children's layout do not work it out again.
  mutable std::uint64_t paintedIn_ = 0;
  mutable Rect paintedRect_;
};

// An image, or a plain rectangle of its colour.
class UiImage : public UiElement {
 public:
  std::string sprite;  // texture name; "" is a plain rectangle of `color`
  // Tints the sprite (or fills the rectangle).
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

// A text, shrunk to fit its rectangle when it would not.
class UiText : public UiElement {
 public:
  // The text shown.
  std::string text;
  float fontSize = 40;  // reference pixels
  // The text's colour.
  Color color{1, 1, 1, 1};
  // Where the text sits in the rectangle.
  TextAnchor alignment = TextAnchor::MiddleCenter;
  // Font name known to the backend ("" for the base font).
  std::string font;
  bool bestFit = true;     // shrink below fontSize when the text does not fit the rectangle
  float minFontSize = 16;  // reference pixels; best fit goes no smaller
  UiText() { raycastTarget = false; }
  // The size the text is drawn at, in screen pixels: fontSize on the canvas' scale, fitted.
  float DrawnFontSize() const;

 private:
  FittedFontSize fitted_;
};

// Where a press of the pointer or a finger happened.
struct PointerEventData {
  // Screen pixels.
  Vec2 position;
  int pointerId = -1;  // -1 mouse, else a finger id
};

// A button: calls its scene bindings and listeners when clicked, while interactable.
class UiButton : public UiElement {
 public:
  // A button that is not interactable ignores clicks and is drawn in disabledColor.
  bool interactable = true;
  // Tint when idle.
  Color normalColor{1, 1, 1, 1};
  // Tint while the pointer is over it.
  Color highlightedColor{0.92f, 0.92f, 0.92f, 1};
  // Tint while it is held down.
  Color pressedColor{0.75f, 0.75f, 0.75f, 1};
  // Tint when not interactable.
  Color disabledColor{0.6f, 0.6f, 0.6f, 0.55f};
  std::string label;             // drawn on the button when no child text does it
  float labelFontSize = 40;      // reference pixels
  float labelMinFontSize = 16;   // reference pixels; the label shrinks to fit down to this
  std::vector<Binding> onClick;  // from scene data
  // Code listeners, called after the scene bindings.
  std::vector<std::function<void()>> listeners;

  // Adds a click listener (called on the main thread).
  void AddListener(std::function<void()> f) { listeners.push_back(std::move(f)); }
  void Click();  // what the dispatcher calls: scene bindings, then listeners
  // The tint for the current state.
  Color CurrentColor() const;
  // The size the label is drawn at, in screen pixels: labelFontSize on the canvas' scale, fitted.
  float LabelFontSize() const;

  // The pointer is over it (set by the input dispatcher).
  bool hovered = false;
  // It is held down (set by the input dispatcher).
  bool pressed = false;

 private:
  FittedFontSize fitted_;
};

// Which pointer event a trigger entry answers.
enum class PointerTriggerType { PointerDown, PointerUp };

// Calls its entries when a press begins or ends over its rectangle.
class UiPointerTrigger : public UiElement {
 public:
  // One handler.
  struct Entry {
    // The event it answers.
    PointerTriggerType type;
    // Code handler, or empty.
    std::function<void(const PointerEventData&)> callback;
    std::vector<Binding> bindings;  // from scene data; called with no argument
  };
  // The handlers, in order.
  std::vector<Entry> entries;
  // Adds a code handler for `type`.
  void Add(PointerTriggerType type, std::function<void(const PointerEventData&)> callback) {
    entries.push_back({type, std::move(callback), {}});
  }
  // Calls every entry of `type` (the input dispatcher does).
  void Fire(PointerTriggerType type, const PointerEventData& data);
};

// Routes pointer and key input to the retained UI; with none enabled the UI does not respond.
class UiInputDispatcher : public Component {
 public:
  int clicksDispatched = 0;  // for tests and diagnostics
};

}  // namespace engine
