// The local test network on its own: switches, loading, the show rules, drawing and callbacks.
#include <engine/Engine.h>
#include <engine/Log.h>
#include <engine/headless/HeadlessBackend.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>

#include "adnetwork/TestNetwork.h"

namespace adnetwork {
namespace {

// One text may carry several switches, separated by commas; the blank before stuck-interstitial
// checks that spaces are tolerated. Switches that are not named keep their defaults, as failShows
// does here.
TEST(TestNetworkDef, SwitchesReadFromText) {
  TestNetworkDef def;
  def.Apply("fail-loads, stuck-interstitial,load-delay=0.25,expire=4");
  EXPECT_TRUE(def.failLoads);
  EXPECT_FALSE(def.failShows);
  EXPECT_TRUE(def.stuckInterstitial);
  EXPECT_DOUBLE_EQ(def.loadDelaySeconds, 0.25);
  EXPECT_DOUBLE_EQ(def.expireSeconds, 4);
  // Each text breaks one rule: an unknown switch, a missing value, a negative value, a value that
  // is no number, and a value given to a plain switch.
  for (const char* bad : {"fail-everything", "load-delay", "load-delay=-1", "load-delay=soon", "fail-shows=1"})
    EXPECT_THROW(TestNetworkDef{}.Apply(bad), std::invalid_argument) << bad;

  // The same text can arrive through the engine's options, keyed by the name that
  // TestNetworkOption reports.
  engine::Options options;
  options.extra["--ads-test"] = "fail-shows";
  EXPECT_TRUE(TestNetworkDef::FromEnvironment(&options).failShows);
  EXPECT_EQ(TestNetworkOption().name, "--ads-test");
}

// Gives each test its own engine and notes callbacks in `events`, so that their order can be
// checked as well as their presence. Only five callbacks are wired: an interstitial that loads,
// for example, leaves no entry.
class TestNetworkTest : public ::testing::Test {
 protected:
  TestNetworkTest() : engine(engine::EngineConfig{}) {
    engine.SetBackend(&backend);
    net = &TestNetwork::Current();
    net->SetInterstitialShown([this] { events.push_back("interstitial shown"); });
    net->SetInterstitialClosed([this] { events.push_back("interstitial closed"); });
    net->SetRewardedVideoLoaded(
        [this](bool precache) { events.push_back(precache ? "rv loaded precache" : "rv loaded"); });
    // The amount is cut to an integer to keep the text simple: 10.0 and "coins" become "rv
    // finished 10coins".
    net->SetRewardedVideoFinished([this](double amount, const std::string& c) {
      events.push_back("rv finished " + std::to_string(int(amount)) + c);
    });
    net->SetRewardedVideoClosed([this](bool f) { events.push_back(f ? "rv closed finished" : "rv closed"); });
  }
  // Declared before the engine, which is handed its address, so that it is destroyed after the
  // engine.
  engine::HeadlessBackend backend;
  engine::Engine engine;
  // Not owned; fetched once the engine exists.
  TestNetwork* net;
  std::vector<std::string> events;
};

TEST_F(TestNetworkTest, LoadsOnlyTheStartedTypesAfterTheDelay) {
  EXPECT_FALSE(net->Show(ShowStyle::Interstitial));  // not started, nothing loaded
  net->Initialize("k", AdType::Interstitial | AdType::RewardedVideo, nullptr);
  // The two waits bracket the default load delay of one second: nothing is loaded at 0.9 s, and
  // both started types are at 1.1 s.
  backend.RunSeconds(engine, 0.9);
  EXPECT_FALSE(net->IsLoaded(AdType::Interstitial));
  backend.RunSeconds(engine, 0.2);
  EXPECT_TRUE(net->IsLoaded(AdType::Interstitial));
  EXPECT_TRUE(net->IsLoaded(AdType::RewardedVideo));
  EXPECT_FALSE(net->IsLoaded(AdType::Banner));
  // Banners were not among the types given to Initialize, so none has loaded and Show refuses.
  EXPECT_FALSE(net->Show(ShowStyle::BannerBottom));
  EXPECT_FALSE(net->Show(7));
  EXPECT_EQ(events, (std::vector<std::string>{"rv loaded"}));
}

TEST_F(TestNetworkTest, ShowReportsOnTheNextFrameAndOneAdAtATime) {
  net->Initialize("k", AdType::All, nullptr);
  backend.RunSeconds(engine, 1.1);
  // Drops the "rv loaded" entry from start-up, leaving only what the show causes.
  events.clear();
  EXPECT_TRUE(net->Show(ShowStyle::Interstitial));
  EXPECT_TRUE(events.empty());  // never from inside Show
  backend.RunFrames(engine, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"interstitial shown"}));
  backend.RunSeconds(engine, 1.1);  // the next one has loaded
  EXPECT_TRUE(net->IsLoaded(AdType::Interstitial));
  // IsLoaded has just returned true, so the refusal can only come from the ad already on screen.
  EXPECT_FALSE(net->Show(ShowStyle::Interstitial));  // one on screen already
  // The full-screen ad covers the screen under its close button.
  backend.RunSeconds(engine, 1);
  const engine::GuiDrawCall* close = engine.Gui().FindButton(TestNetwork::kCloseText);
  ASSERT_TRUE(close);
  backend.ClickRect(close->rect);
  // The click needs frames to reach the button and to bring out the closed callback.
  backend.RunFrames(engine, 3);
  EXPECT_EQ(events.back(), "interstitial closed");
  EXPECT_FALSE(net->InterstitialVisible());
}

TEST_F(TestNetworkTest, RewardedProgressBarFillsInRealTimeThenFinishesAndCloses) {
  net->Configure([] {
    // The lambda is called on the spot, to pass a definition that differs from the defaults in one
    // field.
    TestNetworkDef d;
    d.rewardedSeconds = 2;
    return d;
  }());
  net->Initialize("k", AdType::All, nullptr);
  backend.RunSeconds(engine, 1.1);
  events.clear();
  engine.SetTimeScale(0);  // a paused game does not hold the video up
  ASSERT_TRUE(net->Show(ShowStyle::RewardedVideo));
  backend.RunSeconds(engine, 1);
  // Background bar, then the fill: about half of it.
  const auto& calls = engine.Gui().DrawCalls();
  // Pointers into the GUI's own draw list, so they are read before another frame is run.
  std::vector<const engine::GuiDrawCall*> boxes;
  for (const auto& c : calls)
    if (c.kind == engine::GuiDrawCall::Kind::Box) boxes.push_back(&c);
  // The bar and its fill are taken as the last two boxes, whatever was drawn before them.
  ASSERT_GE(boxes.size(), 3u);
  const float fill = boxes.back()->rect.width / boxes[boxes.size() - 2]->rect.width;
  // One second of a two-second video is half the bar; the tolerance of 0.05 allows for a tenth of
  // a second.
  EXPECT_NEAR(fill, 0.5f, 0.05f);
  backend.RunSeconds(engine, 1.1);
  // The next video loaded 1 s after the show, while this one played.
  EXPECT_EQ(events, (std::vector<std::string>{"rv loaded", "rv finished 10coins", "rv closed finished"}));
}

TEST_F(TestNetworkTest, TheListenerHearsTheEndOfInitialisation) {
  struct Listener : InitializationListener {
    int calls = 0;
    // Adds one only when the error list is empty, so the count is of successful initialisations.
    void OnInitializationFinished(const std::vector<std::string>& errors) override { calls += errors.empty(); }
  } listener;
  net->Initialize("k", AdType::All, &listener);
  // The second call must neither notify the listener again nor replace the key, which stays "k".
  net->Initialize("other", AdType::All, &listener);  // started once
  backend.RunFrames(engine, 2);
  EXPECT_EQ(listener.calls, 1);
  EXPECT_EQ(net->AppKey(), "k");
}

// [SECTION] Failing handlers

// One scripted session on a fresh engine that reaches every callback of the network, and the
// callbacks it raised, in order. With `failing` every handler throws once it has been noted.
std::vector<std::string> Session(bool failing) {
  std::vector<std::string> raised;
  engine::HeadlessBackend backend;
  engine::Engine engine(engine::EngineConfig{});
  engine.SetBackend(&backend);
  TestNetwork& net = TestNetwork::Current();
  TestNetworkDef def;
  def.rewardedSeconds = 1;
  net.Configure(def);

  // Makes a handler for any callback signature, since the inner lambda takes and ignores whatever
  // arguments come. It keeps its own copy of the callback's identity but refers to `raised`, which
  // must outlive its use.
  auto handler = [&raised, failing](Callback c) {
    return [&raised, failing, c](auto&&...) {
      // Noted before the throw, so that a failing session yields a list comparable with a working
      // one.
      raised.emplace_back(CallbackName(c));
      if (failing) throw std::runtime_error("broke");
    };
  };
  using C = Callback;
  // All 22 callbacks get a handler. A new one needs a line here, a moment in the script below that
  // raises it, and a higher count in the test.
  net.SetSdkInitialized(handler(C::SdkInitialized));
  net.SetInterstitialLoaded(handler(C::InterstitialLoaded));
  net.SetInterstitialFailedToLoad(handler(C::InterstitialFailedToLoad));
  net.SetInterstitialShown(handler(C::InterstitialShown));
  net.SetInterstitialShowFailed(handler(C::InterstitialShowFailed));
  net.SetInterstitialClosed(handler(C::InterstitialClosed));
  net.SetInterstitialClicked(handler(C::InterstitialClicked));
  net.SetInterstitialExpired(handler(C::InterstitialExpired));
  net.SetRewardedVideoLoaded(handler(C::RewardedVideoLoaded));
  net.SetRewardedVideoFailedToLoad(handler(C::RewardedVideoFailedToLoad));
  net.SetRewardedVideoShown(handler(C::RewardedVideoShown));
  net.SetRewardedVideoShowFailed(handler(C::RewardedVideoShowFailed));
  net.SetRewardedVideoClosed(handler(C::RewardedVideoClosed));
  net.SetRewardedVideoFinished(handler(C::RewardedVideoFinished));
  net.SetRewardedVideoClicked(handler(C::RewardedVideoClicked));
  net.SetRewardedVideoExpired(handler(C::RewardedVideoExpired));
  net.SetBannerLoaded(handler(C::BannerLoaded));
  net.SetBannerFailedToLoad(handler(C::BannerFailedToLoad));
  net.SetBannerShown(handler(C::BannerShown));
  net.SetBannerShowFailed(handler(C::BannerShowFailed));
  net.SetBannerClicked(handler(C::BannerClicked));
  net.SetBannerExpired(handler(C::BannerExpired));

  // A missing button is recorded as a failure and the script carries on, so the null pointer is
  // not dereferenced.
  auto click = [&](const char* text) {
    const engine::GuiDrawCall* button = engine.Gui().FindButton(text);
    if (!button) {
      ADD_FAILURE() << "no button " << text << (failing ? " (failing handlers)" : "");
      return;
    }
    backend.ClickRect(button->rect);
    backend.RunFrames(engine, 3);
  };
  // Runs one frame because the outcome of a show is reported on the frame after it.
  auto show = [&](int style) {
    EXPECT_TRUE(net.Show(style)) << style;
    backend.RunFrames(engine, 1);
  };

  // First part, with nothing set to fail: each ad type loads, is shown and is clicked, and the
  // video plays to its end.
  net.Initialize("k", AdType::All, nullptr);
  backend.RunSeconds(engine, 1.1);
  show(ShowStyle::Interstitial);
  click(TestNetwork::kInterstitialText);
  backend.RunSeconds(engine, 2);
  click(TestNetwork::kCloseText);
  show(ShowStyle::RewardedVideo);
  click(TestNetwork::kRewardedText);
  backend.RunSeconds(engine, 1.1);  // finished, then closed
  EXPECT_FALSE(net.RewardedVisible());
  show(ShowStyle::BannerBottom);
  click(TestNetwork::kBannerText);
  net.Hide(AdType::Banner);

  // Second part: the loaded ads are accepted by Show, which still returns true, and the failure
  // arrives as a callback. The single frame run for the banner delivers it for all three types.
  def.failShows = true;
  net.Configure(def);
  for (int style : {ShowStyle::Interstitial, ShowStyle::RewardedVideo}) EXPECT_TRUE(net.Show(style));
  show(ShowStyle::BannerBottom);
  def.failShows = false;
  def.expireSeconds = 0.5;
  net.Configure(def);
  // Third part: 1.6 s covers a load of one second and the half second after which an unshown ad
  // expires.
  backend.RunSeconds(engine, 1.6);
  def.failLoads = true;
  net.Configure(def);
  // Last part: one more load delay passes with loads set to fail.
  backend.RunSeconds(engine, 1.1);
  return raised;
}

// A handler that throws changes nothing in what the network does: each callback is raised once
// per occurrence (a failing "finished" neither repeats nor keeps the video open), the failure
// is logged as an error naming the callback, and the session goes on as it would have.
TEST(TestNetworkFailingHandlers, EveryCallbackIsRaisedOncePerOccurrenceAndTheNetworkMovesOn) {
  const std::vector<std::string> expected = Session(false);
  // A set drops repeats, so this counts distinct callbacks and fails if the script stops reaching
  // one.
  EXPECT_EQ(std::set<std::string>(expected.begin(), expected.end()).size(), 22u) << "every callback is reached";
  EXPECT_EQ(std::count(expected.begin(), expected.end(), "RewardedVideoFinished"), 1);

  // Created after the working session, so it captures only the lines of the failing one.
  engine::LogCapture log;
  const std::vector<std::string> failing = Session(true);
  EXPECT_EQ(failing, expected);
  std::vector<std::string> errors;
  for (const engine::LogLine& line : log.Lines())
    if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
  std::vector<std::string> named;
  for (const std::string& callback : failing)
    named.push_back("Test ad network: the " + callback + " handler failed: broke");
  // Compares whole lists: one error per raised callback, in the same order, with no others among
  // them.
  EXPECT_EQ(errors, named);
}

}  // namespace
}  // namespace adnetwork
