// BaseRewardsTemplate: the rewards template a game derives from to say what its rewards do. A
// game's template returns its own filled table from Actions; GiveReward and its log line are
// fixed here.
#pragma once

#include <memory>

#include "CoreInterfaces/IEventAggregator.h"
#include "Modules/Core/RewardsTemplate/IRewardsTemplate.h"

namespace tarsa {

class BaseRewardsTemplate : public IRewardsTemplate {
 public:
  // Logs "Invoking reward (" + tag + ") in rewards template." and runs the action (see IRewardsTemplate).
  void GiveReward(const std::string& rewardTag) final;
  const TemplateActions& Actions() const override = 0;

  // Keeps the bus for the log lines; called once by the module factory.
  void Initialize(std::shared_ptr<IEventAggregator> eventAggregator);

 protected:
  BaseRewardsTemplate() = default;

 private:
  std::shared_ptr<IEventAggregator> eventAggregator;  // absent until Initialize
};

}  // namespace tarsa
