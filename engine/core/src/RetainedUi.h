// The retained UI's share of the frame: the UI components among the scene's components, the
// routing of presses, releases and hover to buttons and pointer triggers, and painting them on
// the game's screen layer. Presses that begin over a higher layer (ScreenLayers.h) are handed to
// that layer here, before any game code runs in the frame.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/Handle.h"

namespace engine {

class Component;
class Engine;
class GameObject;
class UiButton;
class UiElement;
class UiInputDispatcher;
struct Vec2;

class RetainedUi {
 public:
  explicit RetainedUi(Engine& engine) : engine_(engine) {}

  // The engine's component lists call these; only UI elements, canvases and dispatchers are
  // kept, each in the list of its kind, sorted out once here instead of in every frame's passes.
  // `order` is the component's place in creation order.
  void Added(Component* c, std::uint64_t order);
  void Removed(Component* c, std::uint64_t order);
  // Engine::Destroy: a destroyed UI component no longer counts in the elements' lookups.
  void Destroying(Component* c);
  void Compact();

  // Start of the frame: gives presses over higher layers to them, then dispatches the rest.
  void DispatchInput();
  // GUI pass, after the components' own OnGui.
  void Paint();

  // Changes whenever a UI element or a canvas comes, goes or is destroyed, in any engine: the
  // elements' cached lookups are valid while it stays the same (UiElement::Looked).
  static std::uint64_t Generation() { return generation_; }
  // Non-zero, and different for every paint, while Paint runs: no layout field, parent or
  // screen size changes then, so an element's rectangle is worked out once per paint.
  static std::uint64_t PaintUnderWay() { return paintUnderWay_; }

 private:
  // What Paint draws for an element, from its type.
  enum class Kind : std::uint8_t { Plain, Image, Text, Button };
  // Creation order (the components' order numbers, which only grow); a removed entry keeps
  // its number and loses its pointer until Compact, so an entry is found by binary search.
  template <class T>
  struct Entry {
    std::uint64_t order;
    T* component;
    Kind kind = Kind::Plain;
  };
  template <class T>
  static void Null(std::vector<Entry<T>>& list, std::uint64_t order);

  void HandOverCapturedPresses();
  GameObject* HandlerAt(Vec2 p) const;

  static inline std::uint64_t generation_ = 1;
  static inline std::uint64_t paints_ = 0;
  static inline std::uint64_t paintUnderWay_ = 0;
  Engine& engine_;
  std::vector<Entry<UiElement>> elements_;
  std::vector<Entry<UiButton>> buttons_;
  std::vector<Entry<UiInputDispatcher>> dispatchers_;
  std::unordered_map<int, Handle> pressed_;  // per pointer (-1 mouse, else finger id)
};

}  // namespace engine
