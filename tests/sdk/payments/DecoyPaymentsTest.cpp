// The stand-by payments provider: log lines only, nothing bought, no callback called.
#include <gtest/gtest.h>

#include "Modules/Core/EventAggregator.h"
#include "Modules/Core/SharedEvents.h"
#include "Modules/Decoy/DecoyPayments.h"

namespace tarsa {
namespace {

// Keeps the source name in front of the message, so the expected strings also check which module
// logged: "DecoyPayments" and "Purchase of X is called." join as "DecoyPayments: Purchase of X is
// called."
struct Lines : ISubscriber<LoggerSharedEvent> {
  void OnEvent(const LoggerSharedEvent& e) override { texts.push_back(e.sourceName + ": " + e.message); }
  std::vector<std::string> texts;
};

TEST(DecoyPayments, LogsEachCallAndCallsNothing) {
  auto bus = std::make_shared<EventAggregator>();
  auto log = std::make_shared<Lines>();
  bus->Subscribe<LoggerSharedEvent>(log);
  DecoyPayments payments(bus);
  // Stands for the error and the success callback alike, so one call from either overload fails
  // the test.
  auto never = [] { FAIL() << "a decoy called back"; };
  payments.Fetch(true);
  payments.Fetch(false);
  payments.Fetch([](std::shared_ptr<IFetchData>) { FAIL() << "fetch delegate"; });
  payments.Purchase("X", never);
  payments.Purchase("X", never, never);
  // Comparing the whole list also catches extra, missing or reordered lines. Both Purchase
  // overloads log the same text.
  EXPECT_EQ(log->texts, (std::vector<std::string>{
                            "DecoyPayments: Fetch with consume True is called.",
                            "DecoyPayments: Fetch with consume False is called.",
                            "DecoyPayments: Fetch with delegate is called.",
                            "DecoyPayments: Purchase of X is called.",
                            "DecoyPayments: Purchase of X is called.",
                        }));
  EXPECT_FALSE(payments.IsAlreadyPurchased("X"));
  EXPECT_FALSE(payments.IsProductsReady());
  EXPECT_FALSE(payments.IsPurchaseVisible());
  // Callers get a record, not null, although nothing is for sale: it carries the requested tag,
  // zero prices and an empty currency.
  auto product = payments.GetProductData("X");
  ASSERT_TRUE(product);
  EXPECT_EQ(product->Tag(), "X");
  EXPECT_EQ(product->PriceInteger(), 0);
  EXPECT_EQ(product->PriceSingle(), 0.0f);
  EXPECT_EQ(product->Currency(), "");
}

}  // namespace
}  // namespace tarsa
