// The products and rewards templates: the default ones reject every tag, a game's own runs its
// entries after logging them; both kinds behave alike, so each case runs for both.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "Modules/Core/EventAggregator.h"
#include "Modules/Core/ProductsTemplate/DefaultProductsTemplate.h"
#include "Modules/Core/RewardsTemplate/DefaultRewardsTemplate.h"
#include "pause/BusRecorder.h"

namespace tarsa {
namespace {

// A game's own template: its table is whatever the test puts in it.
template <class Base>
class GameTemplate final : public Base {
 public:
  const TemplateActions& Actions() const override { return table; }
  TemplateActions table;
};

struct ProductsKind {
  using Base = BaseProductsTemplate;
  using Default = DefaultProductsTemplate;
  static void Run(Base& t, const std::string& tag) { t.ConsumeProduct(tag); }
  static std::string Missing(const std::string& tag) { return "There is no (" + tag + ") in products template."; }
  static std::string Invoking(const std::string& tag) { return "Invoking product (" + tag + ") in products template."; }
};
struct RewardsKind {
  using Base = BaseRewardsTemplate;
  using Default = DefaultRewardsTemplate;
  static void Run(Base& t, const std::string& tag) { t.GiveReward(tag); }
  static std::string Missing(const std::string& tag) { return "There is no (" + tag + ") in rewards template."; }
  static std::string Invoking(const std::string& tag) { return "Invoking reward (" + tag + ") in rewards template."; }
};

template <class Kind>
class TemplatesTest : public ::testing::Test {
 protected:
  void SetUp() override { bus->Subscribe<LoggerSharedEvent>(logs); }
  // The error text of a call that must fail with out_of_range.
  std::string FailureOf(typename Kind::Base& t, const std::string& tag) {
    try {
      Kind::Run(t, tag);
    } catch (const std::out_of_range& e) {
      return e.what();
    }
    return "(no failure)";
  }
  std::shared_ptr<EventAggregator> bus = std::make_shared<EventAggregator>();
  std::shared_ptr<testing::LogRecorder> logs = std::make_shared<testing::LogRecorder>();
};

// Counts the live copies of an action's captured state: whether the action that is running
// still exists can be read without touching it.
struct Witness {
  static inline int alive = 0;
  Witness() { ++alive; }
  Witness(const Witness&) { ++alive; }
  Witness& operator=(const Witness&) = default;
  ~Witness() { --alive; }
};

// What a running action (or a handler of its log line) does to the table. Namespace-wide, so the
// action captures nothing it reads after the change.
struct TableChange {
  static inline TemplateActions* table = nullptr;
  static inline std::function<void(TemplateActions&)> change;
  static inline int aliveAfterChange = -1;
  static inline int runs = 0;
};

class ChangeOnLog final : public ISubscriber<LoggerSharedEvent> {
 public:
  void OnEvent(const LoggerSharedEvent&) override {
    if (TableChange::change) TableChange::change(*TableChange::table);
  }
};

using Kinds = ::testing::Types<ProductsKind, RewardsKind>;
TYPED_TEST_SUITE(TemplatesTest, Kinds);

TYPED_TEST(TemplatesTest, TheDefaultTemplateIsEmptyAndRejectsEveryTag) {
  typename TypeParam::Default defaults;
  defaults.Initialize(this->bus);
  EXPECT_TRUE(defaults.Actions().empty());
  for (const std::string tag : {"coins", "", "no_ads"})
    EXPECT_EQ(this->FailureOf(defaults, tag), TypeParam::Missing(tag));
  EXPECT_TRUE(this->logs->seen.empty()) << "a missing tag is not logged";
}

TYPED_TEST(TemplatesTest, AnEntryIsLoggedThenRunOncePerCallAndTagsAreCaseSensitive) {
  GameTemplate<typename TypeParam::Base> game;
  game.Initialize(this->bus);
  std::vector<std::size_t> logsSeenByAction;
  game.table["coins"] = [&] { logsSeenByAction.push_back(this->logs->seen.size()); };

  TypeParam::Run(game, "coins");
  TypeParam::Run(game, "coins");
  EXPECT_EQ(logsSeenByAction, (std::vector<std::size_t>{1, 2})) << "each run comes after its own log line";
  EXPECT_EQ(this->logs->Messages(), std::vector<std::string>(2, TypeParam::Invoking("coins")));
  EXPECT_EQ(this->logs->seen[0].sourceName.rfind("GameTemplate", 0), 0u) << this->logs->seen[0].sourceName;

  EXPECT_EQ(this->FailureOf(game, "Coins"), TypeParam::Missing("Coins"));
  EXPECT_EQ(logsSeenByAction.size(), 2u);
}

TYPED_TEST(TemplatesTest, TheTableIsReadAfreshAndAFailingActionFailsTheCallAfterItsMessage) {
  GameTemplate<typename TypeParam::Base> game;
  game.Initialize(this->bus);
  EXPECT_EQ(this->FailureOf(game, "gem"), TypeParam::Missing("gem"));
  game.table["gem"] = [] { throw std::runtime_error("store closed"); };
  EXPECT_THROW(TypeParam::Run(game, "gem"), std::runtime_error);
  EXPECT_EQ(this->logs->Messages(), std::vector<std::string>{TypeParam::Invoking("gem")});

  game.table["empty"] = nullptr;  // an entry without an action: logged, nothing run
  EXPECT_NO_THROW(TypeParam::Run(game, "empty"));
  EXPECT_EQ(this->logs->seen.size(), 2u);
}

TYPED_TEST(TemplatesTest, AnEntryMayBeRemovedOrReplacedWhileItsActionRuns) {
  GameTemplate<typename TypeParam::Base> game;
  game.Initialize(this->bus);
  TableChange::table = &game.table;
  const std::pair<const char*, std::function<void(TemplateActions&)>> changes[] = {
      {"removes its entry", [](TemplateActions& t) { t.erase("gift"); }},
      {"replaces its entry", [](TemplateActions& t) { t["gift"] = [] {}; }},
      {"empties the table", [](TemplateActions& t) { t.clear(); }},
  };
  for (const auto& [what, change] : changes) {
    game.table["gift"] = [witness = Witness{}] {
      TableChange::change(*TableChange::table);
      TableChange::aliveAfterChange = Witness::alive;
      ++TableChange::runs;
    };
    TableChange::change = change;
    TableChange::aliveAfterChange = -1;
    TableChange::runs = 0;
    TypeParam::Run(game, "gift");
    EXPECT_EQ(TableChange::runs, 1) << what;
    EXPECT_GE(TableChange::aliveAfterChange, 1) << what << ": the running action was destroyed";
  }

  // A handler of the log line may change the table before the action runs: the action found is
  // the one that runs.
  auto changeOnLog = std::make_shared<ChangeOnLog>();
  this->bus->template Subscribe<LoggerSharedEvent>(changeOnLog);
  for (const auto& [what, change] : changes) {
    TableChange::runs = 0;
    TableChange::change = nullptr;
    game.table["gift"] = [witness = Witness{}] { ++TableChange::runs; };
    TableChange::change = change;
    TypeParam::Run(game, "gift");
    TableChange::change = nullptr;
    EXPECT_EQ(TableChange::runs, 1) << what << " from the log handler";
  }
  this->bus->template Unsubscribe<LoggerSharedEvent>(*changeOnLog);
  game.table.clear();
  EXPECT_EQ(Witness::alive, 0);
}

}  // namespace
}  // namespace tarsa
