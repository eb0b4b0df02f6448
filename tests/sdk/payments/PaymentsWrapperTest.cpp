// The payments wrapper: purchase flow over the bus, the consume bookkeeping, the development-mode
// store, and the product record.
#include <engine/Engine.h>
#include <engine/Log.h>
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "CoreInterfaces/EnumNames.h"
#include "Modules/Common/PaymentsWrapper.h"
#include "Modules/Common/PendingActions.h"
#include "Modules/Common/ProductData.h"
#include "Modules/Core/EventAggregator.h"
#include "Modules/Core/ProductsTemplate/IProductsTemplate.h"
#include "Modules/Core/SharedEvents.h"

namespace tarsa {
namespace {

using Lines = std::vector<std::string>;

// Log lines ("! " for warnings), payments master events and what the fakes did, in one order.
struct Journal : ISubscriber<LoggerSharedEvent>, ISubscriber<PaymentsMasterEvent> {
  // Only Warning gets a mark; a line logged with another event type looks like a plain one. The
  // source name is dropped, so expectations hold message text alone.
  void OnEvent(const LoggerSharedEvent& e) override {
    lines.push_back((e.eventType == EventType::Warning ? "! " : "") + e.message);
  }
  void OnEvent(const PaymentsMasterEvent& e) override {
    lines.push_back("master " + ToString(e.eventSource) + " " + ToString(e.eventType));
  }
  // Returns the lines and leaves the journal empty, so each comparison covers just what happened
  // since the previous Take. Tests also call it to throw away start-up noise.
  Lines Take() { return std::exchange(lines, {}); }
  // Public because the fakes and the test lambdas append to it directly. That shared list is what
  // lets a test check that a delivery falls between two log lines.
  Lines lines;
};

// Integer preferences in memory; counts saves and remembers which writes were important.
class MemoryPrefs final : public IPrefs {
 public:
  explicit MemoryPrefs(Journal& j) : journal(j) {}
  std::int32_t GetInt(const std::string& key, std::int32_t d) override {
    auto it = ints.find(key);
    return it == ints.end() ? d : it->second;
  }
  // Returns whether the write was important, not whether the value changed. An unimportant write
  // updates the map without a journal line, so "prefs written" and "prefs saved" tell an immediate
  // write from an explicit Save.
  bool SetInt(const std::string& key, std::int32_t v, bool important) override {
    ints[key] = v;
    if (important) journal.lines.push_back("prefs written");
    return important;
  }
  void Save() override { journal.lines.push_back("prefs saved"); }
  // The consume counts are integers, so the other kinds are stubs: reads give back the default and
  // writes store nothing.
  bool GetBool(const std::string&, bool d) override { return d; }
  bool SetBool(const std::string&, bool, bool) override { return false; }
  float GetFloat(const std::string&, float d) override { return d; }
  bool SetFloat(const std::string&, float, bool) override { return false; }
  std::string GetString(const std::string&, const std::string& d) override { return d; }
  bool SetString(const std::string&, const std::string&, bool) override { return false; }
  bool HasKey(const std::string& key) override { return ints.count(key) > 0; }
  void DeleteKey(const std::string& key) override { ints.erase(key); }
  void DeleteAll() override { ints.clear(); }
  bool ReadObject(const std::string&, const std::function<void(const nlohmann::json&)>&) override { return false; }
  bool SetObjectJson(const std::string&, const std::string&, bool) override { return false; }
  IPrefsContainer& Item(const std::string&) override { return *this; }

  std::map<std::string, std::int32_t> ints;
  Journal& journal;
};

class Products final : public IProductsTemplate {
 public:
  explicit Products(Journal& j) : journal(j) {}
  const TemplateActions& Actions() const override { return actions; }
  // Throws for an unknown tag before anything is journaled, which is how a test makes a queued
  // delivery fail part-way.
  void ConsumeProduct(const std::string& tag) override {
    auto it = actions.find(tag);
    if (it == actions.end()) throw std::out_of_range("There is no (" + tag + ") in products template.");
    it->second();
  }
  void Add(const std::string& tag) {
    // The tag is copied into the action but the Products object is captured by pointer, so a
    // stored action must not be run after this object is gone.
    actions[tag] = [this, tag] { journal.lines.push_back("deliver " + tag); };
  }
  TemplateActions actions;
  Journal& journal;
};

// A store provider whose cache the test fills; server calls are noted.
class ScriptedStore final : public PaymentsWrapper {
 public:
  ScriptedStore(ConstructionKey key, std::shared_ptr<IEventAggregator> bus, std::shared_ptr<IProductsTemplate> products,
                std::shared_ptr<IPrefs> prefs, Journal& journal)
      : PaymentsWrapper(std::move(bus), nullptr, std::move(products), std::move(prefs)), journal(journal) {
    (void)key;
  }
  // Fills the fake cache first and calls Start last, so that anything read from the cache during
  // start-up already sees the test's catalogue and purchases.
  static std::shared_ptr<ScriptedStore> Create(std::shared_ptr<IEventAggregator> bus,
                                               std::shared_ptr<IProductsTemplate> products,
                                               std::shared_ptr<IPrefs> prefs, Journal& journal, ProductList catalogue,
                                               std::vector<std::string> purchases) {
    auto store = std::make_shared<ScriptedStore>(ConstructionKey{}, bus, products, prefs, journal);
    store->catalogue = std::move(catalogue);
    store->purchases = std::move(purchases);
    store->Start();
    return store;
  }
  ProductList catalogue;
  std::vector<std::string> purchases;

 protected:
  // The three server calls only leave a note and publish nothing. A test has to publish the
  // matching PaymentsPlatformEvent itself, which lets it look at the state between request and
  // answer.
  void InvokePurchaseExtern(const std::string& tag) override { journal.lines.push_back("extern purchase " + tag); }
  void ResolveServerProductsExtern() override { journal.lines.push_back("extern resolve products"); }
  void ResolveServerPurchasesExtern() override { journal.lines.push_back("extern resolve purchases"); }
  // Hands out a copy of the current list, so a test that changes the catalogue later affects the
  // wrapper only when it reads the cache again.
  ProductList ResolveCacheProductsExtern() override { return catalogue; }
  std::vector<std::string> ResolveCachePurchasesExtern() override { return purchases; }

 private:
  Journal& journal;
};

class PaymentsTest : public ::testing::Test {
 protected:
  // The order matters: the engine comes first because its config carries the editor flag, and the
  // journal subscribes before Create so that lines logged during start-up are recorded too.
  std::shared_ptr<ScriptedStore> Build(bool editor, ProductList catalogue = {},
                                       std::vector<std::string> purchases = {}) {
    engine::EngineConfig config;
    config.editor = editor;
    engine = std::make_unique<engine::Engine>(config);
    bus->Subscribe<LoggerSharedEvent>(journal);
    bus->Subscribe<PaymentsMasterEvent>(journal);
    return ScriptedStore::Create(bus, products, prefs, *journal, std::move(catalogue), std::move(purchases));
  }
  std::string StoredPurchases() { return engine->Store().GetString(PaymentsWrapper::editorPaymentsKey, "<none>"); }

  // Members are destroyed in reverse order, so prefs and products go before the journal they hold
  // a reference to, and the engine goes last. Keep the journal declared above both fakes, which
  // also need it when they are constructed.
  std::unique_ptr<engine::Engine> engine;
  std::shared_ptr<EventAggregator> bus = std::make_shared<EventAggregator>();
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
  std::shared_ptr<Products> products = std::make_shared<Products>(*journal);
  std::shared_ptr<MemoryPrefs> prefs = std::make_shared<MemoryPrefs>(*journal);
};

TEST_F(PaymentsTest, ThreePurchasesWithOneDeliveredAreDeliveredTwiceAndSavedOnce) {
  auto store = Build(false, {}, {"X", "Y", "X", "X"});
  // The count lives under "consume-count-" plus the tag. Here X was bought three times and
  // delivered once, which leaves 3 - 1 = 2 deliveries.
  prefs->ints["consume-count-X"] = 1;
  journal->Take();
  // The count is raised after each single delivery, first to 2 and then to 3, while Save runs once
  // after the last one.
  store->ConsumeProductByAction("X", [this] { journal->lines.push_back("deliver X"); });
  EXPECT_EQ(journal->Take(), (Lines{
                                 "Product (X) not consumed 2 times.",
                                 "Consuming product (X).",
                                 "deliver X",
                                 "Product (X) consume set to 2 times.",
                                 "Consuming product (X).",
                                 "deliver X",
                                 "Product (X) consume set to 3 times.",
                                 "prefs saved",
                             }));
  EXPECT_EQ(store->GetConsumeCount("X"), 3);

  // Already delivered, and more delivered than bought.
  store->ConsumeProductByAction("X", [] { FAIL(); });
  // Y was bought once but counts as delivered three times, so 1 - 3 = -2 is logged. The action
  // does not run, yet the pass still ends with a save, unlike the zero case of X, which stops at
  // "already consumed".
  prefs->ints["consume-count-Y"] = 3;
  store->ConsumeProductByAction("Y", [] { FAIL(); });
  EXPECT_EQ(journal->Take(),
            (Lines{"Products (X) are already consumed.", "Product (Y) not consumed -2 times.", "prefs saved"}));
  EXPECT_EQ(store->GetConsumeKey(""), "consume-count-");
}

// Follows one editor purchase from request to delivery. Purchase only announces Invoke; the
// loading event leads to Begin, and the success event sets off everything after that.
TEST_F(PaymentsTest, EditorPurchaseByTemplateIsStoredResolvedAndDeliveredOnce) {
  products->Add("X");
  auto store = Build(true);
  EXPECT_EQ(journal->Take(), (Lines{"Payments prefetch called."}));
  store->Purchase("X", [] { FAIL() << "onError"; });
  bus->Publish(OverlayMasterEvent::productPurchaseLoading);
  bus->Publish(PaymentsPlatformEvent::productPurchaseSuccess);  // the popup's consume button
  // Success and Close are published before the product is consumed. In editor mode the resolve
  // follows within the same Publish, so the delivery is finished when Publish returns. No "extern
  // purchase" line appears, since the editor does not go through the provider.
  EXPECT_EQ(journal->Take(), (Lines{
                                 "Purchase of X is called.",
                                 "master ProductPurchase Invoke",
                                 "master ProductPurchase Begin",
                                 "Product X purchase success.",
                                 "master ProductPurchase Success",
                                 "master ProductPurchase Close",
                                 "Product X consume by template.",
                                 "Resolve purchases success.",
                                 "Product (X) not consumed 1 times.",
                                 "Consuming product (X).",
                                 "deliver X",
                                 "Product (X) consume set to 1 times.",
                                 "prefs saved",
                             }));
  EXPECT_EQ(StoredPurchases(), R"(["X"])");
  EXPECT_TRUE(store->IsAlreadyPurchased("X"));
}

TEST_F(PaymentsTest, EditorPurchaseByActionWritesAtOnceAndALaterFetchFindsItConsumed) {
  products->Add("X");
  auto store = Build(true);
  journal->Take();
  int successes = 0;
  // In this three-argument overload the first callback is the delivery action and the second the
  // error callback; the two-argument form takes just the error callback and delivers through the
  // products template.
  store->Purchase(
      "X", [&] { ++successes; }, nullptr);
  bus->Publish(PaymentsPlatformEvent::productPurchaseSuccess);
  EXPECT_EQ(successes, 1);
  // The action runs straight from the success event, without waiting for a resolve. The count is
  // stored with an important write, hence "prefs written" where delivery by template ends with
  // "prefs saved".
  EXPECT_EQ(journal->Take(),
            (Lines{"Purchase of X is called.", "master ProductPurchase Invoke", "Product X purchase success.",
                   "master ProductPurchase Success", "master ProductPurchase Close", "Product X consume by action.",
                   "prefs written", "Product (X) consume set to 1 times."}));
  // One purchase is stored and the count is already 1, so 1 - 1 = 0 and the template's own action
  // for X stays idle. Without the immediate count the player would get X twice.
  store->Fetch(true);
  EXPECT_EQ(journal->Take(), (Lines{"Fetch with consume True is called.", "Resolve purchases success.",
                                    "Products (X) are already consumed."}));
}

TEST_F(PaymentsTest, AnUnconsumedPurchaseIsDeliveredByTheNextFetch) {
  products->Add("X");
  auto store = Build(true);
  // Written after the wrapper has started, so the expected ["Z","X"] shows that the stored list is
  // read again when a purchase is added, and that the new tag goes to the end.
  engine->Store().SetString(PaymentsWrapper::editorPaymentsKey, R"(["Z"])");
  store->Purchase("X", nullptr);
  // The unconsumed event stores the purchase but delivers nothing, leaving 1 - 0 = 1 for the next
  // fetch.
  bus->Publish(PaymentsPlatformEvent::productPurchaseUnconsumed);
  EXPECT_EQ(StoredPurchases(), R"(["Z","X"])");
  journal->Take();
  store->Fetch(true);
  // Z is in the stored purchases too, but the products template has no entry for it, so this fetch
  // passes over it without a line or an exception.
  EXPECT_EQ(journal->Take(), (Lines{"Fetch with consume True is called.", "Resolve purchases success.",
                                    "Product (X) not consumed 1 times.", "Consuming product (X).", "deliver X",
                                    "Product (X) consume set to 1 times.", "prefs saved"}));
}

TEST_F(PaymentsTest, UnreadableEditorPurchasesReadAsNone) {
  struct Case {
    const char* stored;
    bool decoderLine;  // the record decoder's engine log line
  };
  // An empty text and a JSON null count as "no purchases" without a decoder line; broken text, an
  // object and an unclosed list are reported and then read as none as well.
  for (const Case& c :
       {Case{"", false}, Case{"not json", true}, Case{R"({"a":1})", true}, Case{"null", false}, Case{"[[[[", true}}) {
    auto store = Build(true);
    // Created after Build, so engine lines from start-up are not captured and the first captured
    // line belongs to the fetch.
    engine::LogCapture engineLog;
    engine->Store().SetString(PaymentsWrapper::editorPaymentsKey, c.stored);
    store->Fetch(false);
    EXPECT_FALSE(store->IsAlreadyPurchased("X")) << c.stored;
    // The emptiness check must come first, because the quiet cases may leave no line to index.
    const bool logged =
        !engineLog.Lines().empty() && engineLog.Lines()[0].text.starts_with("IsValidJSON catched an exception: ");
    EXPECT_EQ(logged, c.decoderLine) << c.stored << ": " << ::testing::PrintToString(engineLog.Texts());
    // Released by hand, wrapper first. Otherwise the next Build would construct its engine while
    // the old one still exists, since the assignment destroys the old engine only after the new
    // one is made.
    store.reset();
    engine.reset();
  }
}

TEST_F(PaymentsTest, AnEditorPurchaseThatIsNoTagIsSkippedAndTheOthersKept) {
  products->Add("W");
  auto store = Build(true);
  // Six entries, three of them usable. The nested list is treated as one bad entry and not
  // unfolded, so the Z inside it does not count as bought.
  engine->Store().SetString(PaymentsWrapper::editorPaymentsKey, R"(["X",2,"Y",null,["Z"],"X"])");
  journal->Take();
  store->Fetch(false);
  EXPECT_TRUE(store->IsAlreadyPurchased("X"));
  EXPECT_TRUE(store->IsAlreadyPurchased("Y"));
  EXPECT_FALSE(store->IsAlreadyPurchased("Z"));
  // Each bad entry gets its own warning with the entry printed as JSON text, which is why the
  // quotes around Z show up in the message.
  EXPECT_EQ(journal->Take(), (Lines{"Fetch with consume False is called.", "Resolve purchases success.",
                                    "! Stored editor purchase 2 is not a product tag; skipped.",
                                    "! Stored editor purchase null is not a product tag; skipped.",
                                    "! Stored editor purchase [\"Z\"] is not a product tag; skipped."}));
  // The next purchase keeps every good entry, repeats included, and drops the bad ones.
  store->Purchase("W", nullptr);
  bus->Publish(PaymentsPlatformEvent::productPurchaseUnconsumed);
  EXPECT_EQ(StoredPurchases(), R"(["X","Y","X","W"])");
}

TEST_F(PaymentsTest, QueuedWorkRunsAtTheNextResolveSuccessOnly) {
  products->Add("X");
  auto store = Build(false, {}, {"X"});
  // Each Fetch(true) queues one round of deliveries and asks the provider for the purchases;
  // nothing is delivered until the store answers.
  store->Fetch(true);
  store->Fetch(true);
  EXPECT_EQ(journal->Take().back(), "extern resolve purchases");
  bus->Publish(PaymentsPlatformEvent::resolvePurchasesError);  // ignored; the work stays queued
  EXPECT_TRUE(journal->Take().empty());
  bus->Publish(PaymentsPlatformEvent::resolvePurchasesSuccess);
  // Both queued rounds run on this one event. The first finds 1 - 0 = 1 and delivers, the second
  // finds 1 - 1 = 0 and does nothing, so repeated fetches cannot deliver twice.
  EXPECT_EQ(journal->Take(), (Lines{"Resolve purchases success.", "Product (X) not consumed 1 times.",
                                    "Consuming product (X).", "deliver X", "Product (X) consume set to 1 times.",
                                    "prefs saved", "Products (X) are already consumed."}));
  // The queue was emptied by the successful run, so another success only logs its line.
  bus->Publish(PaymentsPlatformEvent::resolvePurchasesSuccess);
  EXPECT_EQ(journal->Take(), (Lines{"Resolve purchases success."}));
}

TEST_F(PaymentsTest, ATemplateFailureLeavesTheQueueForTheNextResolve) {
  // The purchase is already in the cache list because this fake does not add to it when a purchase
  // succeeds.
  auto store = Build(false, {}, {"gems"});
  store->Purchase("gems", nullptr);
  bus->Publish(PaymentsPlatformEvent::productPurchaseSuccess);
  // The template has no "gems" yet, so its exception travels through Publish to whoever published
  // the event. The delivery stays queued.
  EXPECT_THROW(bus->Publish(PaymentsPlatformEvent::resolvePurchasesSuccess), std::out_of_range);
  products->Add("gems");
  journal->Take();
  bus->Publish(PaymentsPlatformEvent::resolvePurchasesSuccess);
  // The count was not raised by the failed attempt, so 1 - 0 = 1 is still owed and the retry
  // delivers it.
  EXPECT_EQ(journal->Take(),
            (Lines{"Resolve purchases success.", "Product (gems) not consumed 1 times.", "Consuming product (gems).",
                   "deliver gems", "Product (gems) consume set to 1 times.", "prefs saved"}));
}

TEST_F(PaymentsTest, AStorePurchaseGoesThroughTheProviderAndReportsErrorsAsEvents) {
  auto store = Build(false, {std::make_shared<ProductData>("X", 99, "USD")}, {});
  // The argument is added to the price before the currency is appended: 99 + 1 gives "100 USD".
  EXPECT_EQ(store->GetProductData("X")->GetFullPriceInteger(1), "100 USD");
  EXPECT_EQ(store->GetProductData("Y"), nullptr);
  EXPECT_FALSE(store->IsAlreadyPurchased("X"));
  journal->Take();
  bool errorCalled = false;
  store->Purchase("X", [&] { errorCalled = true; });
  // The provider is asked only now, after Begin; the Purchase call itself got no further than
  // Invoke.
  bus->Publish(OverlayMasterEvent::productPurchaseLoading);
  bus->Publish(OverlayMasterEvent::interstitialLoading);  // not the wrapper's business
  bus->Publish(PaymentsPlatformEvent::productPurchaseError);
  EXPECT_EQ(journal->Take(), (Lines{"Purchase of X is called.", "master ProductPurchase Invoke",
                                    "master ProductPurchase Begin", "extern purchase X", "! Product X purchase error.",
                                    "master ProductPurchase Error", "master ProductPurchase Close"}));
  // A failed purchase reaches listeners as a warning and as the master Error and Close events; the
  // callback handed to Purchase is not run.
  EXPECT_FALSE(errorCalled);

  // The catalogue is read again from the cache when the store says so.
  store->catalogue = {std::make_shared<ProductData>("Y", 5, "USD")};
  bus->Publish(PaymentsPlatformEvent::resolveProductsSuccess);
  EXPECT_NE(store->GetProductData("Y"), nullptr);
}

TEST_F(PaymentsTest, FetchWithADelegateHandsOverTheCatalogueAndTheWaysToDeliver) {
  products->Add("X");
  auto store = Build(false, {std::make_shared<ProductData>("X", 10, "USD")}, {"X", "X"});
  std::shared_ptr<IFetchData> fetched;
  store->Fetch([&](std::shared_ptr<IFetchData> data) { fetched = std::move(data); });
  // The delegate is queued like any other work, so it gets its data at the resolve and not during
  // Fetch.
  EXPECT_FALSE(fetched);
  bus->Publish(PaymentsPlatformEvent::resolvePurchasesSuccess);
  ASSERT_TRUE(fetched);
  ASSERT_EQ(fetched->Products().size(), 1u);
  EXPECT_EQ(fetched->Products()[0]->Tag(), "X");
  journal->Take();
  // Delivers both purchases of X through the template. The call with an action uses the same
  // stored count, finds 2 - 2 = 0 and leaves the action alone.
  fetched->ConsumeProduct("X");
  int byAction = 0;
  fetched->ConsumeProduct("X", [&] { ++byAction; });
  EXPECT_EQ(byAction, 0);  // both already delivered by the template
  EXPECT_EQ(journal->Take().back(), "Products (X) are already consumed.");
}

// The catalogue is empty here, so the record is made up for whatever tag is asked for, and
// products count as ready without any store event.
TEST_F(PaymentsTest, InTheEditorEveryTagIsAThousandTrs) {
  auto store = Build(true);
  auto product = store->GetProductData("anything");
  ASSERT_TRUE(product);
  EXPECT_EQ(product->Tag(), "anything");
  EXPECT_EQ(product->PriceInteger(), 1000);
  EXPECT_EQ(product->PriceSingle(), 1000.0f);
  EXPECT_EQ(product->Currency(), "TRS");
  EXPECT_EQ(product->GetFullPriceInteger(0), "1000 TRS");
  EXPECT_TRUE(store->IsProductsReady());
  EXPECT_FALSE(store->IsPurchaseVisible());
}

TEST(ProductData, PricesFromTextsIntegersAndFloats) {
  struct Case {
    ProductData product;
    std::int32_t integer;
    float single;
  };
  // A text must be a whole number; an empty or absent one means 0. Floats keep their value as the
  // single price, while the integer price rounds halves to the even neighbour: 2.5 gives 2, 3.5
  // gives 4, -2.5 gives -2.
  const Case cases[] = {
      {ProductData("a", "250", "C"), 250, 250.0f},
      {ProductData("a", "", "C"), 0, 0.0f},
      {ProductData("a", std::optional<std::string>{}, "C"), 0, 0.0f},
      {ProductData("a", 7, "C"), 7, 7.0f},
      {ProductData("a", 2.5f, "C"), 2, 2.5f},
      {ProductData("a", 3.5f, "C"), 4, 3.5f},
      {ProductData("a", -2.5f, "C"), -2, -2.5f},
      {ProductData("a", 2.6f, "C"), 3, 2.6f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.product.PriceInteger(), c.integer) << c.single;
    EXPECT_EQ(c.product.PriceSingle(), c.single);
  }
  // Fractions, trailing letters and numbers beyond 32 bits are all refused as bad texts. A float
  // that is too large, such as 3e10, raises overflow_error instead.
  for (const char* bad : {"2.5", "abc", "12abc", "99999999999"})
    EXPECT_THROW(ProductData("a", bad, "C"), PriceFormatError) << bad;
  EXPECT_THROW(ProductData("a", 3e10f, "C"), std::overflow_error);

  const ProductData p("a", 2.5f, "EUR");
  EXPECT_EQ(p.GetFullPriceSingle(0.25f), "2.75 EUR");
  // Plain decimals at any size, as the log lines write numbers.
  EXPECT_EQ(ProductData("a", 100000.0f, "IDR").GetFullPriceSingle(0), "100000 IDR");
  EXPECT_EQ(ProductData("a", 1.5e9f, "IDR").GetFullPriceSingle(0), "1500000000 IDR");
  EXPECT_EQ(ProductData("a", 0.0f, "C").GetFullPriceSingle(1e-7f), "0.0000001 C");
  EXPECT_EQ(p.GetFullPriceInteger(0), "2 EUR");
  auto renamed = p.WithTag("b");
  EXPECT_EQ(renamed->Tag(), "b");
  // The copy is built from the integer price, so the fraction is lost: 2.5 rounds to 2 and comes
  // back as 2.0.
  EXPECT_EQ(renamed->PriceSingle(), 2.0f);  // the whole-number price
}

TEST(PendingActions, RunsInOrderOnceAndKeepsEverythingWhenOneFails) {
  PendingActions pending;
  std::vector<int> ran;
  bool fail = true;
  pending.Subscribe([&] { ran.push_back(1); });
  pending.Subscribe([&] {
    ran.push_back(2);
    if (fail) throw std::runtime_error("no");
  });
  // The second action throws, so neither is removed, not even the first, which had finished.
  EXPECT_THROW(pending.Invoke(), std::runtime_error);
  EXPECT_EQ(pending.Count(), 2u);
  fail = false;
  // Work queued by an action waits for the next run.
  pending.Subscribe([&] { pending.Subscribe([&] { ran.push_back(4); }); });
  pending.Invoke();
  // The retry starts from the beginning, so action 1 runs a second time. Queued work therefore has
  // to tolerate being repeated after a failure further down the queue.
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 1, 2}));
  EXPECT_EQ(pending.Count(), 1u);
  pending.Invoke();
  EXPECT_EQ(ran.back(), 4);
  EXPECT_EQ(pending.Count(), 0u);
}

}  // namespace
}  // namespace tarsa
