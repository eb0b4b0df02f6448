/*
 * Turns plans into JSON and back, picks which plans file to read, and plays one plan in a running
 * level. Reading and writing share one layout, held by the two value converters, so a field added
 * to one belongs in the other too. Playback runs through PlanRunner::Step, whose frame counter and
 * waypoint index only move forward, so a runner plays its plan once.
 */
#include "autoplay/Plan.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "generated/SceneNames.h"
#include "ragdoll/CharacterController.h"

namespace game {
namespace {

using engine::Json;
using engine::ReadJsonFile;
using engine::RecordReader;

// Serves lookups in both directions; an ability without an entry here gets an empty name and
// cannot be found by name.
constexpr std::pair<Ability, std::string_view> kAbilityNames[] = {
    {Ability::Jump, "jump"}, {Ability::Dive, "dive"}, {Ability::SlowMotion, "slowmo"}};

// How close to a waypoint counts as there, and how far before it the character slows down.
constexpr float kArrived = 0.12f;
constexpr float kSlowDown = 0.5f;

Json ToJsonValue(const Plan& p) {
  Json route = Json::array();
  for (const Plan::Waypoint& w : p.route) route.push_back({{"x", w.x}, {"z", w.z}, {"leaveAt", w.leaveAt}});
  return {{"scene", p.scene},   {"route", route},         {"jumpAt", p.jumpAt},
          {"diveAt", p.diveAt}, {"slowFrom", p.slowFrom}, {"slowUntil", p.slowUntil}};
}

// `prefix` locates the value within the file, such as "plans[0]", and grows to "plans[0].route[2]"
// for a waypoint. Absent action frames become -1, which no frame ever matches.
Plan FromJsonValue(const Json& j, const std::string& file, const std::string& prefix) {
  RecordReader r(j, file, prefix);
  Plan p;
  p.scene = r.Get<std::string>("scene");
  p.jumpAt = r.Get<int>("jumpAt", -1);
  p.diveAt = r.Get<int>("diveAt", -1);
  p.slowFrom = r.Get<int>("slowFrom", -1);
  p.slowUntil = r.Get<int>("slowUntil", -1);
  const Json& route = r.Raw("route");
  if (!route.is_array()) r.Fail("route", "expected an array of waypoints");
  for (std::size_t i = 0; i < route.size(); ++i) {
    RecordReader w(route[i], file, prefix + ".route[" + std::to_string(i) + "]");
    p.route.push_back({w.Get<float>("x"), w.Get<float>("z"), w.Get<int>("leaveAt", 0)});
  }
  return p;
}

}  // namespace

std::string_view AbilityName(Ability a) {
  for (auto& [ability, name] : kAbilityNames)
    if (ability == a) return name;
  return "";
}

std::optional<Ability> AbilityFromName(std::string_view name) {
  for (auto& [ability, n] : kAbilityNames)
    if (n == name) return ability;
  return std::nullopt;
}

bool Plan::Uses(Ability a) const {
  switch (a) {
    case Ability::Jump:
      return jumpAt >= 0;
    case Ability::Dive:
      return diveAt >= 0;
    case Ability::SlowMotion:
      // An empty span does not count: 30 to 30 is no slow motion, 30 to 31 is one frame of it.
      return slowFrom >= 0 && slowUntil > slowFrom;
  }
  return false;
}

Plan Plan::Without(Ability a) const {
  Plan p = *this;
  if (a == Ability::Jump) p.jumpAt = -1;
  if (a == Ability::Dive) p.diveAt = -1;
  // Both ends go, since Step tests each by itself and a leftover slowUntil would still queue a key
  // release.
  if (a == Ability::SlowMotion) p.slowFrom = p.slowUntil = -1;
  return p;
}

std::vector<Plan> ReadPlans(const std::string& file) {
  Json j = engine::ReadJsonFile(file, kMaxPlansFileBytes);
  if (!j.is_object() || !j.contains("plans") || !j["plans"].is_array())
    throw engine::DataError(file + ": expected {\"plans\": [...]}");
  std::vector<Plan> plans;
  for (std::size_t i = 0; i < j["plans"].size(); ++i)
    plans.push_back(FromJsonValue(j["plans"][i], file, "plans[" + std::to_string(i) + "]"));
  return plans;
}

void WritePlans(const std::string& file, const std::vector<Plan>& plans) {
  Json all = Json::array();
  for (const Plan& p : plans) all.push_back(ToJsonValue(p));
  // Written next to the target and renamed over it: a kill mid-write leaves the old file.
  const std::string temp = file + ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << Json{{"plans", all}}.dump(1) << "\n";
    if (!out) throw engine::DataError("cannot write plans to '" + temp + "'");
  }
  if (std::rename(temp.c_str(), file.c_str()) != 0) throw engine::DataError("cannot write plans to '" + file + "'");
}

std::string PlansFileToRead(const std::string& file, const std::string& streamingAssets) {
  namespace fs = std::filesystem;
  const fs::path given(file);
  std::error_code ec;
  // The error_code overload reports a failed lookup as false instead of throwing, so an unreadable
  // path is treated like a missing one.
  if (given.is_absolute() || streamingAssets.empty() || fs::exists(given, ec)) return file;
  const fs::path shipped = fs::path(streamingAssets) / given;
  return fs::exists(shipped, ec) ? shipped.string() : file;
}

void PlanRunner::Step(engine::Engine& e) {
  // Counted before the early return below, so frames without an enabled controller still pass; an
  // action due in one of them is skipped, not postponed.
  const int f = frame_++;
  engine::GameObject* player = e.Find(names::level::kPlayer);
  auto* controller = player ? player->GetComponent<ragdoll::CharacterController>() : nullptr;
  if (!controller || !controller->Enabled()) return;

  engine::Vec3 move{};
  if (!plan_.route.empty()) {
    const engine::Vec3 at = player->GetTransform().Position();
    // Height is left out, so a character in the air can still reach a waypoint.
    auto offset = [&](const Plan::Waypoint& w) { return engine::Vec3{w.x - at.x, 0, w.z - at.z}; };
    // The last waypoint is never left, so its leaveAt has no effect. Elsewhere both conditions
    // must hold in the same frame: a character pushed away while waiting walks back first.
    while (waypoint_ + 1 < plan_.route.size() && engine::Length(offset(plan_.route[waypoint_])) < kArrived &&
           f >= plan_.route[waypoint_].leaveAt)
      ++waypoint_;
    const engine::Vec3 d = offset(plan_.route[waypoint_]);
    const float distance = engine::Length(d);
    // Full speed from 0.5 away, then proportional: at 0.25 the factor is 0.5 / 0.25 = 2, giving a
    // move of length 0.5. Stopping below 0.06 also keeps the division away from zero.
    if (distance >= kArrived * 0.5f) move = d * (std::fmin(1.0f, distance / kSlowDown) / distance);
  }
  controller->Move(move, f == plan_.jumpAt);
  // Delivered with the next frame's input, like a key the player presses now, on any backend.
  engine::Input& in = e.Input();
  if (f == plan_.diveAt) in.QueueKeyPress(engine::Key::X);
  if (f == plan_.slowFrom) in.QueueKey(engine::Key::LeftShift, true);
  if (f == plan_.slowUntil) in.QueueKey(engine::Key::LeftShift, false);
}

}  // namespace game
