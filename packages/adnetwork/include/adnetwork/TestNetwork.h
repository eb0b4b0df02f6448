// TestNetwork: a local ad network behind the plugin interface, standing in for the real service.
//
// It "loads" an ad of each started type `loadDelaySeconds` of real time after Initialize and
// again after each show, and draws its ads through the engine's immediate-mode GUI from a
// component on an object that survives scene changes:
//   - interstitial: full screen over the game, "Close" button after `closeButtonSeconds`;
//   - rewarded video: full screen with a progress bar over `rewardedSeconds`, then reports
//     finished and closed; "Skip" closes it early without the reward;
//   - banner: a strip at the bottom of the screen.
// Each ad also has a button that reports a click. All handlers run on the main loop (from the
// component's Update or GUI pass), never inside the plugin call that caused them, and each
// once per occurrence: a handler that throws is logged as an error and the network goes on.
//
// Behaviour switches, for exercising every callback path: TestNetworkDef fields, or the same
// words in the environment variable ADNETWORK_TEST or the option --ads-test, comma separated:
//   fail-loads            every load fails (retried with growing delays)
//   fail-shows            every show fails
//   stuck-interstitial    an interstitial that never offers its close button
//   load-delay=S          seconds of real time before an ad is loaded
//   expire=S              a loaded ad that is not shown within S seconds expires
#pragma once

#include <engine/Engine.h>
#include <engine/Options.h>

#include <optional>
#include <string>
#include <string_view>

#include "adnetwork/AdNetwork.h"

namespace adnetwork {

// The test network's knobs; every time is in seconds of real time.
struct TestNetworkDef {
  // From Initialize (or the last show) until an ad of each type is loaded.
  double loadDelaySeconds = 1.0;
  // How long an interstitial is on screen before it offers its Close button.
  double closeButtonSeconds = 2.0;
  // How long a rewarded video plays before it reports finished.
  double rewardedSeconds = 5.0;
  double expireSeconds = 0;  // 0: loaded ads never expire
  // Every load fails (retried with growing delays).
  bool failLoads = false;
  // Every show fails.
  bool failShows = false;
  // An interstitial never offers its Close button.
  bool stuckInterstitial = false;
  // What a finished rewarded video pays.
  double rewardAmount = 10;
  // The currency it pays in.
  std::string rewardCurrency = "coins";

  // Applies comma-separated switches ("fail-loads,load-delay=0.5"). Throws
  // std::invalid_argument naming a word or value it does not know.
  void Apply(std::string_view switches);
  // Defaults, then ADNETWORK_TEST, then --ads-test from the game's options when given.
  static TestNetworkDef FromEnvironment(const engine::Options* options = nullptr);
};

// The option a game declares so that --ads-test=... reaches FromEnvironment.
engine::OptionSpec TestNetworkOption();

class TestNetworkView;

class TestNetwork final : public engine::Service, public Plugin {
 public:
  // A network of `engine` (Engine::GetService makes it).
  explicit TestNetwork(engine::Engine& engine);
  ~TestNetwork() override;

  // The network of the running engine, created on first use with FromEnvironment().
  static TestNetwork& Current();

  // Replaces the switches; ads already loaded or on screen are kept.
  void Configure(TestNetworkDef def) { def_ = std::move(def); }
  // The switches in force.
  const TestNetworkDef& Def() const { return def_; }

  // [SECTION] Plugin
  void Initialize(const std::string& appKey, int adTypes, InitializationListener* listener) override;
  bool IsLoaded(int adType) override;
  bool Show(int showStyle) override;
  void Hide(int adType) override;

  // [SECTION] State, for tests and the desktop build's diagnostics
  // Initialize has been called.
  bool Initialized() const { return initialized_; }
  const std::string& AppKey() const { return appKey_; }  // exactly as given
  // The ad types Initialize started (AdType mask).
  int AdTypes() const { return adTypes_; }
  // An interstitial is on screen.
  bool InterstitialVisible() const { return interstitial_.visible; }
  // A rewarded video is on screen.
  bool RewardedVisible() const { return rewarded_.visible; }
  // The banner is on screen.
  bool BannerVisible() const { return banner_.visible; }
  // Button texts of the drawn ads (tests find the buttons by them). The interstitial's way out,
  // offered after closeButtonSeconds.
  static constexpr const char* kCloseText = "Close";
  // The rewarded video's button that closes it without the reward.
  static constexpr const char* kSkipText = "Skip";
  // The interstitial's body, a button that reports a click.
  static constexpr const char* kInterstitialText = "Test interstitial";
  // The rewarded video's body.
  static constexpr const char* kRewardedText = "Test rewarded video";
  // The banner, a button that reports a click.
  static constexpr const char* kBannerText = "Test banner";

 private:
  friend class TestNetworkView;
  struct Slot {
    int adType = 0;
    bool started = false;  // in the initialised mask
    bool loaded = false;
    bool visible = false;
    double loadDue = 0;  // real time of the next load attempt
    double loadedAt = 0;
    double shownAt = 0;
    int failures = 0;  // consecutive failed loads
  };

  double Now() const;
  void ScheduleLoad(Slot& slot, double delay);
  void Tick();  // from the view's Update
  void Draw();  // from the view's GUI pass
  void TickLoad(Slot& slot);
  void ReportLoaded(Slot& slot);
  void ReportFailedToLoad(Slot& slot);
  void ReportExpired(Slot& slot);
  void CloseInterstitial();
  void CloseRewarded(bool finished);
  void EnsureView();
  // Raises one callback. A handler that throws is logged as an error naming the callback and
  // goes no further: the network carries on as if it had returned.
  template <class F, class... Args>
  void Report(Callback which, const F& handler, Args&&... args);

  engine::Engine& engine_;
  TestNetworkDef def_;
  engine::ComponentRef<TestNetworkView> view_;
  bool initialized_ = false;
  bool initReported_ = false;
  std::string appKey_;
  int adTypes_ = 0;
  InitializationListener* listener_ = nullptr;
  Slot interstitial_{AdType::Interstitial};
  Slot rewarded_{AdType::RewardedVideo};
  Slot banner_{AdType::Banner};
  // Outcomes of Show, reported on the next Update.
  enum class Pending { None, Shown, ShowFailed };
  Pending interstitialPending_ = Pending::None, rewardedPending_ = Pending::None, bannerPending_ = Pending::None;
};

// The component that gives the network its frames and GUI passes.
class TestNetworkView final : public engine::Component {
 public:
  // The view of `network`.
  explicit TestNetworkView(TestNetwork& network) : network_(network) {}
  void Update() override { network_.Tick(); }
  void OnGui() override { network_.Draw(); }
  // The advertisements cover the game and the SDK's overlay.
  engine::ScreenLayer GuiLayer() const override { return engine::ScreenLayer::Ads; }

 private:
  TestNetwork& network_;
};

}  // namespace adnetwork
