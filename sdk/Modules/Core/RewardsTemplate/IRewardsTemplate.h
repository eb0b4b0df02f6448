// IRewardsTemplate: what the game's rewards do, by tag. The ads module grants the reward of a
// tag-only rewarded advertisement through it.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace tarsa {

// Tag to action; tags are compared exactly (case-sensitive, byte by byte).
using TemplateActions = std::map<std::string, std::function<void()>>;

class IRewardsTemplate {
 public:
  virtual ~IRewardsTemplate() = default;
  // The tag-to-action table. It is read afresh by every call, so a template may change it
  // between calls.
  virtual const TemplateActions& Actions() const = 0;
  // Runs the reward's action. Throws std::out_of_range "There is no (" + tag + ") in rewards template."
  // when the table has no such tag; a failing action's error passes on to the caller.
  virtual void GiveReward(const std::string& rewardTag) = 0;
};

}  // namespace tarsa
