// The built-in player of --autoplay: starts at the menu and plays every level in order through the
// game's own buttons, closing advertisements like a player would (its presses are the engine's
// synthetic input, so any backend delivers them). It asks the backend for a fixed frame time,
// since plans count frames. It prints one line per level and a summary, then quits (0 only when
// every level was won).
//
// Modes:
//   Search    at each level's start it searches for a winning input plan (PlanSearch: every
//             candidate is tried on a forked copy of the game, several copies at once) and then
//             plays it; a line per level says how many plans it tried and how long that took.
//             Without fork (the browser) it searches as Serial does, without a seed.
//   Serial    the same search without copies: it plays the candidates in the game itself, one
//             after another, restarting the level after each loss; the level's plan in the plans
//             file (when given) goes first. The same line per level.
//   Straight  walks straight onto the line of fire and waits there
//   Idle      starts each level and does nothing
//   Replay    plays the plans of a file written by an earlier search (optionally without one
//             ability's input)
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/Plan.h"
#include "autoplay/PlanSearch.h"
#include "engine/Engine.h"
#include "engine/Options.h"

namespace game {

class Quest;

class AutoPlayer : public engine::Component {
 public:
  enum class Mode { Search, Serial, Straight, Idle, Replay };
  Mode mode = Mode::Search;
  int levels = 0;            // how many levels to play; 0 (or more than there are): every level
  double levelTimeout = 90;  // real seconds before a level counts as stuck
  // Real seconds in any other scene (the menu, a level that does not open) before the run ends
  // as stuck, with exit code 2: nothing there would ever count a level.
  double sceneTimeout = 60;
  int searchBudget = 1500;  // candidate plans per level before the search gives up
  int jobs = 0;             // Search: trials in flight at once; 0: one per core
  // Search: where the found plans are written; Replay, Serial: read from (PlansFileToRead).
  std::string plansFile;
  std::optional<Ability> without;  // Replay: that ability's input is left out of every plan

  struct Result {
    int level;
    std::string outcome;  // "won", "lost", "stuck"
    double gameSeconds;   // game time from the start control to the outcome
  };
  const std::vector<Result>& Results() const { return results_; }

  void Start() override;
  void Update() override;

 private:
  // Presses and releases the pointer over `rect`, one step per frame.
  void ClickAt(engine::Rect rect);
  bool ClickUiButton(const std::string& path);
  bool ClickGuiButton(const std::string& text);
  bool CloseAdvertisement();
  void PlayLevel();
  // At the level's start: the plan the mode plays (none: idle, or no plan was found).
  std::optional<Plan> ChoosePlan();
  std::optional<Plan> Search(const LevelFacts& facts);
  // In a forked copy: from here on the game plays `plan` as a trial (TrialStep), its outcome to
  // `pipe`.
  void BecomeTrial(int pipe, const Plan& plan);
  void TrialStep();
  // Candidates played in this game, one after another: whether it does so, the next one for this
  // visit of the level, how the visit's candidate fares, and the level's line once it is decided.
  bool Serial() const;
  Plan NextSerialCandidate(const LevelFacts& facts);
  void WatchSerialCandidate();
  void EndSerialSearch(bool found);
  void Finish(const std::string& outcome);
  void Report();

  std::vector<Result> results_;
  std::vector<Plan> plans_;  // found (Search) or read (Replay)
  int current_ = 1;
  std::string scene_;
  double sceneStartedAt_ = 0;   // real time
  double progressAt_ = 0;       // real time of the last scene change or level outcome
  double questStartedAt_ = -1;  // game time
  bool levelDone_ = false;
  double nextActionAt_ = 0;
  std::optional<PlanRunner> runner_;
  // The level's Quest, as seen in this visit of the scene: dead once the level was reloaded.
  engine::ComponentRef<Quest> quest_;
  bool questSeen_ = false;
  double reloadAskedAt_ = -1;  // real time the restart button was pressed, until the level is back
  // The serial search of the level being played, kept across its reloads.
  struct SerialLevel {
    int level;
    SeededSearch candidates;
    std::chrono::steady_clock::time_point began;
    Plan playing;  // this visit's candidate
  };
  std::optional<SerialLevel> serial_;
  // In a forked copy: where the outcome goes, and the frame limit of the trial.
  int trialPipe_ = -1;
  int trialFrameLimit_ = 0;
};

void RegisterAutoPlayer(engine::ComponentRegistry& r);

// [SECTION] Command line: --autoplay[=serial|straight|idle|replay], --plans=FILE, --without=ABILITY,
// --jobs N
std::vector<engine::OptionSpec> AutoplayOptions();
// The player `options` ask for (none without --autoplay). Throws std::invalid_argument naming the
// option when a value is wrong or an option comes without --autoplay.
struct AutoplaySetup {
  AutoPlayer::Mode mode = AutoPlayer::Mode::Search;
  std::string plansFile;
  std::optional<Ability> without;
  int jobs = 0;  // 0: one per core
};
std::optional<AutoplaySetup> ParseAutoplayOptions(const std::map<std::string, std::string>& extra);
// A player that survives scene changes, set up as asked.
void AddAutoPlayer(engine::Engine& e, const AutoplaySetup& setup);

}  // namespace game
