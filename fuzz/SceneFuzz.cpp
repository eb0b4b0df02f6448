// A scene file as the game loads it, with every component type registered and the SDK running:
// any text either loads or fails with an engine::DataError that leaves the scene before it in
// place; a scene that loads runs a few frames of game time and gives way to the next scene.
#include <cstdint>

#include "GameRun.h"

namespace {
bool OnlyDataErrors(const std::exception& e) { return dynamic_cast<const engine::DataError*>(&e) != nullptr; }
bool Nothing(const std::exception&) { return false; }
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SetUpGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteFile(fuzz::Assets() / "scenes" / "Fuzz.json", fuzz::Text(data, size));
  fuzz::GameRun run;
  fuzz::Expect(
      "opening the start-up scene", [&] { run.Engine().LoadSceneNow("Startup"); }, Nothing);
  bool loaded = false;
  fuzz::Expect(
      "LoadSceneNow",
      [&] {
        run.Engine().LoadSceneNow("Fuzz");
        loaded = true;
      },
      OnlyDataErrors);
  if (!loaded) {
    if (run.Engine().ActiveSceneName() != "Startup") fuzz::Finding("a refused scene replaced the one before it");
    return 0;
  }
  fuzz::Expect(
      "running the scene",
      [&] {
        run.Frames(4);
        run.Engine().LoadScene("Startup");
        run.Frames(2);
      },
      Nothing);
  return 0;
}
