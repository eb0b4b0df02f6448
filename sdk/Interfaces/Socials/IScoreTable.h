// A leaderboard as a platform reports it: rows of PlayerScore.
#pragma once

#include <cstdint>
#include <string>

namespace tarsa {

// One row of a leaderboard.
struct PlayerScore {
  // The player's name.
  std::string name;
  // Rank on the board, from 1.
  std::int32_t position = 0;
  // The score.
  std::int32_t score = 0;
  // The player's picture, or empty.
  std::string pictureURL;

  // One row from its four values.
  PlayerScore(std::string name, std::int32_t position, std::int32_t score, std::string pictureURL)
      : name(std::move(name)), position(position), score(score), pictureURL(std::move(pictureURL)) {}
  // Rows are equal when all four values are.
  friend bool operator==(const PlayerScore&, const PlayerScore&) = default;
};

// A leaderboard's rows in rank order.
class IScoreTable {
 public:
  virtual ~IScoreTable() = default;
  // The row at `index` (0 to Count - 1).
  virtual const PlayerScore& Item(std::int32_t index) const = 0;
  // The number of rows.
  virtual std::int32_t Count() const = 0;
};

}  // namespace tarsa
