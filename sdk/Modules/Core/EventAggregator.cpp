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

void ReleaseRetired(SubscriberListBase& list) {
  // Moved out first: a released subscriber's destructor may unsubscribe from this very list.
  auto released = std::move(list.retired);
  list.retired.clear();
}

void ThrowListChanged(std::type_index type) {
  throw InvalidOperationError("The subscribers of " + FullTypeName(type) +
                              " were changed while an event of that type was being delivered.");
}

void ThrowNullSubscriber(std::type_index type) {
  throw MissingObjectError("Cannot subscribe an absent subscriber to " + FullTypeName(type) + ".");
}

}  // namespace detail

EventAggregator::~EventAggregator() { ReleaseAll(); }

void EventAggregator::ReleaseAll() {
  // Subscribers may unsubscribe from their destructors; let them find an empty bus rather than
  // a half-destroyed map.
  ClearIndex();
  auto lists = std::move(subscribers);
  subscribers.clear();
}

detail::SubscriberListBase& EventAggregator::AddList(const detail::EventKey& key,
                                                     std::unique_ptr<detail::SubscriberListBase> (*make)()) {
  auto& owned = subscribers[key.type];
  if (!owned) {
    owned = make();
    IndexList(key, owned.get());
  }
  return *owned;
}

}  // namespace tarsa
