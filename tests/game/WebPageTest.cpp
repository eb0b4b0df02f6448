// The game as the browser build runs it, headless: the hosting page names the platform, shows
// the advertisements the SDK asks it for and answers through named messages to "JSCallbacks".
// (engine::HostPage stands in for the page: it keeps the calls and answers the platform.)
#include <algorithm>
#include <stdexcept>

#include "Factory/Bootstrap.h"
#include "GameFixture.h"
#include "Interfaces/Ads/IAds.h"
#include "Interfaces/Platform/IPlatform.h"
#include "Master/TarsaSDK.h"
#include "Modules/Web/WebPageAds.h"
#include "_Scripts/LoadLevel.h"
#include "_Scripts/PauseGame.h"
#include "engine/HostPage.h"

namespace gametest {
namespace {

// Traffic runs both ways here: what the game asks of the page is read from the calls HostPage
// keeps, and the page's replies are sent in with Answer.
class WebPage : public GameTest {
 protected:
  engine::HostPage& Page() { return engine->GetService<engine::HostPage>(); }
  long PageCalls(const std::string& name) {
    const auto& calls = Page().Calls();
    return std::count_if(calls.begin(), calls.end(), [&](const auto& c) { return c.first == name; });
  }
  long Interstitials() { return PageCalls(tarsa::WebPageAds::kShowInterstitial); }
  // The message is handled inside SendMessage; the frame after it lets the engine act on the
  // result before the test looks.
  void Answer(const std::string& operation, const std::string& value) {
    engine->SendMessage("JSCallbacks", operation, value);
    Frames(1);
  }
  void PressEscape() {
    backend->PressKey(engine::Key::Escape);
    Frames(3);
  }
  // The texts logged since `from`, in order, that contain one of `wanted`.
  std::vector<std::string> Lines(std::size_t from, const std::vector<std::string>& wanted) {
    // Collects the matching entries of `wanted`, not the full log texts, so the result can be
    // compared directly with the list passed in. `from` is an index into the log, valid only while
    // the log is not cleared after it was taken.
    std::vector<std::string> out;
    const auto texts = log.Texts();
    for (std::size_t i = from; i < texts.size(); ++i)
      for (const std::string& w : wanted)
        if (texts[i].find(w) != std::string::npos) out.push_back(w);
    return out;
  }
};

TEST_F(WebPage, ThePageNamesThePlatformAndItsAdvertisementPausesTheGameUntilItsClose) {
  // Set before Open, because the platform's name is read during start-up.
  hostedPlatform = "Web_TarsaGames";
  Open(LevelScene(1));
  EXPECT_EQ(tarsa::TarsaSDK::Platform()->Current(), tarsa::PlatformType::Web_TarsaGames);
  StartLevel();
  Seconds(1);
  // Makes sure the game is running first, so the zero time scale later can only come from the
  // pause.
  ASSERT_EQ(engine->TimeScale(), 1.0);

  const std::size_t from = log.Texts().size();
  tarsa::TarsaSDK::Ads()->InvokeInterstitial(nullptr);
  Frames(2);
  ASSERT_EQ(Interstitials(), 1) << "the page was not asked to show the interstitial";
  Answer("OnInterstitialEvent", "Begin");
  // Taken once the page has answered "Begin". Game time must stand still from here, so the later
  // comparison is for exact equality.
  const double gameTime = engine->Time().time;
  Seconds(2);  // the page shows it for a while
  tarsa::TarsaSDK::Ads()->InvokeInterstitial(nullptr);
  Frames(2);
  // Still 1, the first request's call: the second InvokeInterstitial got no further than the SDK.
  EXPECT_EQ(Interstitials(), 1) << "a second advertisement was asked for while one is on screen";
  EXPECT_EQ(engine->Time().time, gameTime) << "game time ran under the advertisement";
  EXPECT_EQ(engine->TimeScale(), 0.0);
  EXPECT_TRUE(engine->Audio().Listener().pause);
  Answer("OnInterstitialEvent", "Close");
  EXPECT_EQ(engine->TimeScale(), 1.0);
  EXPECT_FALSE(engine->Audio().Listener().pause);
  const std::vector<std::string> order{
      "Platform interstitial begin.", "Pause True by Interstitial, there are 1 sources.",
      "Platform interstitial close.", "Pause False by Interstitial, there are 0 sources."};
  // Comparing whole lists catches a missing, repeated or misplaced line. The sources go from 1 to
  // 0, so nothing else holds the pause after the close.
  EXPECT_EQ(Lines(from, order), order);

  // Within the cooldown the pause menu asks the page for nothing.
  PressEscape();
  // Shows that the key press did open the pause menu, so the unchanged count below is not just a
  // press that went nowhere.
  EXPECT_TRUE(Get<game::PauseGame>(level::kGame).isPause);
  EXPECT_EQ(Interstitials(), 1);
}

TEST_F(WebPage, AnAnswerTheBridgeDoesNotKnowComesBackToThePageAndChangesNothing) {
  hostedPlatform = "Web_TarsaGames";
  Open(LevelScene(1));
  StartLevel();
  const std::size_t from = log.Texts().size();
  // The exception comes straight out of SendMessage to the sender. A try block is used rather than
  // EXPECT_THROW so that its message can be checked too. Event values are case-sensitive: "Close"
  // is known, "close" is not.
  try {
    engine->SendMessage("JSCallbacks", "OnInterstitialEvent", "close");
    FAIL() << "the lower-case close went through";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "OnInterstitialEvent received unknown eventValue: close.");
  }
  // Neither a begin nor a close was logged, so the value was refused before any advertisement
  // event was raised.
  EXPECT_TRUE(Lines(from, {"Platform interstitial"}).empty());
  Frames(5);
  EXPECT_EQ(engine->TimeScale(), 1.0);
}

TEST_F(WebPage, HidingThePagePausesTheGameAndShowingItResumes) {
  hostedPlatform = "Web_TarsaGames";
  Open(LevelScene(1));
  StartLevel();
  Answer("OnWebDocumentPause", "True");
  EXPECT_EQ(engine->TimeScale(), 0.0);
  EXPECT_TRUE(engine->Audio().Listener().pause);
  // Searches the whole log from index 0. The line names its own source, WebDocumentPause, apart
  // from the Interstitial one.
  EXPECT_FALSE(Lines(0, {"Pause True by WebDocumentPause, there are 1 sources."}).empty());
  Answer("OnWebDocumentPause", "False");
  EXPECT_EQ(engine->TimeScale(), 1.0);
  EXPECT_FALSE(engine->Audio().Listener().pause);
}

TEST_F(WebPage, OnVKontakteNoInterstitialIsRequestedBeforeTheFirstWinAndOneIsAfterIt) {
  hostedPlatform = "Web_VKontakte";
  Open(LevelScene(1));
  EXPECT_EQ(tarsa::TarsaSDK::Platform()->Current(), tarsa::PlatformType::Web_VKontakte);
  StartLevel();
  Seconds(1);
  // The first press pauses and the second resumes, so the level is running again when
  // PlayToOutcome needs it.
  PressEscape();
  PressEscape();
  EXPECT_EQ(Interstitials(), 0) << "a pause before any win asked the page for an advertisement";

  ASSERT_TRUE(PlayToOutcome(true));
  ASSERT_TRUE(Shown(level::kWinPanel));
  Get<game::LoadLevel>(level::kGame).Restart();  // the level change asks for one now
  Seconds(1);
  // The count covers the whole test: 0 before the win, exactly 1 once the level has been
  // restarted.
  EXPECT_EQ(Interstitials(), 1);
}

TEST_F(WebPage, APlatformNameThatIsNoPlatformStopsTheStartUpNamingIt) {
  hostedPlatform = "Web_Nowhere";
  // The exception leaves Open itself, while the reason stays readable through
  // Bootstrap::StartupFailure afterwards. The quotes in the search make it match the complete
  // name.
  EXPECT_THROW(Open(names::kMenuScene), std::runtime_error);
  EXPECT_NE(tarsa::Bootstrap::StartupFailure().find("'Web_Nowhere'"), std::string::npos)
      << tarsa::Bootstrap::StartupFailure();
}

// An advertisement the page began and then failed: the SDK no longer counts it as on screen, so
// the next request goes to the page instead of being refused as already visible.
struct PageAdCase {
  const char* name;
  const char* operation;  // how the page answers
  const char* service;    // what the SDK asks the page for
  void (*request)(tarsa::IAds&);
  bool (*visible)(const tarsa::IAds&);
};

class PageAdError : public WebPage, public ::testing::WithParamInterface<PageAdCase> {};

TEST_P(PageAdError, ClearsTheVisibleFlagSoTheNextRequestReachesThePage) {
  const PageAdCase& c = GetParam();
  hostedPlatform = "Web_TarsaGames";
  Open(LevelScene(1));
  StartLevel();
  tarsa::IAds& ads = *tarsa::TarsaSDK::Ads();
  c.request(ads);
  Frames(2);
  ASSERT_EQ(PageCalls(c.service), 1);
  Answer(c.operation, "Begin");
  ASSERT_TRUE(c.visible(ads));
  Answer(c.operation, "Error");
  EXPECT_FALSE(c.visible(ads));

  c.request(ads);
  Frames(2);
  EXPECT_EQ(PageCalls(c.service), 2) << "the request after the error did not reach the page";
  EXPECT_FALSE(log.Contains("is already visible."));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PageAdError,
    ::testing::Values(PageAdCase{"Interstitial", "OnInterstitialEvent", tarsa::WebPageAds::kShowInterstitial,
                                 [](tarsa::IAds& a) { a.InvokeInterstitial(nullptr); },
                                 [](const tarsa::IAds& a) { return a.IsInterstitialVisible(); }},
                      PageAdCase{"Rewarded", "OnRewardedEvent", tarsa::WebPageAds::kShowRewarded,
                                 [](tarsa::IAds& a) { a.InvokeRewarded([] {}, nullptr, nullptr, "coins"); },
                                 [](const tarsa::IAds& a) { return a.IsRewardedVisible(); }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace gametest
