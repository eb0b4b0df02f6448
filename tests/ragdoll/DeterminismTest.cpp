// The same input script gives the same world, bit for bit: two fresh runs of the sandbox with
// walking, turning, jumping, a ragdoll going limp and getting up, hashed over every body.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "SandboxFixture.h"

namespace ragdolltest {
namespace {

// Folds position, rotation and velocity of each body into one running value. The result depends on
// the order in which FindComponents returns the bodies as well as on their state, so two runs
// match only if both agree.
std::uint64_t HashBodies(engine::Engine& e) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  auto mix = [&h](const void* data, std::size_t n) {
    auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  for (engine::RigidBody* rb : e.FindComponents<engine::RigidBody>(true)) {
    engine::Vec3 p = rb->Position(), v = rb->Velocity();
    engine::Quat q = rb->Rotation();
    // Raw bytes are mixed instead of compared with a tolerance, so a difference in the last bit of
    // a float changes the hash, and so does 0.0 against -0.0.
    mix(&p, sizeof p);
    mix(&q, sizeof q);
    mix(&v, sizeof v);
  }
  return h;
}

std::filesystem::path WriteScript(const std::string& events) {
  // The process id keeps test processes running side by side off each other's file. Runs within
  // one process share the name and overwrite it.
  auto file = std::filesystem::temp_directory_path() / ("sb-ragdoll-script-" + std::to_string(::getpid()) + ".json");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the caller loads it.
  std::ofstream(file) << R"({"events": [)" << events << "]}";
  return file;
}

std::uint64_t RunScript(const std::string& events) {
  std::unique_ptr<engine::HeadlessBackend> backend;
  auto e = StartEngine(backend);
  e->LoadSceneNow("Sandbox");
  auto script = WriteScript(events);
  backend->LoadScript(script.string());
  std::filesystem::remove(script);
  auto* president = e->Find("President")->GetComponent<ragdoll::Ragdoll>();
  auto* player = e->Find("Player")->GetComponent<ragdoll::Ragdoll>();
  // The callbacks capture locals by reference, so they must fire inside RunSeconds below, while
  // those locals still exist. The president lies limp from 1.5 to 3.0, which leaves one second of
  // getting up before the hash.
  backend->Schedule(1.0, [&](engine::Input&) { player->state = ragdoll::Ragdoll::State::Dead; });
  backend->Schedule(1.2, [&](engine::Input&) { player->state = ragdoll::Ragdoll::State::Alive; });
  backend->Schedule(1.5, [&](engine::Input&) { president->state = ragdoll::Ragdoll::State::Dead; });
  backend->Schedule(3.0, [&](engine::Input&) { president->state = ragdoll::Ragdoll::State::Alive; });
  backend->RunSeconds(*e, 4.0);
  return HashBodies(*e);
}

const char* kScript = R"(
  {"t": 0.1, "key": "W", "down": true},
  {"t": 0.6, "key": "D", "down": true},
  {"t": 1.2, "key": "W", "down": false},
  {"t": 1.5, "key": "Space", "down": true},
  {"t": 1.56, "key": "Space", "down": false},
  {"t": 2.0, "key": "D", "down": false},
  {"t": 2.2, "key": "S", "down": true},
  {"t": 3.1, "key": "S", "down": false},
  {"t": 3.2, "mouse": 1, "down": true},
  {"t": 3.3, "pointer": [900, 200]},
  {"t": 3.4, "key": "W", "down": true}
)";

TEST(Determinism, SameInputScriptGivesTheSameBodiesBitForBit) {
  std::uint64_t first = RunScript(kScript);
  std::uint64_t second = RunScript(kScript);
  EXPECT_EQ(first, second);
  // The hash sees the motion: one key less and the world differs.
  std::string fewer = kScript;
  // Must match the script text exactly, because erase throws if find returns npos. The trailing
  // comma goes too, so the remaining events still form a valid JSON array.
  const std::string turn = R"({"t": 0.6, "key": "D", "down": true},)";
  fewer.erase(fewer.find(turn), turn.size());
  EXPECT_NE(RunScript(fewer), first);
}

}  // namespace
}  // namespace ragdolltest
