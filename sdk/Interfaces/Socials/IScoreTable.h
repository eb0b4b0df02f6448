// A leaderboard as a platform reports it: rows of PlayerScore.
#pragma once

#include <cstdint>
#include <string>

namespace tarsa {

// One row of a leaderboard.
struct PlayerScore {
  std::string name;
  std::int32_t position = 0;
  std::int32_t score = 0;
  std::string pictureURL;

  PlayerScore(std::string name, std::int32_t position, std::int32_t score, std::string pictureURL)
      : name(std::move(name)), position(position), score(score), pictureURL(std::move(pictureURL)) {}
  friend bool operator==(const PlayerScore&, const PlayerScore&) = default;
};

class IScoreTable {
 public:
  virtual ~IScoreTable() = default;
  // The row at `index` (0 to Count - 1).
  virtual const PlayerScore& Item(std::int32_t index) const = 0;
  virtual std::int32_t Count() const = 0;
};

}  // namespace tarsa
