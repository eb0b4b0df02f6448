// ISocials: sharing, suggestions, rating prompts, scores and leaderboards of the host platform.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "IScoreTable.h"

namespace tarsa {

using Action = std::function<void()>;
// Hands a platform's score table to its caller.
using ScoreTableResolve = std::function<std::shared_ptr<IScoreTable>()>;

class ISocials {
 public:
  virtual ~ISocials() = default;
  // Opens the platform's share dialog for the game (logged only in development mode).
  virtual void ShareThisGame() = 0;
  // Shows the platform's list of other games.
  virtual void SuggestGames() = 0;
  // Asks the player to rate the game.
  virtual void RequestGameRating() = 0;
  // The player's score under `scoreTag`, or `defaultValue` when there is none.
  virtual std::int32_t GetScore(const std::string& scoreTag, std::int32_t defaultValue) = 0;
  // Sends the player's score under `scoreTag` (in development mode, into the preferences).
  virtual void SetScore(const std::string& scoreTag, std::int32_t scoreValue) = 0;
  // Shows the platform's leaderboard.
  virtual void InvokeLeaderboard(const std::string& scoreTag) = 0;
  // Asks for a leaderboard; the callbacks are kept for the platform's answer (absent: none).
  virtual void GetScoreTable(const std::string& scoreTag, std::int32_t leadingPlayers, bool includePlayer,
                             std::int32_t playersAround, ScoreTableResolve onScoreTableResolve,
                             Action onScoreTableError) = 0;
};

}  // namespace tarsa
