// EventAggregator: the SDK's one event bus (see IEventAggregator for the delivery rules).
#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>

#include "CoreInterfaces/IEventAggregator.h"

namespace tarsa {

class EventAggregator final : public IEventAggregator {
 public:
  EventAggregator() = default;
  EventAggregator(const EventAggregator&) = delete;
  EventAggregator& operator=(const EventAggregator&) = delete;
  ~EventAggregator() override;

  // Drops every subscription. Modules and the bus refer to each other; at shutdown this is what
  // lets them go.
  void ReleaseAll();

  // Number of subscriptions of T (0 for a type never seen). For diagnostics and tests.
  template <class T>
  std::size_t SubscriberCount() {
    auto* list = FindList(detail::EventKeyOf<T>());
    return list ? static_cast<detail::SubscriberList<T>*>(list)->entries.size() : 0;
  }

 protected:
  detail::SubscriberListBase& AddList(const detail::EventKey& key,
                                      std::unique_ptr<detail::SubscriberListBase> (*make)()) override;

 private:
  // One list per record type, created on the first subscription and never removed. Publish
  // finds them through the base's slot index: hashing a type_index hashes its mangled name,
  // which would cost more than the delivery it serves.
  std::unordered_map<std::type_index, std::unique_ptr<detail::SubscriberListBase>> subscribers;
};

}  // namespace tarsa
