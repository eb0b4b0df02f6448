// DecoyPlatform: a platform with no features, of type Unknown. Nothing changes it, so platform
// rules for specific web portals never apply where it is the platform module.
#pragma once

#include "Interfaces/Platform/IPlatform.h"

namespace tarsa {

class DecoyPlatform final : public IPlatform {
 public:
  DecoyPlatform() = default;

  bool IsAdsAvailable() const override { return false; }
  bool IsBannerAvailable() const override { return false; }
  bool IsInterstitialAvailable() const override { return false; }
  bool IsRewardedAvailable() const override { return false; }
  bool IsCombineAdsAvailable() const override { return false; }
  bool IsPaymentsAvailable() const override { return false; }
  bool IsShareGameAvailable() const override { return false; }
  bool IsSuggestGamesAvailable() const override { return false; }
  PlatformType Current() const override { return PlatformType::Unknown; }
};

}  // namespace tarsa
