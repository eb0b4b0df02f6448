// DefaultRewardsTemplate: the rewards template used when the game ships none. Its table is empty,
// so every GiveReward fails with "There is no (" + tag + ") in rewards template.".
#pragma once

#include "Modules/Core/RewardsTemplate/BaseRewardsTemplate.h"

namespace tarsa {

class DefaultRewardsTemplate : public BaseRewardsTemplate {
 public:
  DefaultRewardsTemplate() = default;
  const TemplateActions& Actions() const override { return actions; }

 private:
  const TemplateActions actions{};  // created empty, never filled
};

}  // namespace tarsa
