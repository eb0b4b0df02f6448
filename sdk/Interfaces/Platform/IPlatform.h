// IPlatform: which platform features exist and which platform this is.
#pragma once

#include "PlatformType.h"

namespace tarsa {

// The platform's features. The stand-by provider of this SDK answers false to each, and Unknown
// for the platform.
class IPlatformState {
 public:
  virtual ~IPlatformState() = default;
  // The platform shows advertisements at all.
  virtual bool IsAdsAvailable() const = 0;
  // It shows banners.
  virtual bool IsBannerAvailable() const = 0;
  // It shows interstitials.
  virtual bool IsInterstitialAvailable() const = 0;
  // It shows rewarded advertisements.
  virtual bool IsRewardedAvailable() const = 0;
  // It allows a banner and a full-screen advertisement at the same time.
  virtual bool IsCombineAdsAvailable() const = 0;
  // It sells in-app purchases.
  virtual bool IsPaymentsAvailable() const = 0;
  // It can share the game (ISocials::ShareThisGame).
  virtual bool IsShareGameAvailable() const = 0;
  // It can suggest other games (ISocials::SuggestGames).
  virtual bool IsSuggestGamesAvailable() const = 0;
  // The platform the game runs on.
  virtual PlatformType Current() const = 0;
};

// The platform module.
class IPlatform : public IPlatformState {};

}  // namespace tarsa
