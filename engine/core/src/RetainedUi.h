// The retained UI's share of the frame: the UI components among the scene's components, the
// routing of presses, releases and hover to buttons and pointer triggers, and painting them on
// the game's screen layer. Presses that begin over a higher layer (ScreenLayers.h) are handed to
// that layer here, before any game code runs in the frame.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/Handle.h"

namespace engine {

class Component;
class Engine;
class GameObject;
class UiInputDispatcher;
struct Vec2;

class RetainedUi {
 public:
  explicit RetainedUi(Engine& engine) : engine_(engine) {}

  // The engine's component lists call these; only UI elements and dispatchers are kept.
  void Added(Component* c);
  void Removed(Component* c);
  void Compact();

  // Start of the frame: gives presses over higher layers to them, then dispatches the rest.
  void DispatchInput();
  // GUI pass, after the components' own OnGui.
  void Paint();

 private:
  void HandOverCapturedPresses();
  GameObject* HandlerAt(Vec2 p) const;

  Engine& engine_;
  std::vector<Component*> components_;       // creation order; null once removed
  std::unordered_map<int, Handle> pressed_;  // per pointer (-1 mouse, else finger id)
};

}  // namespace engine
