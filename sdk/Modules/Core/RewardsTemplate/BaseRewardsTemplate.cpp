#include "Modules/Core/RewardsTemplate/BaseRewardsTemplate.h"

#include <stdexcept>

#include "Modules/Core/SharedEvents.h"

namespace tarsa {

void BaseRewardsTemplate::Initialize(std::shared_ptr<IEventAggregator> bus) { eventAggregator = std::move(bus); }

void BaseRewardsTemplate::GiveReward(const std::string& rewardTag) {
  const TemplateActions& actions = Actions();
  const auto entry = actions.find(rewardTag);
  if (entry == actions.end()) throw std::out_of_range("There is no (" + rewardTag + ") in rewards template.");
  if (eventAggregator)
    eventAggregator->Publish(
        LoggerSharedEvent::CreateMessage(this, "Invoking reward (" + rewardTag + ") in rewards template."));
  // An entry without an action is logged and does nothing, like any absent callback.
  if (entry->second) entry->second();
}

}  // namespace tarsa
