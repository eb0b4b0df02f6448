/*
 * Copies the engine cursor's visibility and lock mode at construction; after that only the two
 * setters change the copy. Each setter stores its value and calls Announce, which sends both
 * fields together.
 */
#include "Modules/Engine/EngineDeviceCursor.h"

#include <engine/Engine.h>

#include "CoreInterfaces/Errors.h"
#include "Modules/Core/MasterEvents.h"

namespace tarsa {
namespace {

// Maps by name, not by number, so the two enums need not share values. A value outside the three
// cases gives None.
CursorLockMode FromEngine(engine::CursorLockMode mode) {
  switch (mode) {
    case engine::CursorLockMode::Locked:
      return CursorLockMode::Locked;
    case engine::CursorLockMode::Confined:
      return CursorLockMode::Confined;
    case engine::CursorLockMode::None:
      break;
  }
  return CursorLockMode::None;
}

}  // namespace

EngineDeviceCursor::EngineDeviceCursor(std::shared_ptr<IEventAggregator> bus) : eventAggregator(std::move(bus)) {
  if (!eventAggregator) throw MissingObjectError("EngineDeviceCursor needs an event bus.");
  const engine::Cursor& cursor = engine::Engine::Current().Cursor();
  cursorVisible = cursor.visible;
  cursorLockMode = FromEngine(cursor.lockState);
}

void EngineDeviceCursor::SetCursorVisible(bool visible) {
  cursorVisible = visible;
  Announce();
}

void EngineDeviceCursor::SetCursorLock(CursorLockMode mode) {
  cursorLockMode = mode;
  Announce();
}

void EngineDeviceCursor::Announce() {
  // The lock mode travels as a plain 32-bit number, so renumbering CursorLockMode would change
  // what receivers read.
  eventAggregator->Publish(CursorMasterEvent(cursorVisible, static_cast<std::int32_t>(cursorLockMode)));
}

}  // namespace tarsa
