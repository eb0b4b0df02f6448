// The event bus: order, nesting, changes during delivery, failures and ownership.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CoreInterfaces/Errors.h"
#include "Modules/Core/EventAggregator.h"

namespace tarsa {
namespace {

struct Ping {
  int n = 0;
};
struct Pong {
  int n = 0;
};
struct NobodyListens {};

using Journal = std::vector<std::string>;

// Records every delivery as "<name>:<type><n>"; an optional hook runs inside the handler.
class Recorder : public ISubscriber<Ping>, public ISubscriber<Pong> {
 public:
  Recorder(std::string name, Journal& journal) : name_(std::move(name)), journal_(journal) {}
  void OnEvent(const Ping& e) override {
    journal_.push_back(name_ + ":ping" + std::to_string(e.n));
    if (onPing) onPing(e);
    ++calls;  // touches the object after the hook, whatever the hook did
  }
  void OnEvent(const Pong& e) override { journal_.push_back(name_ + ":pong" + std::to_string(e.n)); }
  std::function<void(const Ping&)> onPing;
  int calls = 0;

 private:
  std::string name_;
  Journal& journal_;
};

class EventAggregatorTest : public ::testing::Test {
 protected:
  std::shared_ptr<Recorder> Make(const std::string& name) { return std::make_shared<Recorder>(name, journal); }
  Journal journal;
  EventAggregator bus;
};

TEST_F(EventAggregatorTest, PublishingWithoutSubscribersDoesNothing) {
  EXPECT_NO_THROW(bus.Publish(NobodyListens{}));
  auto a = Make("a");
  bus.Subscribe<Pong>(a);
  EXPECT_NO_THROW(bus.Publish(Ping{1}));
  EXPECT_TRUE(journal.empty());
}

TEST_F(EventAggregatorTest, DeliversInSubscriptionOrderAndUnsubscribeRemovesTheFirstEntry) {
  auto a = Make("a");
  auto b = Make("b");
  bus.Subscribe<Ping>(a);
  bus.Subscribe<Ping>(b);
  bus.Subscribe<Ping>(a);
  bus.Publish(Ping{1});
  EXPECT_EQ(journal, (Journal{"a:ping1", "b:ping1", "a:ping1"}));

  journal.clear();
  bus.Unsubscribe<Ping>(*a);
  bus.Publish(Ping{2});
  EXPECT_EQ(journal, (Journal{"b:ping2", "a:ping2"}));
}

TEST_F(EventAggregatorTest, UnsubscribingWhatWasNeverSubscribedChangesNothing) {
  auto a = Make("a");
  auto stranger = Make("stranger");
  bus.Unsubscribe<Ping>(*a);  // type never seen
  bus.Subscribe<Ping>(a);
  bus.Unsubscribe<Ping>(*stranger);
  bus.Unsubscribe<Pong>(*a);  // subscribed, but for another type
  bus.Publish(Ping{1});
  EXPECT_EQ(journal, (Journal{"a:ping1"}));
}

TEST_F(EventAggregatorTest, OneObjectReceivesOnlyTheTypesItSubscribedTo) {
  auto a = Make("a");
  auto b = Make("b");
  bus.Subscribe<Ping>(a);
  bus.Subscribe<Pong>(a);
  bus.Subscribe<Pong>(b);
  bus.Publish(Ping{1});
  bus.Publish(Pong{2});
  EXPECT_EQ(journal, (Journal{"a:ping1", "a:pong2", "b:pong2"}));
}

TEST_F(EventAggregatorTest, NestedPublishIsDeliveredDepthFirst) {
  auto a = Make("a");
  auto b = Make("b");
  a->onPing = [&](const Ping& e) {
    if (e.n == 1) {
      bus.Publish(Ping{2});
      bus.Publish(Pong{3});
    }
  };
  bus.Subscribe<Ping>(a);
  bus.Subscribe<Ping>(b);
  bus.Subscribe<Pong>(b);
  bus.Publish(Ping{1});
  EXPECT_EQ(journal, (Journal{"a:ping1", "a:ping2", "b:ping2", "b:pong3", "b:ping1"}));
}

// A handler that changes the list of the type being delivered ends that delivery with an
// invalid-operation error; the subscribers after it do not receive the event.
TEST_F(EventAggregatorTest, ChangingTheDeliveredTypesListDuringDeliveryRaises) {
  struct Case {
    const char* what;
    std::function<void(EventAggregator&, const std::shared_ptr<Recorder>& self, const std::shared_ptr<Recorder>& other)>
        change;
  };
  const Case cases[] = {
      {"subscribe another", [](auto& bus, auto&, auto& other) { bus.template Subscribe<Ping>(other); }},
      {"subscribe itself again", [](auto& bus, auto& self, auto&) { bus.template Subscribe<Ping>(self); }},
      {"unsubscribe itself", [](auto& bus, auto& self, auto&) { bus.template Unsubscribe<Ping>(*self); }},
      {"unsubscribe a later one", [](auto& bus, auto&, auto& other) { bus.template Unsubscribe<Ping>(*other); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EventAggregator local;
    journal.clear();
    auto first = Make("first");
    auto changer = Make("changer");
    auto last = Make("last");
    local.Subscribe<Ping>(first);
    local.Subscribe<Ping>(changer);
    local.Subscribe<Ping>(last);
    bool changed = false;
    changer->onPing = [&](const Ping&) {
      if (std::exchange(changed, true)) return;
      c.change(local, changer, last);
    };
    EXPECT_THROW(local.Publish(Ping{1}), InvalidOperationError);
    EXPECT_EQ(journal, (Journal{"first:ping1", "changer:ping1"}));
    // The change itself stands, and the next delivery runs normally.
    journal.clear();
    EXPECT_NO_THROW(local.Publish(Ping{2}));
  }
}

TEST_F(EventAggregatorTest, ChangingAnotherTypesListDuringDeliveryIsAllowed) {
  auto a = Make("a");
  auto b = Make("b");
  a->onPing = [&](const Ping&) {
    bus.Subscribe<Pong>(b);
    bus.Publish(Pong{7});
  };
  bus.Subscribe<Ping>(a);
  bus.Subscribe<Ping>(b);
  EXPECT_NO_THROW(bus.Publish(Ping{1}));
  EXPECT_EQ(journal, (Journal{"a:ping1", "b:pong7", "b:ping1"}));
}

// The bus may hold the only reference to a subscriber that unsubscribes itself from inside its
// handler; it must stay alive until its handler has returned (the sanitizer build checks this).
TEST_F(EventAggregatorTest, SelfRemovalDuringDeliveryKeepsTheSubscriberAliveUntilTheWalkEnds) {
  std::weak_ptr<Recorder> watch;
  {
    // Its own allocation (not make_shared), so the memory goes the moment the object dies and
    // a use after that is caught.
    std::shared_ptr<Recorder> a(new Recorder("a", journal));
    a->onPing = [this, raw = a.get()](const Ping&) { bus.Unsubscribe<Ping>(*raw); };
    watch = a;
    bus.Subscribe<Ping>(a);
  }
  EXPECT_THROW(bus.Publish(Ping{1}), InvalidOperationError);
  EXPECT_TRUE(watch.expired()) << "released once the delivery is over";
}

TEST_F(EventAggregatorTest, AFailingHandlerEndsTheDeliveryAndReachesThePublisher) {
  auto a = Make("a");
  auto b = Make("b");
  a->onPing = [](const Ping& e) {
    if (e.n == 1) throw std::runtime_error("handler failed");
  };
  bus.Subscribe<Ping>(a);
  bus.Subscribe<Ping>(b);
  EXPECT_THROW(bus.Publish(Ping{1}), std::runtime_error);
  EXPECT_EQ(journal, (Journal{"a:ping1"}));
  // Unsubscribing after the failure is a plain removal, not a change during delivery.
  bus.Unsubscribe<Ping>(*b);
  journal.clear();
  EXPECT_NO_THROW(bus.Publish(Ping{2}));
  EXPECT_EQ(journal, (Journal{"a:ping2"}));
}

TEST_F(EventAggregatorTest, TheBusKeepsItsSubscribersAlive) {
  std::weak_ptr<Recorder> watch;
  {
    auto a = Make("a");
    watch = a;
    bus.Subscribe<Ping>(a);
  }
  ASSERT_FALSE(watch.expired());
  bus.Publish(Ping{1});
  EXPECT_EQ(journal, (Journal{"a:ping1"}));
  bus.Unsubscribe<Ping>(*watch.lock());
  EXPECT_TRUE(watch.expired());
}

TEST_F(EventAggregatorTest, AnAbsentSubscriberIsRefused) {
  EXPECT_THROW(bus.Subscribe<Ping>(nullptr), MissingObjectError);
  EXPECT_EQ(bus.SubscriberCount<Ping>(), 0u);
}

// Modules hold the bus by its interface; delivery must behave the same through it, and each
// bus keeps its own lists.
TEST_F(EventAggregatorTest, BusesAreIndependentAndWorkThroughTheInterface) {
  std::shared_ptr<IEventAggregator> other = std::make_shared<EventAggregator>();
  auto a = Make("a");
  auto b = Make("b");
  other->Subscribe<Ping>(a);
  bus.Subscribe<Ping>(b);
  other->Publish(Ping{1});
  EXPECT_EQ(journal, (Journal{"a:ping1"}));
}

}  // namespace
}  // namespace tarsa
