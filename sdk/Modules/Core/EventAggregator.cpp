#include "Modules/Core/EventAggregator.h"

#include <atomic>

#include "CoreInterfaces/Errors.h"
#include "CoreInterfaces/TypeName.h"

namespace tarsa {
namespace detail {

std::size_t NextEventSlot() {
  static std::atomic<std::size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void ThrowListChanged(std::type_index type) {
  throw InvalidOperationError("The subscribers of " + FullTypeName(type) +
                              " were changed while an event of that type was being delivered.");
}

void ThrowNullSubscriber(std::type_index type) {
  throw MissingObjectError("Cannot subscribe an absent subscriber to " + FullTypeName(type) + ".");
}

}  // namespace detail

EventAggregator::~EventAggregator() {
  // Subscribers may unsubscribe from their destructors; let them find an empty bus rather than
  // a half-destroyed map.
  auto lists = std::move(subscribers);
  subscribers.clear();
  bySlot_.clear();
}

detail::SubscriberListBase* EventAggregator::FindList(const detail::EventKey& key) {
  return key.slot < bySlot_.size() ? bySlot_[key.slot] : nullptr;
}

detail::SubscriberListBase& EventAggregator::GetOrAddList(const detail::EventKey& key,
                                                          std::unique_ptr<detail::SubscriberListBase> (*make)()) {
  if (auto* list = FindList(key)) return *list;
  auto& owned = subscribers[key.type];
  owned = make();
  if (bySlot_.size() <= key.slot) bySlot_.resize(key.slot + 1, nullptr);
  bySlot_[key.slot] = owned.get();
  return *owned;
}

}  // namespace tarsa
