// Optional integrations a build can be made with. The development tools switch them; no code
// reads them at run time, but the names are part of the vocabulary.
#pragma once

#include <cstdint>

#include "CoreInterfaces/EnumNames.h"

namespace tarsa {

enum class AdsConstraint : std::int32_t {
  TarsaSDK_AdMob = 0,
  TarsaSDK_Appodeal = 1,
  TarsaSDK_CAS = 2,
  TarsaSDK_IronSource = 3,
};
TARSA_ENUM_NAMES(AdsConstraint, TarsaSDK_AdMob, TarsaSDK_Appodeal, TarsaSDK_CAS, TarsaSDK_IronSource)

enum class AnalyticsConstraint : std::int32_t {
  TarsaSDK_Firebase = 0,
  TarsaSDK_GameAnalytics = 1,
  TarsaSDK_Adjust = 2
};
TARSA_ENUM_NAMES(AnalyticsConstraint, TarsaSDK_Firebase, TarsaSDK_GameAnalytics, TarsaSDK_Adjust)

enum class PaymentsConstraint : std::int32_t { TarsaSDK_RuStore = 0, TarsaSDK_XSolla = 1, TarsaSDK_YooMoney = 2 };
TARSA_ENUM_NAMES(PaymentsConstraint, TarsaSDK_RuStore, TarsaSDK_XSolla, TarsaSDK_YooMoney)

}  // namespace tarsa
