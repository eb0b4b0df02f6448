#include "autoplay/PlanSearch.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "_Scripts/ShooterControll.h"
#include "engine/Engine.h"
#include "generated/SceneNames.h"

namespace game {
namespace {

constexpr float kBulletSpeed = 50;        // the projectile's launch speed along x
constexpr float kSlowMotionScale = 0.3f;  // the game's slow motion (SlowMo.slowMoTimeScale)
constexpr float kMargin = 5;              // how far around the level's actors a detour may go

// Candidate families, simplest first: the first `limit` candidates are of the first family ...
struct Family {
  int limit;
  int waypoints;  // detour points before the line
  bool wait;      // the character may wait at a detour point for a while
  bool jump, dive, slow;
  bool mixed;  // each action only sometimes
};
constexpr Family kFamilies[] = {
    {6, 0, false, false, false, false, false},   // walk onto the line and wait
    {40, 1, false, false, false, false, false},  // a detour
    {70, 0, false, false, true, false, false},   // a dive into the line
    {100, 0, false, true, false, false, false},  // a jump into the line
    {130, 1, false, false, false, true, false},  // slow motion, with a detour
    {190, 1, true, false, false, false, false},  // a detour with a wait (a door, a platform)
    {260, 1, false, true, true, false, true},    // a detour and an action
    {330, 0, false, true, false, true, false},   // slow motion and a jump
    {400, 0, false, false, true, true, false},   // slow motion and a dive
    {460, 2, true, true, true, true, true},      // anything
};

}  // namespace

std::optional<LevelFacts> LevelFacts::Read(engine::Engine& e) {
  engine::GameObject* bullet = e.Find(names::level::kBullet);
  engine::GameObject* player = e.Find(names::level::kPlayer);
  engine::GameObject* president = e.FindWithTag(names::tag::kPresident);
  engine::GameObject* game = e.Find(names::level::kGame);
  auto* shooter = game ? game->GetComponent<ShooterControll>() : nullptr;
  if (!bullet || !player || !president || !shooter) return std::nullopt;
  LevelFacts f;
  f.scene = e.ActiveSceneName();
  f.muzzle = bullet->GetTransform().Position();
  f.player = player->GetTransform().Position();
  f.presidentX = president->GetTransform().Position().x;
  f.timeToShoot = shooter->timeToShoot;
  return f;
}

// FNV-1a of the scene's name: the same seed, and so the same candidates, whatever standard library
// the game is built on (std::hash differs between them).
std::uint32_t SeedOf(const std::string& scene) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : scene) h = (h ^ c) * 16777619u;
  return h;
}

PlanSearch::PlanSearch(LevelFacts facts) : facts_(std::move(facts)), rng_(SeedOf(facts_.scene)) {
  minX_ = std::min({facts_.muzzle.x, facts_.player.x, facts_.presidentX}) - kMargin;
  maxX_ = std::max({facts_.muzzle.x, facts_.player.x, facts_.presidentX}) + kMargin;
  minZ_ = std::min(facts_.muzzle.z, facts_.player.z) - kMargin;
  maxZ_ = std::max(facts_.muzzle.z, facts_.player.z) + kMargin;
}

Plan PlanSearch::Straight(const LevelFacts& facts) {
  Plan p;
  p.scene = facts.scene;
  p.route.push_back({facts.player.x, facts.muzzle.z, 0});
  return p;
}

int PlanSearch::PassFrame(float x, int slowFrom, int slowUntil) const {
  const double due = facts_.timeToShoot + std::max(0.0f, x - facts_.muzzle.x) / kBulletSpeed;
  if (slowFrom < 0) return Frames(due);
  // Game time runs at the slow-motion scale while the key is held.
  double game = slowFrom / 60.0;
  if (game >= due) return Frames(due);
  const double slowSpan = (slowUntil - slowFrom) / 60.0 * kSlowMotionScale;
  if (game + slowSpan >= due) return slowFrom + Frames((due - game) / kSlowMotionScale);
  return slowUntil + Frames(due - game - slowSpan);
}

Plan::Waypoint PlanSearch::Anywhere() { return {Uniform(minX_, maxX_), Uniform(minZ_, maxZ_), 0}; }

Plan::Waypoint PlanSearch::OnTheLine() {
  const float from = facts_.muzzle.x + 1.5f, to = std::max(from + 0.5f, facts_.presidentX - 1.2f);
  return {Uniform(from, to), facts_.muzzle.z + Uniform(-0.1f, 0.1f), 0};
}

Plan PlanSearch::Next(int tried) {
  if (tried == 0) return Straight(facts_);
  const Family* family = &kFamilies[std::size(kFamilies) - 1];
  for (const Family& f : kFamilies)
    if (tried < f.limit) {
      family = &f;
      break;
    }
  auto maybe = [&](bool allowed) { return allowed && (!family->mixed || Uniform(0, 1) < 0.5f); };

  Plan p;
  p.scene = facts_.scene;
  const int waypoints = static_cast<int>(Uniform(0, 0.999f) * static_cast<float>(family->waypoints + 1));
  const auto shotFrame = static_cast<float>(Frames(facts_.timeToShoot));
  for (int i = 0; i < waypoints; ++i) {
    Plan::Waypoint w = Anywhere();
    if (family->wait && Uniform(0, 1) < 0.6f) w.leaveAt = static_cast<int>(Uniform(0, 1.3f * shotFrame));
    p.route.push_back(w);
  }
  const Plan::Waypoint target = OnTheLine();
  p.route.push_back(target);

  if (maybe(family->slow)) {
    p.slowFrom = static_cast<int>(Uniform(0, 0.5f * shotFrame));
    p.slowUntil = p.slowFrom + static_cast<int>(Uniform(0.5f, 3.5f) * shotFrame);
  }
  const int pass = PassFrame(target.x, p.slowFrom, p.slowUntil);
  const float frameScale = p.Uses(Ability::SlowMotion) ? 1 / kSlowMotionScale : 1;
  if (maybe(family->jump))
    p.jumpAt = Uniform(0, 1) < 0.7f ? std::max(0, pass - static_cast<int>(Uniform(5, 40) * frameScale))
                                    : static_cast<int>(Uniform(0, static_cast<float>(pass)));
  if (maybe(family->dive)) p.diveAt = std::max(0, pass - static_cast<int>(Uniform(8, 40) * frameScale));
  return p;
}

SeededSearch::SeededSearch(LevelFacts facts, std::optional<Plan> seed)
    : search_(std::move(facts)), seed_(std::move(seed)) {}

Plan SeededSearch::Next() {
  ++tried_;
  if (seed_) return *std::exchange(seed_, std::nullopt);
  return search_.Next(searched_++);
}

}  // namespace game
