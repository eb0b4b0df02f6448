// An input script (--input FILE) as the headless game reads and plays it on the menu: any text
// either loads or fails with an engine::DataError naming the file; a script that loads plays its
// events over two seconds of virtual time, where only a press of a button that is not there may
// stop the run (a DataError naming the event).
#include <cstdint>

#include "GameRun.h"

namespace {
bool OnlyDataErrors(const std::exception& e) { return dynamic_cast<const engine::DataError*>(&e) != nullptr; }
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SetUpGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::fs::path script = fuzz::ScratchDir() / "input.json";
  fuzz::WriteFile(script, fuzz::Text(data, size));
  fuzz::GameRun run;
  bool loaded = false;
  fuzz::Expect(
      "LoadScript",
      [&] {
        run.Backend().LoadScript(script.string());
        loaded = true;
      },
      OnlyDataErrors);
  if (!loaded) return 0;
  fuzz::Expect(
      "playing the script",
      [&] {
        run.Engine().LoadSceneNow("Menu");
        run.Backend().RunSeconds(run.Engine(), 2.0);
      },
      OnlyDataErrors);
  return 0;
}
