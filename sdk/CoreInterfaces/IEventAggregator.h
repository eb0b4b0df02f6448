// The event bus: synchronous publish/subscribe keyed by the record's type.
//
//   class Overlay : public ISubscriber<AdsMasterEvent>, public ISubscriber<PauseMasterEvent> { ... };
//   bus.Subscribe<AdsMasterEvent>(overlay);       // overlay: std::shared_ptr<Overlay>
//   bus.Publish(AdsMasterEvent::interstitialBegin);
//
// [SECTION] Delivery rules
// - Subscribers of one type are called in subscription order, each with the record by const
//   reference (a handler cannot change the publisher's record). A subscriber added twice is
//   called twice.
// - A handler may publish further records; they are delivered completely, depth first, before
//   the outer walk continues.
// - A handler that throws ends the delivery; the error reaches the publisher.
// - A handler must not subscribe or unsubscribe for the type being delivered. The change is
//   detected when the walk moves on and ends the delivery with InvalidOperationError.
// - The bus holds its subscribers strongly. A subscriber that unsubscribes itself while it is
//   being called stays alive until the delivery is over.
//
// The operations are templates over a small core: the base keeps an index of the lists by
// type slot, so Publish through the interface is an array lookup and the subscribers' own
// calls, with no hash and no extra indirect call. Implementations own the lists and decide
// how they are created.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace tarsa {

// A handler of event records of type T.
template <class T>
class ISubscriber {
 public:
  virtual ~ISubscriber() = default;
  // Called inside Publish, on the publisher's thread (the main thread).
  virtual void OnEvent(const T& eventToHandle) = 0;
};

namespace detail {

// Identifies a record type. `slot` is a small process-wide number given to each type on first
// use, so the bus can find a type's list by index.
struct EventKey {
  std::type_index type;
  std::size_t slot;
};
std::size_t NextEventSlot();
// Inlined on purpose: after the first call this is one load and a predicted branch, where a
// call would cost as much as the rest of a one-subscriber Publish.
template <class T>
[[gnu::always_inline]] inline const EventKey& EventKeyOf() {
  static const EventKey key{typeid(T), NextEventSlot()};
  return key;
}

// What the walk needs to know about one type's list, whatever the type.
class SubscriberListBase {
 public:
  explicit SubscriberListBase(std::type_index type) : type(type) {}
  virtual ~SubscriberListBase() = default;

  std::type_index type;
  std::uint64_t version = 0;  // bumped by every subscribe and unsubscribe
  int delivering = 0;         // deliveries of this type in progress (nested publishes count)
  // Subscribers removed during a delivery; released when the outermost delivery ends.
  std::vector<std::shared_ptr<void>> retired;
};

template <class T>
class SubscriberList final : public SubscriberListBase {
 public:
  SubscriberList() : SubscriberListBase(typeid(T)) {}
  std::vector<std::shared_ptr<ISubscriber<T>>> entries;
};

// Releases what was unsubscribed during the deliveries that just ended.
void ReleaseRetired(SubscriberListBase& list);

// Counts a delivery in progress; the last one out releases what was unsubscribed meanwhile.
class DeliveryScope {
 public:
  explicit DeliveryScope(SubscriberListBase& list) : list_(list) { ++list_.delivering; }
  ~DeliveryScope() {
    if (--list_.delivering == 0 && !list_.retired.empty()) [[unlikely]]
      ReleaseRetired(list_);
  }
  DeliveryScope(const DeliveryScope&) = delete;
  DeliveryScope& operator=(const DeliveryScope&) = delete;

 private:
  SubscriberListBase& list_;
};

[[noreturn]] void ThrowListChanged(std::type_index type);
[[noreturn]] void ThrowNullSubscriber(std::type_index type);

}  // namespace detail

// The synchronous event bus: records by type, delivered inside Publish in subscription order.
class IEventAggregator {
 public:
  virtual ~IEventAggregator() = default;

  // Delivers `eventToPublish` to every subscriber of T; a type nobody subscribed to is dropped.
  // Inlined into the publisher: the walk is a few instructions, and a call around it would
  // cost as much as the delivery to one subscriber.
  template <class T>
  [[gnu::always_inline]] inline void Publish(const T& eventToPublish);
  // Appends `subscriber` to T's list (no duplicate check). Throws MissingObjectError for null.
  template <class T>
  void Subscribe(std::shared_ptr<ISubscriber<T>> subscriber);
  // Removes the first entry of T's list that is this very object; nothing when there is none.
  template <class T>
  void Unsubscribe(const ISubscriber<T>& subscriber);

 protected:
  // The list of a type, or nullptr when the type was never subscribed to.
  detail::SubscriberListBase* FindList(const detail::EventKey& key) const {
    return key.slot < bySlot_.size() ? bySlot_[key.slot] : nullptr;
  }
  // Creates the list of a new type with `make` and keeps it for the life of the bus; it is
  // indexed with IndexList. Lists are never removed.
  virtual detail::SubscriberListBase& AddList(const detail::EventKey& key,
                                              std::unique_ptr<detail::SubscriberListBase> (*make)()) = 0;
  // Makes the list of a type findable by Publish.
  void IndexList(const detail::EventKey& key, detail::SubscriberListBase* list) {
    if (bySlot_.size() <= key.slot) bySlot_.resize(key.slot + 1, nullptr);
    bySlot_[key.slot] = list;
  }
  // Forgets every list (a bus being torn down).
  void ClearIndex() { bySlot_.clear(); }

 private:
  std::vector<detail::SubscriberListBase*> bySlot_;
};

template <class T>
void IEventAggregator::Publish(const T& eventToPublish) {
  detail::SubscriberListBase* found = FindList(detail::EventKeyOf<T>());
  if (!found) return;
  auto& list = static_cast<detail::SubscriberList<T>&>(*found);
  detail::DeliveryScope scope(list);
  const std::uint64_t version = list.version;
  // While the version holds, the vector is untouched, so its storage can be walked directly.
  // After a change nothing of it is read again: the walk ends at the check.
  const std::shared_ptr<ISubscriber<T>>* entries = list.entries.data();
  const std::size_t count = list.entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    entries[i]->OnEvent(eventToPublish);
    if (list.version != version) [[unlikely]]
      detail::ThrowListChanged(list.type);
  }
}

template <class T>
void IEventAggregator::Subscribe(std::shared_ptr<ISubscriber<T>> subscriber) {
  const auto& key = detail::EventKeyOf<T>();
  if (!subscriber) detail::ThrowNullSubscriber(key.type);
  auto make = []() -> std::unique_ptr<detail::SubscriberListBase> {
    return std::make_unique<detail::SubscriberList<T>>();
  };
  detail::SubscriberListBase* found = FindList(key);
  auto& list = static_cast<detail::SubscriberList<T>&>(found ? *found : AddList(key, make));
  list.entries.push_back(std::move(subscriber));
  ++list.version;
}

template <class T>
void IEventAggregator::Unsubscribe(const ISubscriber<T>& subscriber) {
  detail::SubscriberListBase* found = FindList(detail::EventKeyOf<T>());
  if (!found) return;
  auto& list = static_cast<detail::SubscriberList<T>&>(*found);
  for (auto it = list.entries.begin(); it != list.entries.end(); ++it) {
    if (it->get() != &subscriber) continue;
    std::shared_ptr<ISubscriber<T>> removed = std::move(*it);
    list.entries.erase(it);
    ++list.version;
    // The handler being called may be this very subscriber; keep it alive until the walk is over.
    if (list.delivering > 0) list.retired.push_back(std::move(removed));
    return;
  }
}

}  // namespace tarsa
