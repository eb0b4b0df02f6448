// EngineDeviceCursor: the cursor state the game asked for, announced as CursorMasterEvent.
//
// It starts from the engine cursor but never writes it: nothing in the SDK consumes the event,
// and the game drives the engine cursor itself. No log lines (the game sets the cursor often).
#pragma once

#include <memory>

#include "CoreInterfaces/IEventAggregator.h"
#include "Interfaces/Device/IDeviceCursorState.h"

namespace tarsa {

class EngineDeviceCursor final : public IDeviceCursorState {
 public:
  // Reads the running engine's cursor visibility and lock mode.
  explicit EngineDeviceCursor(std::shared_ptr<IEventAggregator> eventAggregator);

  bool CursorVisible() const override { return cursorVisible; }
  void SetCursorVisible(bool visible) override;
  CursorLockMode CursorLock() const override { return cursorLockMode; }
  void SetCursorLock(CursorLockMode mode) override;

 private:
  void Announce();

  bool cursorVisible = true;
  CursorLockMode cursorLockMode = CursorLockMode::None;
  std::shared_ptr<IEventAggregator> eventAggregator;
};

}  // namespace tarsa
