// ScoreTable: a fixed list of leaderboard rows.
#pragma once

#include <vector>

#include "Interfaces/Socials/IScoreTable.h"

namespace tarsa {

class ScoreTable final : public IScoreTable {
 public:
  explicit ScoreTable(std::vector<PlayerScore> scores = {}) : scores(std::move(scores)) {}

  // Throws std::out_of_range for an index outside 0 to Count - 1.
  const PlayerScore& Item(std::int32_t index) const override;
  std::int32_t Count() const override { return static_cast<std::int32_t>(scores.size()); }

 private:
  std::vector<PlayerScore> scores;
};

}  // namespace tarsa
