// The products and rewards templates: the default ones reject every tag, a game's own runs its
// entries after logging them; both kinds behave alike, so each case runs for both.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tarsa
