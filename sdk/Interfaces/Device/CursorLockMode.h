// How the cursor is held: free, locked to the window centre, or confined to the window.
// The numbers are those CursorMasterEvent carries.
#pragma once

#include <cstdint>

#include "../../CoreInterfaces/EnumNames.h"

namespace tarsa {

// How the cursor is held: free, locked to the window's centre, or kept inside the window.
enum class CursorLockMode : std::int32_t { None = 0, Locked = 1, Confined = 2 };
TARSA_ENUM_NAMES(CursorLockMode, None, Locked, Confined)

}  // namespace tarsa
