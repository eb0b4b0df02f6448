// SocialsWrapper: the rules around a platform's social features; a provider supplies the seven
// ...Extern operations. Inside the development tools nothing reaches the platform: scores go
// to the preferences module's default container (tag = key) and the other calls only log.
//
// Every log record names the provider's class as its source. Construction takes two phases
// (subscribing needs the object's shared pointer):
//
//   auto socials = std::make_shared<MySocials>(bus, prefs);
//   socials->Start();
#pragma once

#include <memory>
#include <string>

#include "CoreInterfaces/IEventAggregator.h"
#include "Interfaces/Prefs/IPrefs.h"
#include "Interfaces/Socials/ISocials.h"
#include "Modules/Core/PlatformEvents.h"

namespace tarsa {

class SocialsWrapper : public ISocials,
                       public ISubscriber<SocialsPlatformEvent>,
                       public std::enable_shared_from_this<SocialsWrapper> {
 public:
  ~SocialsWrapper() override;
  SocialsWrapper(const SocialsWrapper&) = delete;
  SocialsWrapper& operator=(const SocialsWrapper&) = delete;

  // Subscribes to SocialsPlatformEvent. Call once, on the shared provider.
  void Start();

  void ShareThisGame() final;
  void SuggestGames() final;
  void RequestGameRating() final;
  std::int32_t GetScore(const std::string& scoreTag, std::int32_t defaultValue) final;
  void SetScore(const std::string& scoreTag, std::int32_t scoreValue) final;
  // Leaderboards are shown under the one tag "score", whatever tag the caller gives.
  void InvokeLeaderboard(const std::string& scoreTag) final;
  // Keeps both callbacks (replacing earlier ones) for the platform's answer; never calls them.
  void GetScoreTable(const std::string& scoreTag, std::int32_t leadingPlayers, bool includePlayer,
                     std::int32_t playersAround, ScoreTableResolve onScoreTableResolve, Action onScoreTableError) final;

  // Platform outcomes are for platform providers; the base ignores them.
  void OnEvent(const SocialsPlatformEvent& eventToHandle) override;

  const ScoreTableResolve& OnScoreTableResolve() const { return onScoreTableResolve; }
  const Action& OnScoreTableError() const { return onScoreTableError; }

 protected:
  SocialsWrapper(const std::shared_ptr<IEventAggregator>& eventAggregator, std::shared_ptr<IPrefs> prefs);

  // [SECTION] Platform operations, in slot order
  virtual void ShareThisGameExtern() = 0;
  virtual void SuggestGamesExtern() = 0;
  virtual void RequestGameRatingExtern() = 0;
  virtual std::int32_t GetScoreExtern(const std::string& scoreTag, std::int32_t defaultValue) = 0;
  virtual void SetScoreExtern(const std::string& scoreTag, std::int32_t scoreValue) = 0;
  virtual void InvokeLeaderboardExtern(const std::string& scoreTag) = 0;
  virtual std::shared_ptr<IScoreTable> GetScoreTableExtern(const std::string& scoreTag, std::int32_t leadingPlayers,
                                                           bool includePlayer, std::int32_t playersAround) = 0;

  void Log(const std::string& message);

  std::weak_ptr<IEventAggregator> eventAggregator;
  std::shared_ptr<IPrefs> prefs;
  ScoreTableResolve onScoreTableResolve;
  Action onScoreTableError;

 private:
  bool started = false;
};

}  // namespace tarsa
