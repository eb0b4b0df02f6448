/*
 * Gives bounds-checked access to rows; the returned reference points into the table's own vector
 * and must not outlive it.
 */
#include "Modules/Common/ScoreTable.h"

#include <stdexcept>
#include <string>

namespace tarsa {

const PlayerScore& ScoreTable::Item(std::int32_t index) const {
  if (index < 0 || index >= Count())
    throw std::out_of_range("ScoreTable has no row " + std::to_string(index) + "; it holds " + std::to_string(Count()) +
                            ".");
  return scores[static_cast<std::size_t>(index)];
}

}  // namespace tarsa
