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

#include "EventHandler.h"

namespace tarsa {

// A running sequence, for StopSequence.
using SequenceHandle = engine::SequenceHandle;

// Engine callbacks and sequences for SDK modules.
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
  // Called once, on the first frame.
  virtual void AddFirstFrame(EventHandler<> handler) = 0;
  // Takes a first-frame handler out.
  virtual void RemoveFirstFrame(const EventHandler<>& handler) = 0;
  // Called in every GUI pass, on the SDK's overlay layer.
  virtual void AddGuiPass(EventHandler<> handler) = 0;
  // Takes a GUI-pass handler out.
  virtual void RemoveGuiPass(const EventHandler<>& handler) = 0;
  // Called every frame after all per-frame work.
  virtual void AddLateFrame(EventHandler<> handler) = 0;
  // Takes a late-frame handler out.
  virtual void RemoveLateFrame(const EventHandler<>& handler) = 0;
  // Called when the application gains (true) or loses (false) focus.
  virtual void AddFocusChanged(EventHandler<bool> handler) = 0;
  // Takes a focus handler out.
  virtual void RemoveFocusChanged(const EventHandler<bool>& handler) = 0;
  // Called when the system suspends (true) or resumes (false) the application.
  virtual void AddPauseChanged(EventHandler<bool> handler) = 0;
  // Takes a suspend handler out.
  virtual void RemovePauseChanged(const EventHandler<bool>& handler) = 0;
  // Called once when the dispatcher's object is destroyed (shutdown).
  virtual void AddDestroyed(EventHandler<> handler) = 0;
  // Takes a shutdown handler out.
  virtual void RemoveDestroyed(const EventHandler<>& handler) = 0;
};

}  // namespace tarsa
