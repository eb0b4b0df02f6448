// DecoySocials: the stand-by socials provider. Scores live in the preferences module's default
// container (one integer per tag, written whenever it changes); everything else only logs.
#pragma once

#include "Modules/Common/SocialsWrapper.h"

namespace tarsa {

class DecoySocials final : public SocialsWrapper {
 public:
  DecoySocials(const std::shared_ptr<IEventAggregator>& eventAggregator, std::shared_ptr<IPrefs> prefs)
      : SocialsWrapper(eventAggregator, std::move(prefs)) {}
  // Builds and starts (subscribes) the provider.
  static std::shared_ptr<DecoySocials> Create(const std::shared_ptr<IEventAggregator>& eventAggregator,
                                              std::shared_ptr<IPrefs> prefs);

 protected:
  void ShareThisGameExtern() override {}
  void SuggestGamesExtern() override {}
  void RequestGameRatingExtern() override {}
  std::int32_t GetScoreExtern(const std::string& scoreTag, std::int32_t defaultValue) override;
  void SetScoreExtern(const std::string& scoreTag, std::int32_t scoreValue) override;
  void InvokeLeaderboardExtern(const std::string&) override {}
  std::shared_ptr<IScoreTable> GetScoreTableExtern(const std::string& scoreTag, std::int32_t leadingPlayers,
                                                   bool includePlayer, std::int32_t playersAround) override;
};

}  // namespace tarsa
