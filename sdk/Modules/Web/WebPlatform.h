// WebPlatform: the platform module of the web portals whose page hosts the game
// (Web_TarsaGames, Web_VKontakte). Current is that platform, so the game's platform rules for
// it apply; the page shows advertisements of every kind and offers sharing the game.
#pragma once

#include "Interfaces/Platform/IPlatform.h"

namespace tarsa {

class WebPlatform final : public IPlatform {
 public:
  explicit WebPlatform(PlatformType platform) : platform_(platform) {}

  bool IsAdsAvailable() const override { return true; }
  bool IsBannerAvailable() const override { return true; }
  bool IsInterstitialAvailable() const override { return true; }
  bool IsRewardedAvailable() const override { return true; }
  bool IsCombineAdsAvailable() const override { return false; }
  bool IsPaymentsAvailable() const override { return false; }
  bool IsShareGameAvailable() const override { return true; }
  bool IsSuggestGamesAvailable() const override { return false; }
  PlatformType Current() const override { return platform_; }

 private:
  PlatformType platform_;
};

}  // namespace tarsa
