#include "autoplay/AutoPlayer.h"

// A browser has no fork(): there the search plays its candidates one after another (Serial).
#ifndef __EMSCRIPTEN__
#include <unistd.h>

#include "autoplay/ForkedTrials.h"
#endif

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "_Scripts/CollisionHit.h"
#include "_Scripts/Quest.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Ui.h"
#include "generated/SceneNames.h"
#include "ragdoll/UserControl.h"

namespace game {
namespace {
namespace level = names::level;
namespace menu = names::menu;

bool Active(engine::GameObject* o) { return o && o->ActiveInHierarchy(); }

// The scene of level `number`; none past the last level, so a run that has played them all
// matches no scene.
std::string LevelScene(int number) {
  return number >= 1 && number <= names::kLevelCount ? names::kLevelScenes[number - 1] : "";
}

// Texts of the buttons that close a full-screen advertisement.
constexpr const char* kCloseTexts[] = {"Close", "X", "×", "Close ad"};

#ifdef __EMSCRIPTEN__
constexpr bool kCanCopyTheGame = false;
#else
constexpr bool kCanCopyTheGame = true;
#endif

// Plans count frames of this length (PlanSearch's 60 a second).
constexpr double kFrameTime = 1.0 / 60.0;

// A trial ends at the projectile's first contact; one that sees none by then has lost.
constexpr double kTrialSeconds = 40;
constexpr int kTrialFrames = static_cast<int>(kTrialSeconds * 60);

// Real seconds the lose screen's restart takes at most (its own wait is half a second).
constexpr double kReloadWait = 5;

CollisionHit* Projectile(engine::Engine& e) {
  engine::GameObject* bullet = e.Find(level::kBullet);
  return bullet ? bullet->GetComponent<CollisionHit>() : nullptr;
}
}  // namespace

// On the first frame, once whoever made the player has set its fields.
void AutoPlayer::Start() {
  auto& e = GetEngine();
  if (engine::Backend* backend = e.GetBackend(); backend && !backend->UseFixedFrameTime(kFrameTime))
    engine::Log::Warning(
        "autoplay: the backend keeps its own clock: plans count frames of 1/60 s and may play "
        "differently here");
  if (levels <= 0 || levels > names::kLevelCount) levels = names::kLevelCount;
  if (mode == Mode::Replay) {
    // A replay without its plans has nothing to play: the run ends as one that cannot go on (2).
    try {
      plans_ = ReadPlans(PlansFileToRead(plansFile, e.App().streamingAssetsPath));
    } catch (const engine::DataError& error) {
      e.ReportError(std::string("autoplay: ") + error.what());
      return;
    }
  }
  if (mode == Mode::Serial && !plansFile.empty()) {
    // Only a head start: without it the search still finds the plans, later.
    try {
      plans_ = ReadPlans(PlansFileToRead(plansFile, e.App().streamingAssetsPath));
    } catch (const engine::DataError& error) {
      engine::Log::Error(std::string("autoplay: ") + error.what() + "; searching without those plans");
    }
  }
  if (mode == Mode::Search && !kCanCopyTheGame)
    engine::Log::Info("autoplay: no copies of the game here: each level's plans are tried one after another");
  // A run that opens on a level (--scene Level5) plays from that level on.
  const std::string& scene = e.ActiveSceneName();
  for (int n = 1; n <= names::kLevelCount; ++n)
    if (scene == names::kLevelScenes[n - 1]) current_ = n;
}

void AutoPlayer::ClickAt(engine::Rect rect) {
  // A press and a release the way a device delivers them: down on the next frame, up on the one
  // after (a touch on a phone).
  GetEngine().Input().QueueClick(rect.Center());
  nextActionAt_ = GetEngine().Time().unscaledTime + 0.25;
}

bool AutoPlayer::ClickUiButton(const std::string& path) {
  engine::GameObject* o = GetEngine().Find(path);
  if (!Active(o)) return false;
  auto* button = o->GetComponent<engine::UiButton>();
  if (!button || !button->interactable) return false;
  ClickAt(button->ScreenRect());
  return true;
}

bool AutoPlayer::ClickGuiButton(const std::string& text) {
  const engine::GuiDrawCall* call = GetEngine().Gui().FindButton(text);
  if (!call) return false;
  ClickAt(call->rect);
  return true;
}

bool AutoPlayer::CloseAdvertisement() {
  for (const char* t : kCloseTexts)
    if (ClickGuiButton(t)) return true;
  return false;
}

void AutoPlayer::Update() {
  if (trialPipe_ >= 0) return TrialStep();
  auto& e = GetEngine();
  double now = e.Time().unscaledTime;
  // Another scene, or the same level loaded again (its Quest is a new one).
  if (e.ActiveSceneName() != scene_ || (questSeen_ && !quest_)) {
    scene_ = e.ActiveSceneName();
    sceneStartedAt_ = now;
    progressAt_ = now;
    questStartedAt_ = -1;
    levelDone_ = false;
    runner_.reset();
    quest_ = {};
    questSeen_ = false;
    reloadAskedAt_ = -1;
    nextActionAt_ = now + 0.5;
  }
  // The plan's steps run every frame from the start, whatever else waits.
  if (runner_ && !levelDone_) runner_->Step(e);
  // A level in play has its own limit (PlayLevel); anywhere else the run would wait forever.
  const bool playing = scene_ == LevelScene(current_) && !levelDone_;
  if (!playing && now - progressAt_ > sceneTimeout) {
    engine::Log::Error("autoplay: stuck in scene '" + scene_ + "' for " +
                       std::to_string(static_cast<int>(sceneTimeout)) + " s of real time");
    e.Quit(2);
    return;
  }
  if (now < nextActionAt_) return;
  if (CloseAdvertisement()) return;

  if (scene_ == names::kMenuScene) {
    if (current_ > levels) return;
    if (ClickUiButton(menu::kNextButton)) return;
    if (Active(e.Find(menu::kLoadPanel))) return;  // the loading screen is running
    ClickUiButton(menu::kLevelButton[current_ - 1]);
    return;
  }
  if (scene_ == LevelScene(current_)) PlayLevel();
}

void AutoPlayer::PlayLevel() {
  auto& e = GetEngine();
  double now = e.Time().unscaledTime;
  if (levelDone_) {  // waiting for the scene change
    if (reloadAskedAt_ >= 0 && now - reloadAskedAt_ > kReloadWait) {
      engine::Log::Warning("autoplay: the restart button did not load " + scene_ + " again; loading it");
      reloadAskedAt_ = -1;
      e.LoadScene(scene_);
    }
    return;
  }
  if (now - sceneStartedAt_ > levelTimeout) {
    if (serial_) EndSerialSearch(false);
    Finish("stuck");
    levelDone_ = true;
    if (current_ <= levels) e.LoadScene(LevelScene(current_));
    return;
  }
  engine::GameObject* game = e.Find(level::kGame);
  Quest* quest = game ? game->GetComponent<Quest>() : nullptr;
  if (quest && !questSeen_) {
    quest_ = quest;
    questSeen_ = true;
  }
  if (quest && !quest->started) {
    ClickUiButton(level::kStartButton);
    return;
  }
  if (quest && questStartedAt_ < 0) {
    // The level's first frame in play: the same state for every trial and for the real run.
    questStartedAt_ = e.Time().time;
    if (engine::GameObject* player = e.Find(level::kPlayer))
      if (auto* user = player->GetComponent<ragdoll::UserControl>()) user->SetEnabled(false);
    std::optional<Plan> plan = ChoosePlan();
    if (trialPipe_ >= 0) return;  // this is a forked copy now: it plays its trial from here
    if (plan) {
      runner_.emplace(*plan);
      runner_->Step(e);
    }
    return;
  }
  if (Active(e.Find(level::kWinPanel))) {
    if (serial_) EndSerialSearch(true);
    Finish("won");
    levelDone_ = true;
    // The panel's own button: an interstitial request, then the next scene.
    ClickUiButton(level::kWinNextButton);
    return;
  }
  if (serial_) return WatchSerialCandidate();
  if (Active(e.Find(level::kLosePanel))) {
    Finish("lost");
    levelDone_ = true;
    if (current_ <= levels) e.LoadScene(LevelScene(current_));
  }
}

bool AutoPlayer::Serial() const { return mode == Mode::Serial || (mode == Mode::Search && !kCanCopyTheGame); }

Plan AutoPlayer::NextSerialCandidate(const LevelFacts& facts) {
  if (!serial_ || serial_->level != current_) {
    std::optional<Plan> seed;
    if (mode == Mode::Serial)
      for (const Plan& p : plans_)
        if (p.scene == facts.scene) seed = p;
    serial_.emplace(SerialLevel{current_, SeededSearch(facts, std::move(seed)), std::chrono::steady_clock::now(), {}});
  }
  serial_->playing = serial_->candidates.Next();
  return serial_->playing;
}

// Once a frame while the visit's candidate plays (a win is PlayLevel's): a loss, or no contact by
// the trial's end, moves on to the next candidate in a fresh copy of the level, the one a player
// gets from the lose screen's restart button.
void AutoPlayer::WatchSerialCandidate() {
  auto& e = GetEngine();
  const bool lost = Active(e.Find(level::kLosePanel));
  CollisionHit* projectile = Projectile(e);
  const bool missed = !lost && runner_ && runner_->Frame() >= kTrialFrames && projectile &&
                      projectile->firstContact == CollisionHit::FirstContact::None;
  if (!lost && !missed) return;
  if (serial_->candidates.Tried() >= searchBudget) {
    EndSerialSearch(false);
    Finish("lost");
    levelDone_ = true;
    if (current_ <= levels) e.LoadScene(LevelScene(current_));
    return;
  }
  levelDone_ = true;  // until the level is back
  progressAt_ = e.Time().unscaledTime;
  // Input outlives the scene: a candidate cut short in slow motion must not hold it into the next.
  if (e.Input().GetKey(engine::Key::LeftShift)) e.Input().QueueKey(engine::Key::LeftShift, false);
  if (lost && ClickUiButton(level::kLoseRestartButton))
    reloadAskedAt_ = e.Time().unscaledTime;
  else
    e.LoadScene(scene_);
}

void AutoPlayer::EndSerialSearch(bool found) {
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - serial_->began).count();
  char line[200];
  std::snprintf(line, sizeof line, "autoplay: %s search: %s after %d plans in %.2f s", serial_->playing.scene.c_str(),
                found ? "a winning plan" : "no winning plan", serial_->candidates.Tried(), seconds);
  engine::Log::Info(line);
  if (found && mode == Mode::Search) {
    plans_.push_back(serial_->playing);
    if (!plansFile.empty()) WritePlans(plansFile, plans_);
  }
  serial_.reset();
}

std::optional<Plan> AutoPlayer::ChoosePlan() {
  auto& e = GetEngine();
  std::optional<LevelFacts> facts = LevelFacts::Read(e);
  if (!facts || mode == Mode::Idle) return std::nullopt;
  if (Serial()) return NextSerialCandidate(*facts);
  switch (mode) {
    case Mode::Straight:
      return PlanSearch::Straight(*facts);
    case Mode::Replay:
      for (const Plan& p : plans_)
        if (p.scene == facts->scene) return without ? p.Without(*without) : p;
      engine::Log::Warning("autoplay: " + facts->scene + ": no plan in " + plansFile);
      return std::nullopt;
    case Mode::Search: {
      std::optional<Plan> plan = Search(*facts);
      if (plan && trialPipe_ < 0) {
        plans_.push_back(*plan);
        if (!plansFile.empty()) WritePlans(plansFile, plans_);
      }
      return plan;
    }
    case Mode::Serial:
    case Mode::Idle:
      break;
  }
  return std::nullopt;
}

#ifndef __EMSCRIPTEN__
// Several candidates are tried at once, each in its own copy, and yet the plan chosen is the one a
// search of one trial at a time chooses: the first winner in the generator's order. A win settles
// the search only once every candidate before it has lost; the copies of candidates after it are
// ended, and no later candidate is started.
std::optional<Plan> AutoPlayer::Search(const LevelFacts& facts) {
  const auto began = std::chrono::steady_clock::now();
  const int inFlight = jobs > 0 ? jobs : ForkedTrials::DefaultJobs();
  PlanSearch search(facts);
  ForkedTrials trials;
  std::vector<Plan> candidates;  // by index, in the generator's order
  std::optional<int> winner;     // the first winner known so far
  int started = 0;
  for (;;) {
    while (!winner && started < searchBudget && trials.Running() < inFlight) {
      candidates.push_back(search.Next(started));
      int copyPipe = -1;
      const ForkedTrials::Started how = trials.Start(started, copyPipe);
      if (how == ForkedTrials::Started::InCopy) {
        BecomeTrial(copyPipe, candidates.back());
        return candidates.back();  // the copy: play the candidate
      }
      ++started;  // a candidate that could not be tried counts as lost, as a copy that dies does
    }
    if (trials.Running() == 0) break;
    for (const ForkedTrials::Ended& ended : trials.Wait())
      if (ended.trial && ended.trial->won && (!winner || ended.index < *winner)) winner = ended.index;
    if (winner) trials.CancelAfter(*winner);
  }
  const int tried = winner ? *winner + 1 : started;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  char line[200];
  std::snprintf(line, sizeof line, "autoplay: %s search: %s after %d plans in %.2f s", facts.scene.c_str(),
                winner ? "a winning plan" : "no winning plan", tried, seconds);
  engine::Log::Info(line);
  if (!winner) return std::nullopt;
  return candidates[static_cast<std::size_t>(*winner)];
}

void AutoPlayer::BecomeTrial(int pipe, const Plan& plan) {
  // The copy: it must not touch the real store or print, and it never outlives its trial.
  trialPipe_ = pipe;
  trialFrameLimit_ = kTrialFrames;
  GetEngine().PrepareForkedCopy();
  new engine::LogCapture(false);  // kept for the copy's short life: its lines go nowhere
  ::alarm(static_cast<unsigned>(kTrialSeconds * 2));
  runner_.emplace(plan);
}

void AutoPlayer::TrialStep() {
  auto& e = GetEngine();
  CollisionHit* projectile = Projectile(e);
  const auto first = projectile ? projectile->firstContact : CollisionHit::FirstContact::None;
  if (first != CollisionHit::FirstContact::None || runner_->Frame() >= trialFrameLimit_) {
    Trial trial{first == CollisionHit::FirstContact::Other, e.Time().time - questStartedAt_};
    (void)!::write(trialPipe_, &trial, sizeof trial);
    ::_exit(0);
  }
  runner_->Step(e);
}
#else
std::optional<Plan> AutoPlayer::Search(const LevelFacts&) { return std::nullopt; }  // Serial() takes over
void AutoPlayer::BecomeTrial(int, const Plan&) {}
void AutoPlayer::TrialStep() {}
#endif

void AutoPlayer::Finish(const std::string& outcome) {
  auto& e = GetEngine();
  // The level's own count where it reported its end, so both lines give one figure.
  const CollisionHit* projectile = Projectile(e);
  double seconds = projectile && projectile->endedAfter >= 0 ? projectile->endedAfter
                   : questStartedAt_ < 0                     ? 0
                                                             : e.Time().time - questStartedAt_;
  results_.push_back({current_, outcome, seconds});
  progressAt_ = e.Time().unscaledTime;
  char line[160];
  std::snprintf(line, sizeof line, "autoplay: %s %s after %.2f s of game time", LevelScene(current_).c_str(),
                outcome.c_str(), seconds);
  engine::Log::Info(line);
  ++current_;
  if (current_ > levels) Report();
}

void AutoPlayer::Report() {
  int won = 0;
  for (auto& r : results_) won += r.outcome == "won";
  // A won level that was never saved is not won for the player: the summary says so (and the
  // run's exit code, when the store still fails at shutdown).
  auto& e = GetEngine();
  e.FlushStore();
  std::string summary = "autoplay: won " + std::to_string(won) + " of " + std::to_string(results_.size()) + " levels";
  if (!e.StoreFailure().empty()) summary += "; progress is not being saved: " + e.StoreFailure();
  engine::Log::Info(summary);
  e.Quit(won == static_cast<int>(results_.size()) && !results_.empty() ? 0 : 1);
}

std::vector<engine::OptionSpec> AutoplayOptions() {
  return {{"--autoplay[=serial|straight|idle|replay]",
           "a built-in player plays every level from the menu: it searches each level for a winning plan, "
           "trying each candidate on a copy of the game (where the game cannot be copied, as serial does), "
           "and plays it (serial: tries the candidates in the game itself one after another, restarting the "
           "level after each loss, the level's plan in --plans first; straight: walks onto the line of fire "
           "and waits; idle: does nothing; replay: plays the plans of --plans)"},
          {"--plans[=FILE]",
           "with --autoplay: write the plans found to FILE; with --autoplay=replay or serial: read them (a "
           "relative FILE not found from here is looked for in the assets' StreamingAssets folder)"},
          {"--without[=ABILITY]", "with --autoplay=replay: leave out every jump, dive or slowmo input"},
          {"--jobs N",
           "with --autoplay: candidates tried at once, each in its own copy of the game (default: one per "
           "core); the plans found are the same for any N"}};
}

std::optional<AutoplaySetup> ParseAutoplayOptions(const std::map<std::string, std::string>& extra) {
  auto value = [&](const char* name) -> const std::string* {
    auto it = extra.find(name);
    return it == extra.end() ? nullptr : &it->second;
  };
  const std::string* autoplay = value("--autoplay");
  const std::string* plans = value("--plans");
  const std::string* without = value("--without");
  const std::string* jobs = value("--jobs");
  if (!autoplay) {
    if (plans || without || jobs)
      throw std::invalid_argument(std::string(plans ? "--plans" : without ? "--without" : "--jobs") +
                                  " needs --autoplay");
    return std::nullopt;
  }
  AutoplaySetup setup;
  if (*autoplay == "serial")
    setup.mode = AutoPlayer::Mode::Serial;
  else if (*autoplay == "straight")
    setup.mode = AutoPlayer::Mode::Straight;
  else if (*autoplay == "idle")
    setup.mode = AutoPlayer::Mode::Idle;
  else if (*autoplay == "replay")
    setup.mode = AutoPlayer::Mode::Replay;
  else if (!autoplay->empty())
    throw std::invalid_argument(
        "--autoplay takes no value, 'straight', 'idle' or 'replay' (or 'serial', the search without copies of the "
        "game), got '" +
        *autoplay + "'");
  if (plans) {
    if (plans->empty()) throw std::invalid_argument("--plans needs a file: --plans=FILE");
    setup.plansFile = *plans;
  }
  if (setup.mode == AutoPlayer::Mode::Replay && setup.plansFile.empty())
    throw std::invalid_argument("--autoplay=replay needs --plans=FILE");
  if (without) {
    if (setup.mode != AutoPlayer::Mode::Replay) throw std::invalid_argument("--without needs --autoplay=replay");
    setup.without = AbilityFromName(*without);
    if (!setup.without) throw std::invalid_argument("--without takes jump, dive or slowmo, got '" + *without + "'");
  }
  if (jobs) {
    if (setup.mode != AutoPlayer::Mode::Search) throw std::invalid_argument("--jobs needs --autoplay (the search)");
    char* end = nullptr;
    const long n = std::strtol(jobs->c_str(), &end, 10);
    if (jobs->empty() || *end || n < 1 || n > 1024)
      throw std::invalid_argument("--jobs takes a count from 1 to 1024, got '" + *jobs + "'");
    setup.jobs = static_cast<int>(n);
  }
  return setup;
}

void AddAutoPlayer(engine::Engine& e, const AutoplaySetup& setup) {
  engine::GameObject* object = e.CreateObject("AutoPlayer");
  object->SetSurvivesSceneChange(true);
  auto& player = object->AddComponent<AutoPlayer>();
  player.mode = setup.mode;
  player.plansFile = setup.plansFile;
  player.without = setup.without;
  player.jobs = setup.jobs;
}

void RegisterAutoPlayer(engine::ComponentRegistry& r) {
  r.Register<AutoPlayer>("AutoPlayer")
      .Field("levels", &AutoPlayer::levels)
      .Field("levelTimeout", &AutoPlayer::levelTimeout)
      .Field("sceneTimeout", &AutoPlayer::sceneTimeout)
      .Field("searchBudget", &AutoPlayer::searchBudget)
      .Field("jobs", &AutoPlayer::jobs);
}

}  // namespace game
