// The languages the SDK's overlay and language module know.
#pragma once

#include <cstdint>

#include "../../CoreInterfaces/EnumNames.h"

namespace tarsa {

// The languages the SDK's texts come in.
enum class LanguageType : std::int32_t {
  English = 0,
  Russian = 1,
  Japanese = 2,
  Chinese = 3,
  Turkish = 4,
  Hindi = 5,
  Korean = 6,
  Portuguese = 7,
  Indonesian = 8,
  German = 9,
  Spanish = 10,
  Italian = 11,
  Ukrainian = 12,
  Polish = 13,
  French = 14,
};
TARSA_ENUM_NAMES(LanguageType, English, Russian, Japanese, Chinese, Turkish, Hindi, Korean, Portuguese, Indonesian,
                 German, Spanish, Italian, Ukrainian, Polish, French)

}  // namespace tarsa
