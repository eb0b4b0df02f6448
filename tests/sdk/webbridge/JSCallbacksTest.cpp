// The web callback bridge: every operation and value to its one record, exact (case-sensitive)
// values and error texts, the score table text, and the surviving "JSCallbacks" object.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "../../engine/EngineFixture.h"
#include "CoreInterfaces/Errors.h"
#include "Modules/Core/EventAggregator.h"
#include "Modules/Core/JSCallbacks.h"
#include "Modules/Core/PauseTemplate/DefaultPauseTemplate.h"
#include "Modules/Core/PlatformEvents.h"

namespace tarsa {
namespace {

using Operation = void (JSCallbacks::*)(const JSCallbacks::EventValue&);
using Journal = std::vector<std::string>;

// Writes every record the bridge may publish to one journal, as "Record Source Type".
class Journaling final : public ISubscriber<PauseSharedEvent>,
                         public ISubscriber<AdsPlatformEvent>,
                         public ISubscriber<PaymentsPlatformEvent>,
                         public ISubscriber<PrefsPlatformEvent>,
                         public ISubscriber<SocialsPlatformEvent> {
 public:
  void OnEvent(const PauseSharedEvent& e) override {
    // This record carries a flag instead of an event type, so the third word is spelled here
    // rather than by Note: a hidden page gives "Pause WebDocumentPause True".
    journal.push_back("Pause " + ToString(e.eventSource) + (e.pauseValue ? " True" : " False"));
  }
  void OnEvent(const AdsPlatformEvent& e) override { Note("Ads", e.eventSource, e.eventType); }
  void OnEvent(const PaymentsPlatformEvent& e) override { Note("Payments", e.eventSource, e.eventType); }
  void OnEvent(const PrefsPlatformEvent& e) override { Note("Prefs", e.eventSource, e.eventType); }
  void OnEvent(const SocialsPlatformEvent& e) override {
    Note("Socials", e.eventSource, e.eventType);
    // Note must have pushed its line first, since back() extends that line. Brackets appear only
    // when a text is present, so a Success with an empty text would read "[]" and stay distinct
    // from a record without one.
    if (e.eventValue) journal.back() += " [" + *e.eventValue + "]";
  }
  // One list for the five record types, in order of arrival, so a comparison checks the order and
  // number of records as well as their content.
  Journal journal;

 private:
  // The record word comes from the overload that was called, so an event published as the wrong
  // type shows up as a different first word.
  void Note(const char* record, EventSource s, EventType t) {
    journal.push_back(std::string(record) + " " + ToString(s) + " " + ToString(t));
  }
};

class JSCallbacksTest : public enginetest::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Scene("Menu", R"({"objects": [{"name": "Camera"}]})");
    Scene("Level1", R"({"objects": [{"name": "Player"}]})");
    Start();
    engine->LoadSceneNow("Menu");
    // The same recorder is subscribed once per record type. If one were left out, its records
    // would go unseen and a check for an empty journal would pass without proving anything.
    bus->Subscribe<PauseSharedEvent>(records);
    bus->Subscribe<AdsPlatformEvent>(records);
    bus->Subscribe<PaymentsPlatformEvent>(records);
    bus->Subscribe<PrefsPlatformEvent>(records);
    bus->Subscribe<SocialsPlatformEvent>(records);
    // Created after the subscriptions, so anything published during creation would also land in
    // the journal.
    callbacks = &JSCallbacks::Create(*engine, bus);
  }
  // The error text of a call that must fail with invalid_argument.
  std::string FailureOf(Operation op, const JSCallbacks::EventValue& value) {
    try {
      // Only invalid_argument is turned into text; any other exception escapes and fails the test.
      std::invoke(op, callbacks, value);
    } catch (const std::invalid_argument& e) {
      return e.what();
    }
    // Matches no expected error text, so a value that is wrongly accepted fails the comparison.
    return "(no failure)";
  }

  std::shared_ptr<EventAggregator> bus = std::make_shared<EventAggregator>();
  std::shared_ptr<Journaling> records = std::make_shared<Journaling>();
  // Not owned by the fixture; set at the end of SetUp.
  JSCallbacks* callbacks = nullptr;
};

// One row: the operation, the text passed to it and the exact journal line it must produce.
struct Translation {
  Operation op;
  const char* value;
  const char* record;
};

TEST_F(JSCallbacksTest, EveryValueBecomesOneRecord) {
  const Translation table[] = {
      {&JSCallbacks::OnWebDocumentPause, "True", "Pause WebDocumentPause True"},
      {&JSCallbacks::OnWebDocumentPause, "False", "Pause WebDocumentPause False"},
      {&JSCallbacks::OnExternalPause, "True", "Pause ExternalPause True"},
      {&JSCallbacks::OnExternalPause, "False", "Pause ExternalPause False"},
      {&JSCallbacks::OnInterstitialEvent, "Begin", "Ads Interstitial Begin"},
      {&JSCallbacks::OnInterstitialEvent, "Close", "Ads Interstitial Close"},
      {&JSCallbacks::OnInterstitialEvent, "Error", "Ads Interstitial Error"},
      {&JSCallbacks::OnRewardedEvent, "Begin", "Ads Rewarded Begin"},
      {&JSCallbacks::OnRewardedEvent, "Success", "Ads Rewarded Success"},
      {&JSCallbacks::OnRewardedEvent, "Close", "Ads Rewarded Close"},
      {&JSCallbacks::OnRewardedEvent, "Error", "Ads Rewarded Error"},
      {&JSCallbacks::OnResolveProducts, "Success", "Payments ResolveProducts Success"},
      {&JSCallbacks::OnResolveProducts, "Error", "Payments ResolveProducts Error"},
      {&JSCallbacks::OnResolvePurchases, "Success", "Payments ResolvePurchases Success"},
      {&JSCallbacks::OnResolvePurchases, "Error", "Payments ResolvePurchases Error"},
      {&JSCallbacks::OnPurchaseEvent, "Success", "Payments ProductPurchase Success"},
      {&JSCallbacks::OnPurchaseEvent, "Error", "Payments ProductPurchase Error"},
      {&JSCallbacks::OnResolveSaves, "Success", "Prefs ResolvePrefs Success"},
      {&JSCallbacks::OnResolveSaves, "Error", "Prefs ResolvePrefs Error"},
      {&JSCallbacks::OnWriteSaves, "Success", "Prefs WritePrefs Success"},
      {&JSCallbacks::OnWriteSaves, "Error", "Prefs WritePrefs Error"},
  };
  for (const Translation& t : table) {
    SCOPED_TRACE(std::string(t.value) + " -> " + t.record);
    // The whole journal is compared with a single line, so lines left from the previous row would
    // fail this one.
    records->journal.clear();
    std::invoke(t.op, callbacks, JSCallbacks::EventValue(t.value));
    EXPECT_EQ(records->journal, Journal{t.record});
  }
}

// The name is spelled out because the error text begins with it.
struct Rejection {
  Operation op;
  const char* name;
};

TEST_F(JSCallbacksTest, AnyOtherValueFailsWithTheOperationsTextAndPublishesNothing) {
  const Rejection operations[] = {
      {&JSCallbacks::OnWebDocumentPause, "OnWebDocumentPause"},
      {&JSCallbacks::OnExternalPause, "OnExternalPause"},
      {&JSCallbacks::OnInterstitialEvent, "OnInterstitialEvent"},
      {&JSCallbacks::OnRewardedEvent, "OnRewardedEvent"},
      {&JSCallbacks::OnResolveProducts, "OnResolveProducts"},
      {&JSCallbacks::OnResolvePurchases, "OnResolvePurchases"},
      {&JSCallbacks::OnPurchaseEvent, "OnPurchaseEvent"},
      {&JSCallbacks::OnResolveSaves, "OnResolveSaves"},
      {&JSCallbacks::OnWriteSaves, "OnWriteSaves"},
  };
  // Case, blanks, another operation's value, the empty text and no text at all.
  const std::pair<JSCallbacks::EventValue, std::string> values[] = {
      {"close", "close"},           {"true", "true"}, {"Success ", "Success "},
      {"Unconsumed", "Unconsumed"}, {"", ""},         {std::nullopt, ""}};
  // Runs 9 operations against 6 values. The value is quoted exactly, so "Success " ends the
  // message with "Success ." and both the empty text and no text end it with "eventValue: .".
  for (const Rejection& r : operations)
    for (const auto& [value, shown] : values)
      EXPECT_EQ(FailureOf(r.op, value), std::string(r.name) + " received unknown eventValue: " + shown + ".");
  // The journal is not cleared between calls, so this one check covers all 54 of them.
  EXPECT_TRUE(records->journal.empty());
  // Checked apart from the shared values because other operations, such as OnRewardedEvent, accept
  // "Success".
  EXPECT_EQ(FailureOf(&JSCallbacks::OnInterstitialEvent, "Success"),
            "OnInterstitialEvent received unknown eventValue: Success.");
}

TEST_F(JSCallbacksTest, TheScoreTableTextPassesUnchangedAndNoTextIsTheErrorRecord) {
  // Non-ASCII letters and trailing blanks inside the name would reveal any trimming or re-encoding
  // on the way.
  const std::string table = R"({"entries": [{"rank": 1, "score": 920, "name": "Ана  "}]})";
  callbacks->OnResolveScoreTable(table);
  callbacks->OnResolveScoreTable("");
  callbacks->OnResolveScoreTable(std::nullopt);
  callbacks->OnScoreTableError();
  // Only the first call yields Success. Empty text, no text and the explicit error call each give
  // the same Error line, without brackets.
  EXPECT_EQ(records->journal, (Journal{"Socials ScoreTable Success [" + table + "]", "Socials ScoreTable Error",
                                       "Socials ScoreTable Error", "Socials ScoreTable Error"}));
}

// Holds from one source are not counted: if they were, two True and one False would leave one hold
// and the time scale at 0.
TEST_F(JSCallbacksTest, AHiddenPageHeldTwiceIsReleasedByOneFalse) {
  auto pause = std::make_shared<DefaultPauseTemplate>();
  // Joins the template to the same bus, the only link between it and the bridge, so it must come
  // before the first pause call.
  pause->Initialize(bus);
  callbacks->OnWebDocumentPause("True");
  callbacks->OnWebDocumentPause("True");
  EXPECT_EQ(engine->TimeScale(), 0);
  callbacks->OnWebDocumentPause("False");
  EXPECT_FALSE(pause->IsPauseActive());
  EXPECT_EQ(engine->TimeScale(), 1);
}

TEST_F(JSCallbacksTest, TheObjectSurvivesSceneChanges) {
  engine::GameObject* object = engine->Find("JSCallbacks");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetComponent<JSCallbacks>(), callbacks);
  engine->LoadScene("Level1");
  // The new scene is expected only after a frame has run, unlike LoadSceneNow in SetUp.
  Frames(1);
  ASSERT_EQ(engine->ActiveSceneName(), "Level1");
  // The camera belongs to "Menu", so its absence shows that the old scene's objects really went
  // away.
  EXPECT_EQ(engine->Find("Camera"), nullptr);
  // Comparing addresses rules out a new object under the same name; the assertion also guards the
  // dereference below.
  ASSERT_EQ(engine->Find("JSCallbacks"), object);
  object->GetComponent<JSCallbacks>()->OnInterstitialEvent("Begin");
  EXPECT_EQ(records->journal, Journal{"Ads Interstitial Begin"});
}

TEST_F(JSCallbacksTest, ACallBeforeTheBusIsGivenFailsInsteadOfBeingLost) {
  // Adding the component directly bypasses Create, which is where the bus is handed over.
  auto& bare = engine->CreateObject("Bare")->AddComponent<JSCallbacks>();
  // "Begin" is a value this operation accepts, so the failure comes from the absent bus and not
  // from the text.
  EXPECT_THROW(bare.OnInterstitialEvent("Begin"), MissingObjectError);
  EXPECT_THROW(bare.OnScoreTableError(), MissingObjectError);
}

}  // namespace
}  // namespace tarsa
