// IPlatform: which platform features exist and which platform this is.
#pragma once

#include "Interfaces/Platform/PlatformType.h"

namespace tarsa {

class IPlatformState {
 public:
  virtual ~IPlatformState() = default;
  virtual bool IsAdsAvailable() const = 0;
  virtual bool IsBannerAvailable() const = 0;
  virtual bool IsInterstitialAvailable() const = 0;
  virtual bool IsRewardedAvailable() const = 0;
  virtual bool IsCombineAdsAvailable() const = 0;
  virtual bool IsPaymentsAvailable() const = 0;
  virtual bool IsShareGameAvailable() const = 0;
  virtual bool IsSuggestGamesAvailable() const = 0;
  virtual PlatformType Current() const = 0;
};

class IPlatform : public IPlatformState {};

}  // namespace tarsa
