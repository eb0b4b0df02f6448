// The target platform a build runs on; selects the platform mapping.
#pragma once

#include <cstdint>

#include "../../CoreInterfaces/EnumNames.h"

namespace tarsa {

// The platforms the SDK knows, family and name ("Android_Generic", "Web_YandexGames").
enum class PlatformType : std::int32_t {
  Unknown = 0,
  Web_Generic = 1,
  Web_GameDistribution = 2,
  Web_GameMonetize = 3,
  Web_CrazyGames = 4,
  Web_Kongregate = 5,
  Web_WGPlayground = 6,
  Web_GamePix = 7,
  Web_Poki = 8,
  Web_YandexGames = 9,
  Web_SmartMarket = 10,
  Web_VKontakte = 11,
  Web_VK_Play = 12,
  Web_Odnoklassniki = 13,
  Web_Beeline = 14,
  Web_TarsaGames = 15,
  Web_PlayDeck = 16,
  Web_Y8 = 17,
  Web_Coolmath = 18,
  Web_WeChat = 19,
  Android_Generic = 20,
  IOS_Generic = 21,
};
TARSA_ENUM_NAMES(PlatformType, Unknown, Web_Generic, Web_GameDistribution, Web_GameMonetize, Web_CrazyGames,
                 Web_Kongregate, Web_WGPlayground, Web_GamePix, Web_Poki, Web_YandexGames, Web_SmartMarket,
                 Web_VKontakte, Web_VK_Play, Web_Odnoklassniki, Web_Beeline, Web_TarsaGames, Web_PlayDeck, Web_Y8,
                 Web_Coolmath, Web_WeChat, Android_Generic, IOS_Generic)

}  // namespace tarsa
