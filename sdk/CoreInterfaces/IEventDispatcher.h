// IEventDispatcher: the engine's callbacks and sequences for SDK modules, which are plain
// objects and not scene components.
//
// [SECTION] Sequences run on the dispatcher's hidden component; they stop when stopped or
//           when that component is destroyed (at shutdown).
// [SECTION] Handler lists: FirstFrame (once), GuiPass (every GUI pass), LateFrame (every frame,
//           after all per-frame work), FocusChanged(hasFocus), PauseChanged(suspended),
//           Destroyed (once, at shutdown). A handler added or removed while its list is being
//           raised takes effect from the next raise.
#pragma once

#include <engine/Sequence.h>

#include <functional>

#include "CoreInterfaces/EventHandler.h"

namespace tarsa {

using SequenceHandle = engine::SequenceHandle;

class IEventDispatcher {
 public:
  virtual ~IEventDispatcher() = default;

  // [SECTION] Sequences
  // Runs the routine's first step at once, inside the call, up to its first wait.
  virtual SequenceHandle StartSequence(engine::Routine routine) = 0;
  // Waits `delaySeconds` of real time (unaffected by the time scale), then calls `action` once.
  // An absent action fails with MissingObjectError when the delay is over.
  virtual SequenceHandle StartWithDelay(std::function<void()> action, float delaySeconds) = 0;
  // Stops a running sequence; a handle to an ended one is harmless.
  virtual void StopSequence(SequenceHandle handle) = 0;

  // [SECTION] Handler lists (removal takes out the last equal entry; absent: nothing happens)
  virtual void AddFirstFrame(EventHandler<> handler) = 0;
  virtual void RemoveFirstFrame(const EventHandler<>& handler) = 0;
  virtual void AddGuiPass(EventHandler<> handler) = 0;
  virtual void RemoveGuiPass(const EventHandler<>& handler) = 0;
  virtual void AddLateFrame(EventHandler<> handler) = 0;
  virtual void RemoveLateFrame(const EventHandler<>& handler) = 0;
  virtual void AddFocusChanged(EventHandler<bool> handler) = 0;
  virtual void RemoveFocusChanged(const EventHandler<bool>& handler) = 0;
  virtual void AddPauseChanged(EventHandler<bool> handler) = 0;
  virtual void RemovePauseChanged(const EventHandler<bool>& handler) = 0;
  virtual void AddDestroyed(EventHandler<> handler) = 0;
  virtual void RemoveDestroyed(const EventHandler<>& handler) = 0;
};

}  // namespace tarsa
