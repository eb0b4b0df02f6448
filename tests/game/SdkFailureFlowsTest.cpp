// The SDK's ad flows in the whole game when a handler on the way fails: the countdown, the
// rewarded video on the test network, and the banner hidden and shown again.
#include <adnetwork/TestNetwork.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "GameFixture.h"
#include "Interfaces/Ads/IAds.h"
#include "Master/TarsaSDK.h"

namespace gametest {
namespace {

// `ads` and `network` stay null until OpenWithAdsLoaded has run, so each test calls it before
// anything else.
class SdkFailureFlows : public GameTest {
 protected:
  // A level as it opens, with the test network's ads loaded.
  void OpenWithAdsLoaded() {
    Open(LevelScene(1));
    Seconds(1.1);
    ads = tarsa::TarsaSDK::Ads();
    network = &adnetwork::TestNetwork::Current();
  }
  bool Drawn(const std::string& text) const { return engine->Gui().FindText(text) != nullptr; }
  // Counts log texts that contain `text` anywhere; one text counts once however often it repeats
  // the words.
  long Count(const std::string& text) const {
    const auto texts = log.Texts();
    return std::count_if(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(text) != t.npos; });
  }
  // Stricter than Count: the line must be at error level and equal `text` in full, so the expected
  // strings carry the whole message.
  bool LoggedError(const std::string& text) const {
    const auto& lines = log.Lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const engine::LogLine& l) { return l.level == engine::LogLevel::Error && l.text == text; });
  }

  std::shared_ptr<tarsa::IAds> ads;
  adnetwork::TestNetwork* network = nullptr;
};

TEST_F(SdkFailureFlows, ACountdownWhoseHandlerFailsEndsAndALaterInterstitialPlays) {
  OpenWithAdsLoaded();
  int closes = 0;
  // The first callback counts closes; the second throws while the countdown runs. The two ones
  // give a second of "Pause in 1", then a second of "Ad starts in 1", and the checks below follow
  // those steps.
  ads->InvokeCountdown(
      1, 1, [&] { ++closes; }, [] { throw std::runtime_error("afterWarning broke"); }, nullptr);
  Frames(1);
  EXPECT_TRUE(Drawn("Pause in 1"));
  Seconds(1);
  EXPECT_TRUE(LoggedError("CountdownInterstitial: A handler of countdownBeforePause failed: afterWarning broke"));
  EXPECT_TRUE(log.Contains("Pause True by Countdown")) << "the pause is taken all the same";
  EXPECT_TRUE(Drawn("Ad starts in 1"));

  Seconds(1);
  // Half a second of slack on top of the countdown's second. It is an assertion because the steps
  // after it need the advertisement on screen.
  ASSERT_TRUE(Until([&] { return network->InterstitialVisible(); }, 0.5)) << "the countdown announced its interstitial";
  Frames(1);
  EXPECT_FALSE(Drawn("Pause in 1"));
  EXPECT_FALSE(Drawn("Ad starts in 1"));
  EXPECT_TRUE(log.Contains("Pause False by Countdown"));
  Seconds(2);
  const engine::GuiDrawCall* close = engine->Gui().FindButton(adnetwork::TestNetwork::kCloseText);
  ASSERT_NE(close, nullptr);
  backend->ClickRect(close->rect);
  Frames(3);
  EXPECT_FALSE(network->InterstitialVisible());
  // Exactly one close reaches the caller, though another handler of the same request threw.
  EXPECT_EQ(closes, 1);

  // Past the cooldown (on the wall clock) the next request plays.
  engine->Clock().Set(engine->Clock().Now() + std::chrono::seconds(61));
  // Drops the first advertisement's lines, so the checks below see only what the second request
  // logs.
  log.Clear();
  ads->InvokeInterstitial(nullptr);
  Frames(2);
  EXPECT_TRUE(log.Contains("AppodealAds: Playing interstitial."));
  // A countdown that the exception left marked as running would refuse this request with that
  // message.
  EXPECT_FALSE(log.Contains("Countdown already in progress."));
  EXPECT_TRUE(network->InterstitialVisible());
}

TEST_F(SdkFailureFlows, ARewardedVideoWhoseRewardFailsFinishesOnceAndCloses) {
  OpenWithAdsLoaded();
  int closes = 0;
  // The reward's name is in no rewards template, so the handler of the finished event throws when
  // it looks the name up.
  ads->InvokeRewarded("no-such-reward", nullptr, [&] { ++closes; });
  Frames(1);
  ASSERT_TRUE(network->RewardedVisible());
  Seconds(network->Def().rewardedSeconds + 0.5);
  EXPECT_FALSE(network->RewardedVisible());
  EXPECT_FALSE(ads->IsRewardedVisible());
  // One finish and one close: the failure neither repeats the finish nor keeps the close from
  // arriving, which still reports the video as finished.
  EXPECT_EQ(Count("OnRewardedVideoFinished("), 1);
  EXPECT_EQ(Count("OnRewardedVideoClosed(bool finished:True)"), 1);
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(LoggedError(
      "Test ad network: the RewardedVideoFinished handler failed: There is no (no-such-reward) in rewards template."));
}

TEST_F(SdkFailureFlows, ABannerHiddenAndShownAgainIsVisible) {
  OpenWithAdsLoaded();
  // The second round is the one that matters: a visible flag left over from the first would make
  // InvokeBanner refuse.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ads->InvokeBanner();
    Frames(1);
    EXPECT_TRUE(ads->IsBannerVisible());
    EXPECT_TRUE(network->BannerVisible());
    EXPECT_TRUE(engine->Gui().FindButton(adnetwork::TestNetwork::kBannerText));
    ads->DisableBanner();
    Frames(1);
    EXPECT_FALSE(ads->IsBannerVisible());
    EXPECT_FALSE(engine->Gui().FindButton(adnetwork::TestNetwork::kBannerText));
  }
  // The log is not cleared between rounds, so this covers both.
  EXPECT_FALSE(log.Contains("Banner is already visible."));
}

}  // namespace
}  // namespace gametest
