/*
 * Simulates an ad service with timers and flags, kept in one slot each for the interstitial, the
 * rewarded video and the banner. Initialize schedules the first loads and creates the view
 * component, whose Update drives Tick and whose GUI pass drives Draw. Show only records a pending
 * outcome; the next Tick makes the ad visible or reports a failure, then ends finished videos and
 * advances loads and expiries. Draw paints visible ads and turns button presses into click and
 * close reports.
 */
#include "adnetwork/TestNetwork.h"

#include <engine/Log.h>
#include <engine/NumberText.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <stdexcept>

namespace adnetwork {
namespace {

constexpr double kMaxRetrySeconds = 30;

// Unparsable text becomes -1 and fails the same test as a negative number. Written as !(seconds >=
// 0), the test also rejects NaN, which seconds < 0 would let through.
double ParseSeconds(std::string_view word, std::string_view value) {
  const std::optional<double> parsed = engine::ParseDouble(value);
  const double seconds = parsed.value_or(-1);
  if (!(seconds >= 0))
    throw std::invalid_argument("Ad network test switch '" + std::string(word) + "' needs seconds >= 0, got '" +
                                std::string(value) + "'.");
  return seconds;
}

engine::GuiStyle Style(float fontSize, engine::Color background, engine::TextAnchor anchor) {
  engine::GuiStyle style;
  style.fontSize = fontSize;
  style.background = background;
  style.alignment = anchor;
  return style;
}

// Calls `call`, and logs a failure instead of letting it through. Every report is made once the
// network's own state has moved on, so a handler that fails cannot make the network repeat it
// on the next frame, and the other reports of the frame still go out.
template <class F>
void Isolated(std::string_view handlerName, F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    engine::Log::Error("Test ad network: the " + std::string(handlerName) + " handler failed: " + e.what());
  } catch (...) {
    engine::Log::Error("Test ad network: the " + std::string(handlerName) + " handler failed: unknown error");
  }
}

}  // namespace

// The enumerator's value indexes the table, so the names must keep the order of Callback:
// InterstitialShown is 3 and takes the fourth entry. A value past the table gives an empty view.
std::string_view CallbackName(Callback callback) {
  static constexpr std::string_view names[] = {"SdkInitialized",
                                               "InterstitialLoaded",
                                               "InterstitialFailedToLoad",
                                               "InterstitialShown",
                                               "InterstitialShowFailed",
                                               "InterstitialClosed",
                                               "InterstitialClicked",
                                               "InterstitialExpired",
                                               "RewardedVideoLoaded",
                                               "RewardedVideoFailedToLoad",
                                               "RewardedVideoShown",
                                               "RewardedVideoShowFailed",
                                               "RewardedVideoClosed",
                                               "RewardedVideoFinished",
                                               "RewardedVideoClicked",
                                               "RewardedVideoExpired",
                                               "BannerLoaded",
                                               "BannerFailedToLoad",
                                               "BannerShown",
                                               "BannerShowFailed",
                                               "BannerClicked",
                                               "BannerExpired"};
  const auto index = static_cast<std::size_t>(callback);
  return index < std::size(names) ? names[index] : std::string_view{};
}

// [SECTION] Switches

void TestNetworkDef::Apply(std::string_view switches) {
  while (!switches.empty()) {
    const std::size_t comma = switches.find(',');
    std::string_view word = switches.substr(0, comma);
    switches = comma == std::string_view::npos ? std::string_view{} : switches.substr(comma + 1);
    while (!word.empty() && word.front() == ' ') word.remove_prefix(1);
    while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
    if (word.empty()) continue;
    const std::size_t eq = word.find('=');
    const std::string_view name = word.substr(0, eq);
    const std::string_view value = eq == std::string_view::npos ? std::string_view{} : word.substr(eq + 1);
    // Flags must come without '=' and timed switches with it, so "fail-loads=1" and a bare
    // "expire" both end in the error below.
    if (name == "fail-loads" && eq == std::string_view::npos) {
      failLoads = true;
    } else if (name == "fail-shows" && eq == std::string_view::npos) {
      failShows = true;
    } else if (name == "stuck-interstitial" && eq == std::string_view::npos) {
      stuckInterstitial = true;
    } else if (name == "load-delay" && eq != std::string_view::npos) {
      loadDelaySeconds = ParseSeconds(name, value);
    } else if (name == "expire" && eq != std::string_view::npos) {
      expireSeconds = ParseSeconds(name, value);
    } else {
      throw std::invalid_argument("Unknown ad network test switch '" + std::string(word) +
                                  "' (known: fail-loads, fail-shows, stuck-interstitial, load-delay=S, expire=S).");
    }
  }
}

// The option is applied over the variable, so its times win, but flags can only be turned on:
// fail-loads from the variable stays set whatever the option says.
TestNetworkDef TestNetworkDef::FromEnvironment(const engine::Options* options) {
  TestNetworkDef def;
  if (const char* env = std::getenv("ADNETWORK_TEST")) def.Apply(env);
  if (options) {
    auto it = options->extra.find("--ads-test");
    if (it != options->extra.end()) def.Apply(it->second);
  }
  return def;
}

engine::OptionSpec TestNetworkOption() {
  return {"--ads-test", "test ad network switches: fail-loads, fail-shows, stuck-interstitial, load-delay=S, expire=S"};
}

// [SECTION] Life

TestNetwork::TestNetwork(engine::Engine& engine) : engine_(engine), def_(TestNetworkDef::FromEnvironment()) {}

TestNetwork::~TestNetwork() = default;

TestNetwork& TestNetwork::Current() { return engine::Engine::Current().GetService<TestNetwork>(); }

// Unscaled time keeps loads, the Close button and the reward timer running while the game's time
// scale is zero.
double TestNetwork::Now() const { return engine_.Time().unscaledTime; }

// Neither Tick nor Draw runs without this object, and it survives scene changes so that loads and
// visible ads carry on. The view holds a plain reference to the network and must not be used after
// it is gone.
void TestNetwork::EnsureView() {
  if (view_.Alive()) return;
  engine::GameObject* object = engine_.CreateObject("AdNetworkTestNetwork");
  object->SetSurvivesSceneChange(true);
  view_ = &object->AddComponent<TestNetworkView>(*this);
}

void TestNetwork::ScheduleLoad(Slot& slot, double delay) {
  slot.loaded = false;
  slot.loadDue = Now() + delay;
}

// [SECTION] Plugin

void TestNetwork::Initialize(const std::string& appKey, int adTypes, InitializationListener* listener) {
  // Comes before the early return, so a repeated call still restores a lost view, though its key,
  // types and listener are ignored.
  EnsureView();
  if (initialized_) return;  // the service starts once per run
  initialized_ = true;
  appKey_ = appKey;
  adTypes_ = adTypes;
  // Kept as a raw pointer and used by the first Tick after this call, so the listener must live
  // until then.
  listener_ = listener;
  for (Slot* slot : {&interstitial_, &rewarded_, &banner_}) {
    // A mask of 5 (1 | 4) starts the interstitial and the rewarded video but not the banner.
    // MediumRectangle has no slot, so its bit starts nothing.
    slot->started = (adTypes & slot->adType) != 0;
    if (slot->started) ScheduleLoad(*slot, def_.loadDelaySeconds);
  }
  // The key is configuration, not something to print.
  engine::Log::Info("Test ad network started (ad types " + std::to_string(adTypes) + ").");
}

bool TestNetwork::IsLoaded(int adType) {
  switch (adType) {
    case AdType::Interstitial:
      return interstitial_.loaded;
    case AdType::RewardedVideo:
      return rewarded_.loaded;
    case AdType::Banner:
      return banner_.loaded;
    default:
      return false;
  }
}

// True means the request was accepted, even when failShows will turn it into a show-failed report
// on the next Tick.
bool TestNetwork::Show(int showStyle) {
  Slot* slot = nullptr;
  Pending* pending = nullptr;
  switch (showStyle) {
    case ShowStyle::Interstitial:
      slot = &interstitial_, pending = &interstitialPending_;
      break;
    case ShowStyle::RewardedVideo:
      slot = &rewarded_, pending = &rewardedPending_;
      break;
    case ShowStyle::BannerBottom:
      slot = &banner_, pending = &bannerPending_;
      break;
    default:
      return false;
  }
  // Being loaded is not enough: a banner stays loaded while on screen, and with the default times
  // the next video loads after 1 s while the current one plays for 5 s. The pending test refuses a
  // second Show before the first has been reported.
  if (!slot->loaded || slot->visible || *pending != Pending::None) return false;
  *pending = def_.failShows ? Pending::ShowFailed : Pending::Shown;
  // A full-screen ad is used up by showing it; the next one loads meanwhile. A banner stays.
  if (slot != &banner_) ScheduleLoad(*slot, def_.loadDelaySeconds);
  return true;
}

void TestNetwork::Hide(int adType) {
  // The banner keeps its loaded flag, so it can be shown again without a new load unless it
  // expires. Full-screen ads ignore Hide.
  if (adType == AdType::Banner) banner_.visible = false;
}

template <class F, class... Args>
void TestNetwork::Report(Callback which, const F& handler, Args&&... args) {
  Isolated(CallbackName(which), [&] { Raise(handler, std::forward<Args>(args)...); });
}

// [SECTION] Frames

void TestNetwork::TickLoad(Slot& slot) {
  const double now = Now();
  if (!slot.started) return;
  if (!slot.loaded && now >= slot.loadDue) {
    if (def_.failLoads) {
      ++slot.failures;
      // The counter has already been raised, so a delay of 1 s gives waits of 2, 4, 8, 16 and then
      // 30 s, the cap cutting 32. Limiting the shift to 5 stops it overflowing after many
      // failures, and the 0.1 s floor below keeps a zero delay from retrying every frame.
      const double retry = std::min(kMaxRetrySeconds, def_.loadDelaySeconds * double(1 << std::min(slot.failures, 5)));
      slot.loadDue = now + std::max(retry, 0.1);
      ReportFailedToLoad(slot);
    } else {
      slot.failures = 0;
      slot.loaded = true;
      slot.loadedAt = now;
      // Reported last, so a handler can call Show at once and nothing here overwrites the state
      // Show leaves.
      ReportLoaded(slot);
    }
  } else if (slot.loaded && !slot.visible && def_.expireSeconds > 0 && now - slot.loadedAt >= def_.expireSeconds) {
    // Age counts from the load, even behind an ad still on screen. With expire=3, a video loaded 1
    // s into a 5 s one is about 4 s old at the close and expires in that same Tick.
    ScheduleLoad(slot, def_.loadDelaySeconds);
    ReportExpired(slot);
  }
}

void TestNetwork::Tick() {
  const Handlers& h = RegisteredHandlers();
  // Precedes the load step below, so the start is reported before the first loaded ad even with a
  // zero load delay.
  if (initialized_ && !initReported_) {
    initReported_ = true;
    Report(Callback::SdkInitialized, h.sdkInitialized);
    if (listener_) Isolated("InitializationListener", [this] { listener_->OnInitializationFinished({}); });
  }
  const double now = Now();
  // Outcomes of the shows asked for since the last frame.
  if (auto p = std::exchange(interstitialPending_, Pending::None); p == Pending::Shown) {
    interstitial_.visible = true;
    interstitial_.shownAt = now;
    Report(Callback::InterstitialShown, h.interstitialShown);
  } else if (p == Pending::ShowFailed) {
    Report(Callback::InterstitialShowFailed, h.interstitialShowFailed);
  }
  if (auto p = std::exchange(rewardedPending_, Pending::None); p == Pending::Shown) {
    rewarded_.visible = true;
    rewarded_.shownAt = now;
    Report(Callback::RewardedVideoShown, h.rewardedVideoShown);
  } else if (p == Pending::ShowFailed) {
    Report(Callback::RewardedVideoShowFailed, h.rewardedVideoShowFailed);
  }
  // The request is cleared before the report because a failed banner is still loaded: its failure
  // handler may call Show again, and that new request must survive until the next Tick.
  if (auto p = std::exchange(bannerPending_, Pending::None); p == Pending::Shown) {
    banner_.visible = true;
    banner_.shownAt = now;
    Report(Callback::BannerShown, h.bannerShown);
  } else if (p == Pending::ShowFailed) {
    Report(Callback::BannerShowFailed, h.bannerShowFailed);
  }
  // Finished comes before closed, while the video still counts as visible. Report swallows a
  // handler's exception, so CloseRewarded still runs; otherwise the next Tick would pay the reward
  // again.
  if (rewarded_.visible && now - rewarded_.shownAt >= def_.rewardedSeconds) {
    Report(Callback::RewardedVideoFinished, h.rewardedVideoFinished, def_.rewardAmount, def_.rewardCurrency);
    CloseRewarded(true);
  }
  // Comes after the pending outcomes, so a banner whose Show was accepted is already visible when
  // expiry is checked.
  for (Slot* slot : {&interstitial_, &rewarded_, &banner_}) TickLoad(*slot);
}

void TestNetwork::ReportLoaded(Slot& slot) {
  const Handlers& h = RegisteredHandlers();
  // Slots are told apart by address here and in the two methods below, so the argument must be one
  // of the network's own slots; a copy would report nothing.
  if (&slot == &interstitial_) Report(Callback::InterstitialLoaded, h.interstitialLoaded);
  if (&slot == &rewarded_) Report(Callback::RewardedVideoLoaded, h.rewardedVideoLoaded, false);
  if (&slot == &banner_) Report(Callback::BannerLoaded, h.bannerLoaded);
}

void TestNetwork::ReportFailedToLoad(Slot& slot) {
  const Handlers& h = RegisteredHandlers();
  if (&slot == &interstitial_) Report(Callback::InterstitialFailedToLoad, h.interstitialFailedToLoad);
  if (&slot == &rewarded_) Report(Callback::RewardedVideoFailedToLoad, h.rewardedVideoFailedToLoad);
  if (&slot == &banner_) Report(Callback::BannerFailedToLoad, h.bannerFailedToLoad);
}

void TestNetwork::ReportExpired(Slot& slot) {
  const Handlers& h = RegisteredHandlers();
  if (&slot == &interstitial_) Report(Callback::InterstitialExpired, h.interstitialExpired);
  if (&slot == &rewarded_) Report(Callback::RewardedVideoExpired, h.rewardedVideoExpired);
  if (&slot == &banner_) Report(Callback::BannerExpired, h.bannerExpired);
}

void TestNetwork::CloseInterstitial() {
  if (!interstitial_.visible) return;
  // Cleared before the report, so the closed handler can already show the next interstitial if one
  // has loaded.
  interstitial_.visible = false;
  Report(Callback::InterstitialClosed, RegisteredHandlers().interstitialClosed);
}

// Tick passes true when the time runs out and the Skip button passes false. Whichever comes first
// clears visible, so one showing reports closed once.
void TestNetwork::CloseRewarded(bool finished) {
  if (!rewarded_.visible) return;
  rewarded_.visible = false;
  Report(Callback::RewardedVideoClosed, RegisteredHandlers().rewardedVideoClosed, finished);
}

// [SECTION] Drawing

void TestNetwork::Draw() {
  engine::Gui& gui = engine_.Gui();
  const float w = float(engine_.Screen().width), h = float(engine_.Screen().height);
  // Sizes follow the shorter side: 1280 x 720 gives a unit of 36, so the banner strip is 90 high
  // and starts at y = 630.
  const float unit = std::min(w, h) / 20;  // one text line
  const double now = Now();

  if (banner_.visible) {
    const engine::Rect strip{0, h - 2.5f * unit, w, 2.5f * unit};
    if (gui.Button(strip, kBannerText, Style(unit, {0.15f, 0.35f, 0.75f, 1}, engine::TextAnchor::MiddleCenter)))
      Report(Callback::BannerClicked, RegisteredHandlers().bannerClicked);
  }
  if (interstitial_.visible) {
    gui.Box({0, 0, w, h}, "", Style(unit, {0.05f, 0.05f, 0.1f, 1}, engine::TextAnchor::MiddleCenter));
    const engine::Rect body{w * 0.1f, h * 0.3f, w * 0.8f, h * 0.4f};
    if (gui.Button(body, kInterstitialText,
                   Style(1.5f * unit, {0.8f, 0.45f, 0.1f, 1}, engine::TextAnchor::MiddleCenter)))
      Report(Callback::InterstitialClicked, RegisteredHandlers().interstitialClicked);
    // A stuck interstitial never offers its way out: the game must cope with a close that
    // never comes.
    if (!def_.stuckInterstitial && now - interstitial_.shownAt >= def_.closeButtonSeconds) {
      const engine::Rect close{w - 5 * unit, unit, 4 * unit, 2 * unit};
      if (gui.Button(close, kCloseText, Style(unit, {0.3f, 0.3f, 0.3f, 1}, engine::TextAnchor::MiddleCenter)))
        CloseInterstitial();
    }
  }
  if (rewarded_.visible) {
    gui.Box({0, 0, w, h}, "", Style(unit, {0.02f, 0.1f, 0.05f, 1}, engine::TextAnchor::MiddleCenter));
    const engine::Rect body{w * 0.1f, h * 0.3f, w * 0.8f, h * 0.3f};
    if (gui.Button(body, kRewardedText, Style(1.5f * unit, {0.1f, 0.6f, 0.3f, 1}, engine::TextAnchor::MiddleCenter)))
      Report(Callback::RewardedVideoClicked, RegisteredHandlers().rewardedVideoClicked);
    // Reaches 0.5 after 2.5 s of a 5 s video; a length of zero counts as full, which avoids
    // dividing by zero.
    const float progress =
        def_.rewardedSeconds > 0 ? float(std::clamp((now - rewarded_.shownAt) / def_.rewardedSeconds, 0.0, 1.0)) : 1;
    const engine::Rect bar{w * 0.1f, h * 0.65f, w * 0.8f, unit};
    gui.Box(bar, "", Style(unit, {0.2f, 0.2f, 0.2f, 1}, engine::TextAnchor::MiddleCenter));
    gui.Box({bar.x, bar.y, bar.width * progress, bar.height}, "",
            Style(unit, {0.9f, 0.8f, 0.2f, 1}, engine::TextAnchor::MiddleCenter));
    const engine::Rect skip{w - 5 * unit, unit, 4 * unit, 2 * unit};
    // Offered from the first drawn frame; it closes the video without a finished report, so no
    // reward is paid.
    if (gui.Button(skip, kSkipText, Style(unit, {0.3f, 0.3f, 0.3f, 1}, engine::TextAnchor::MiddleCenter)))
      CloseRewarded(false);
  }
}

}  // namespace adnetwork
