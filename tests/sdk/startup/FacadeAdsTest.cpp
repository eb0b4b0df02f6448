// Advertisement requests through the facade, as a game makes them, on the SDK built from the
// game's settings records (the Android provider on the local test network): every request ends
// with its callbacks or is refused with a warning, never dropped without a word.
#include <adnetwork/TestNetwork.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Master/Startup.h"
#include "Master/TarsaSDK.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/headless/HeadlessBackend.h"

namespace {
using namespace tarsa;
using Lines = std::vector<std::string>;

class FacadeAds : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::EngineConfig config;
    config.assetsPath = STRAYBULLET_ASSETS_DIR;
    config.startupHooks.push_back(StartupHook);
    engine = std::make_unique<engine::Engine>(config);
    engine->SetBackend(&backend);
    adnetwork::TestNetwork::Current().Configure({});  // as it comes, whatever ADNETWORK_TEST says
    engine->RunStartupHooks();
    ASSERT_TRUE(TarsaSDK::IsInitialized()) << StartupFailure();
    log.Clear();
  }
  // The ads module's log lines ("! " before a warning) and the test's own notes, in order.
  Lines Take() {
    Lines out;
    for (const auto& line : log.Lines())
      if (line.text.starts_with("AppodealAds: "))
        out.push_back((line.level == engine::LogLevel::Warning ? "! " : "") + line.text);
    log.Clear();
    return out;
  }
  static Action Note(std::string text) {
    return [text] { engine::Log::Info("AppodealAds: note " + text); };
  }
  void Seconds(double s) { backend.RunSeconds(*engine, s); }
  // Until the network has loaded every kind of advertisement (1 s), its lines forgotten.
  void Loaded() {
    Seconds(1.5);
    log.Clear();
  }
  bool Click(const char* text) {
    const engine::GuiDrawCall* button = engine->Gui().FindButton(text);
    if (!button) return false;
    backend.ClickRect(button->rect);
    backend.RunFrames(*engine, 3);
    return true;
  }
  static long Count(const Lines& lines, const std::string& text) {
    return std::count(lines.begin(), lines.end(), text);
  }

  engine::LogCapture log;
  engine::HeadlessBackend backend;  // outlives the engine
  std::unique_ptr<engine::Engine> engine;
};

TEST_F(FacadeAds, ASecondInterstitialInTheSameFrameIsRefusedAndTheFirstEndsWithItsCallback) {
  Loaded();
  TarsaSDK::Ads()->InvokeInterstitial(Note("first closed"));
  TarsaSDK::Ads()->InvokeInterstitial(Note("second closed"));
  EXPECT_EQ(Take(), (Lines{"AppodealAds: InvokeInterstitial (base) called.", "AppodealAds: Playing interstitial.",
                           "AppodealAds: InvokeInterstitial (base) called.",
                           "! AppodealAds: Interstitial is already visible."}));
  // A countdown asked for meanwhile would take the same close callback's place: refused too.
  TarsaSDK::Ads()->InvokeCountdown(1, 1, Note("countdown closed"), nullptr, nullptr);
  EXPECT_EQ(Take().back(), "! AppodealAds: Ad is already visible.");

  Seconds(2.2);
  ASSERT_TRUE(Click(adnetwork::TestNetwork::kCloseText));
  const Lines lines = Take();
  EXPECT_EQ(Count(lines, "AppodealAds: Interstitial shown."), 1);
  EXPECT_EQ(Count(lines, "AppodealAds: note first closed"), 1);
  EXPECT_EQ(Count(lines, "AppodealAds: note second closed"), 0);
  EXPECT_EQ(Count(lines, "AppodealAds: note countdown closed"), 0);
}

TEST_F(FacadeAds, ASecondRewardedInTheSameFrameIsRefusedAndTheFirstGetsItsRewardAndClose) {
  Loaded();
  TarsaSDK::Ads()->InvokeRewarded(Note("first success"), nullptr, Note("first closed"), "A");
  TarsaSDK::Ads()->InvokeRewarded(Note("second success"), nullptr, Note("second closed"), "B");
  EXPECT_EQ(Take(),
            (Lines{"AppodealAds: InvokeRewarded action(A) called.", "AppodealAds: Playing rewarded A.",
                   "AppodealAds: InvokeRewarded action(B) called.", "! AppodealAds: Rewarded is already visible."}));
  Seconds(5.5);  // the video plays to its end
  const Lines lines = Take();
  EXPECT_EQ(Count(lines, "AppodealAds: note first success"), 1);
  EXPECT_EQ(Count(lines, "AppodealAds: note first closed"), 1);
  EXPECT_EQ(Count(lines, "AppodealAds: note second success") + Count(lines, "AppodealAds: note second closed"), 0);
  EXPECT_TRUE(TarsaSDK::Ads()->GetLastRewardedClose("A"));
  EXPECT_FALSE(TarsaSDK::Ads()->GetLastRewardedClose("B"));
}

TEST_F(FacadeAds, RequestsBeforeTheNetworkHasLoadedEndAtOnceAsFailedShowsAndLaterOnesPlay) {
  // Nothing is loaded yet although the SDK says ready: the requests end with their callbacks.
  ASSERT_TRUE(TarsaSDK::Ads()->IsRewardedReady());
  TarsaSDK::Ads()->InvokeRewarded(Note("rewarded success"), Note("rewarded not ready"), Note("rewarded closed"), "A");
  EXPECT_EQ(Take(), (Lines{"AppodealAds: InvokeRewarded action(A) called.", "AppodealAds: Playing rewarded A.",
                           "! AppodealAds: Rewarded video is not loaded; the request ends as a failed show.",
                           "AppodealAds: Platform rewarded error.",
                           // a failed show pays out: the player is not punished for the network
                           "AppodealAds: note rewarded success", "AppodealAds: note rewarded closed"}));
  TarsaSDK::Ads()->InvokeInterstitial(Note("interstitial closed"));
  EXPECT_EQ(Take(), (Lines{"AppodealAds: InvokeInterstitial (base) called.", "AppodealAds: Playing interstitial.",
                           "! AppodealAds: Interstitial is not loaded; the request ends as a failed show.",
                           "AppodealAds: Platform interstitial error.", "AppodealAds: note interstitial closed"}));
  EXPECT_FALSE(TarsaSDK::Ads()->IsInterstitialVisible());
  EXPECT_TRUE(TarsaSDK::Ads()->IsInterstitialReady()) << "a failed show starts no cooldown";

  // Once loaded, the next requests are not held up by the ended ones.
  Loaded();
  TarsaSDK::Ads()->InvokeInterstitial(Note("interstitial closed"));
  Seconds(0.2);
  const Lines lines = Take();
  EXPECT_EQ(Count(lines, "AppodealAds: Interstitial shown."), 1) << testing::PrintToString(lines);
  EXPECT_EQ(Count(lines, "! AppodealAds: Interstitial is already visible."), 0);
}

}  // namespace
