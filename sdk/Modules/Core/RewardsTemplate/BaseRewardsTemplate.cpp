#include "Modules/Core/RewardsTemplate/BaseRewardsTemplate.h"

#include <functional>
#include <stdexcept>

#include "Modules/Core/SharedEvents.h"

namespace tarsa {

void BaseRewardsTemplate::Initialize(std::shared_ptr<IEventAggregator> bus) { eventAggregator = std::move(bus); }

void BaseRewardsTemplate::GiveReward(const std::string& rewardTag) {
  const TemplateActions& actions = Actions();
  const auto entry = actions.find(rewardTag);
  if (entry == actions.end()) throw std::out_of_range("There is no (" + rewardTag + ") in rewards template.");
  // A copy, taken before anything else runs: the action, or a handler of the log line, may
  // remove or replace the entry, which would destroy the function while it runs.
  const std::function<void()> action = entry->second;
  if (eventAggregator)
    eventAggregator->Publish(
        LoggerSharedEvent::CreateMessage(this, "Invoking reward (" + rewardTag + ") in rewards template."));
  // An entry without an action is logged and does nothing, like any absent callback.
  if (action) action();
}

}  // namespace tarsa
