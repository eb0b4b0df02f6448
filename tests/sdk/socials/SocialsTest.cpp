// Socials, player, analytics, platform and flags stand-by providers.
#include <gtest/gtest.h>

#include "Modules/Common/AnalyticsFacade.h"
#include "Modules/Common/ScoreTable.h"
#include "Modules/Core/EventAggregator.h"
#include "Modules/Core/SharedEvents.h"
#include "Modules/Decoy/DecoyEventsReporter.h"
#include "Modules/Decoy/DecoyFlags.h"
#include "Modules/Decoy/DecoyGameReady.h"
#include "Modules/Decoy/DecoyGameplayReporter.h"
#include "Modules/Decoy/DecoyPlatform.h"
#include "Modules/Decoy/DecoyPlayer.h"
#include "Modules/Decoy/DecoySocials.h"
#include "Modules/Engine/EnginePrefs.h"
#include "prefs/PrefsFixture.h"

namespace tarsa {
namespace {

// Checks the stand-by modules by what they return, log and store. A LogRecorder subscribed to the
// event bus collects their messages, and a test compares the whole list, so an extra message fails
// it as well as a missing one. Scores are the exception to doing nothing: DecoySocials writes them
// through EnginePrefs, and SocialsTest reads the stored record back. Calling Boot again in a test
// plays a restart of the game, where stored data is all that carries over.
class LogRecorder final : public ISubscriber<LoggerSharedEvent> {
 public:
  void OnEvent(const LoggerSharedEvent& e) override { texts.push_back(e.sourceName + ": " + e.message); }
  std::vector<std::string> texts;
};

class SocialsTest : public testing::PrefsFixture {
 protected:
  // Builds the modules anew each time, with a new bus and an empty log, so what a test reads after
  // a second call cannot come from memory these objects held.
  void Boot(bool editor = false) override {
    // Dropped before the base class boots, socials first because it was made with the prefs. Both
    // are null the first time.
    socials.reset();
    prefs.reset();
    PrefsFixture::Boot(editor);
    bus = std::make_shared<EventAggregator>();
    log = std::make_shared<LogRecorder>();
    // Subscribed before DecoySocials exists, so a message sent while it is created would be
    // recorded too.
    bus->Subscribe<LoggerSharedEvent>(log);
    prefs = std::make_shared<EnginePrefs>();
    socials = DecoySocials::Create(bus, prefs);
  }
  void TearDown() override {
    // The modules go before the base class takes down what they ran on.
    socials.reset();
    prefs.reset();
    bus.reset();
    PrefsFixture::TearDown();
  }

  std::shared_ptr<EventAggregator> bus;
  std::shared_ptr<LogRecorder> log;
  std::shared_ptr<EnginePrefs> prefs;
  std::shared_ptr<DecoySocials> socials;
};

TEST_F(SocialsTest, ScoresLiveInTheDefaultPrefsContainerAndSurviveARestart) {
  // Nothing is stored yet, so the caller's default comes back; -1 cannot be mistaken for a score
  // of 0.
  EXPECT_EQ(socials->GetScore("best", -1), -1);
  socials->SetScore("best", 7);
  EXPECT_EQ(socials->GetScore("best", 0), 7);
  // The score is stored under its bare name, with no prefix.
  EXPECT_EQ(Record(), R"({"best":7})");
  Boot();
  EXPECT_EQ(socials->GetScore("best", 0), 7);
  // Scores and ordinary prefs share one set of keys: a pref called "best" and a score called
  // "best" are the same value.
  EXPECT_EQ(prefs->GetInt("best", 0), 7);
  EXPECT_TRUE(log->texts.empty());  // scores are not logged
}

TEST_F(SocialsTest, InsideTheEditorScoresStillGoThroughPrefs) {
  // Replaces the modules made by the ordinary boot with ones running in editor mode.
  Boot(/*editor=*/true);
  socials->SetScore("best", 9);
  EXPECT_EQ(socials->GetScore("best", 0), 9);
  EXPECT_EQ(Record(), R"({"best":9})");
}

// These calls leave a log line and nothing else; the stored record must still be absent at the
// end.
TEST_F(SocialsTest, PlatformCallsOnlyLogAndTheScoreTableCallbacksAreKeptButNeverCalled) {
  int calls = 0;
  socials->ShareThisGame();
  socials->SuggestGames();
  socials->RequestGameRating();
  socials->InvokeLeaderboard("level-3");
  // Both callbacks raise the same counter, so one check covers success and error.
  socials->GetScoreTable(
      "best", 10, true, 2,
      [&] {
        ++calls;
        return std::shared_ptr<IScoreTable>();
      },
      [&] { ++calls; });
  // The texts name the operation without its arguments: "level-3" does not appear.
  EXPECT_EQ(log->texts, (std::vector<std::string>{
                            "DecoySocials: ShareThisGame called.", "DecoySocials: SuggestGames called.",
                            "DecoySocials: RequestGameRating called.", "DecoySocials: InvokeLeaderboard called.",
                            "DecoySocials: GetScoreTable called."}));
  EXPECT_EQ(calls, 0);
  // The callbacks can be read back from the module, which shows they were kept although the
  // counter stayed at 0.
  EXPECT_TRUE(socials->OnScoreTableResolve());
  EXPECT_TRUE(socials->OnScoreTableError());
  EXPECT_EQ(Record(), "<absent>");
}

// With two rows the valid indexes are 0 and 1. Both 2 and -1 throw, so a negative index is not
// wrapped round to a large one that slips through.
TEST(ScoreTable, HoldsItsRowsAndRefusesAnIndexOutOfRange) {
  ScoreTable table({{"ann", 1, 900, ""}, {"bob", 2, 850, "https://example.org/b.png"}});
  EXPECT_EQ(table.Count(), 2);
  EXPECT_EQ(table.Item(1).name, "bob");
  EXPECT_THROW((void)table.Item(2), std::out_of_range);
  EXPECT_THROW((void)table.Item(-1), std::out_of_range);
  EXPECT_EQ(ScoreTable().Count(), 0);
}

// Each facade call must reach exactly one reporter; the source name in the log tells which one.
TEST(DecoyAnalytics, TheFacadePassesEachCallToItsReporterWhichLogsIt) {
  auto bus = std::make_shared<EventAggregator>();
  auto log = std::make_shared<LogRecorder>();
  bus->Subscribe<LoggerSharedEvent>(log);
  AnalyticsFacade analytics(std::make_shared<DecoyGameReady>(bus), std::make_shared<DecoyEventsReporter>(bus),
                            std::make_shared<DecoyGameplayReporter>(bus));
  analytics.GameIsReady();
  // The three forms of Report differ in their arguments, and each leaves its own text, so a call
  // that lands in the wrong overload is noticed.
  analytics.Report("level_1");
  analytics.Report("level_1", EventStatus::Complete);
  analytics.Report("purchase", EventParameters{{"coins", 5}});
  analytics.GameplayStart();
  analytics.GameplayStop();
  EXPECT_EQ(log->texts, (std::vector<std::string>{
                            "DecoyGameReady: GameIsReady called.",
                            "DecoyEventsReporter: Report level_1 called.",
                            "DecoyEventsReporter: Report level_1 with status Complete called.",
                            "DecoyEventsReporter: Report purchase with dictionary called.",
                            "DecoyGameplayReporter: GameplayStart called.",
                            "DecoyGameplayReporter: GameplayStop called.",
                        }));
}

TEST(DecoyPlatformState, NoFeatureAnUnknownPlatformNoFlagsAndAPlayerWhoNeverSignsIn) {
  DecoyPlatform platform;
  EXPECT_EQ(platform.Current(), PlatformType::Unknown);
  // The loop reports a failure for each feature that claims to be available, though not which one
  // it is.
  for (bool available :
       {platform.IsAdsAvailable(), platform.IsBannerAvailable(), platform.IsInterstitialAvailable(),
        platform.IsRewardedAvailable(), platform.IsCombineAdsAvailable(), platform.IsPaymentsAvailable(),
        platform.IsShareGameAvailable(), platform.IsSuggestGamesAvailable()})
    EXPECT_FALSE(available);

  DecoyFlags flags;
  EXPECT_FALSE(flags.HasKey("anything"));
  // The defaults differ from false, zero and empty, so a provider that ignored them would fail
  // here.
  EXPECT_TRUE(flags.GetBool("b", true));
  EXPECT_EQ(flags.GetInt("i", 4), 4);
  EXPECT_EQ(flags.GetFloat("f", 2.5f), 2.5f);
  EXPECT_EQ(flags.GetString("s", "x"), "x");

  auto bus = std::make_shared<EventAggregator>();
  auto log = std::make_shared<LogRecorder>();
  bus->Subscribe<LoggerSharedEvent>(log);
  DecoyPlayer player(bus);
  // Asking to sign in is logged but changes nothing: the player stays unauthorized, and the texts
  // below are there all the same.
  player.InvokeAuthorization();
  EXPECT_FALSE(player.IsAuthorized());
  EXPECT_EQ(log->texts, std::vector<std::string>{"DecoyPlayer: InvokeAuthorization is called."});
  EXPECT_EQ(player.Name(), "Decoy Player");
  EXPECT_EQ(player.Username(), "username");
  EXPECT_EQ(player.PlatformId(), "decoy-id");
  EXPECT_EQ(player.PlatformToken(), "stub-bearer");
}

}  // namespace
}  // namespace tarsa
