// The kind of device the game runs on, as the device module reports it.
#pragma once

#include <cstdint>

#include "../../CoreInterfaces/EnumNames.h"

namespace tarsa {

// Device kinds: mobile or computer, by operating system.
enum class DeviceType : std::int32_t {
  Unknown = 0,
  Mobile_Android = 1,
  Mobile_IPhone = 2,
  Mobile_IPad = 3,
  Computer_Windows = 4,
  Computer_Linux = 5,
  Computer_Mac = 6,
};
TARSA_ENUM_NAMES(DeviceType, Unknown, Mobile_Android, Mobile_IPhone, Mobile_IPad, Computer_Windows, Computer_Linux,
                 Computer_Mac)

}  // namespace tarsa
