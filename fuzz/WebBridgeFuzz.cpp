// The hosting page's calls into the SDK through JSCallbacks, on the menu with the SDK running.
// The input is one call a line, "Operation value" (no value after the name: none given). Each
// call either publishes its record or throws std::invalid_argument with the documented text;
// nothing else gets out of a call or out of the frames between calls.
#include <cstdint>
#include <map>

#include "GameRun.h"
#include "Modules/Core/JSCallbacks.h"

namespace {
using tarsa::JSCallbacks;

using Operation = void (JSCallbacks::*)(const JSCallbacks::EventValue&);
const std::map<std::string_view, Operation, std::less<>> kOperations = {
    {"OnWebDocumentPause", &JSCallbacks::OnWebDocumentPause},
    {"OnExternalPause", &JSCallbacks::OnExternalPause},
    {"OnInterstitialEvent", &JSCallbacks::OnInterstitialEvent},
    {"OnRewardedEvent", &JSCallbacks::OnRewardedEvent},
    {"OnResolveProducts", &JSCallbacks::OnResolveProducts},
    {"OnResolvePurchases", &JSCallbacks::OnResolvePurchases},
    {"OnPurchaseEvent", &JSCallbacks::OnPurchaseEvent},
    {"OnResolveSaves", &JSCallbacks::OnResolveSaves},
    {"OnWriteSaves", &JSCallbacks::OnWriteSaves},
    {"OnResolveScoreTable", &JSCallbacks::OnResolveScoreTable},
};
constexpr int kMaxCalls = 64;

bool Nothing(const std::exception&) { return false; }
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SetUpGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::GameRun run;
  fuzz::Expect(
      "opening the menu", [&] { run.Engine().LoadSceneNow("Menu"); }, Nothing);
  engine::GameObject* object = run.Engine().Find("JSCallbacks");
  JSCallbacks* callbacks = object ? object->GetComponent<JSCallbacks>() : nullptr;
  if (!callbacks) fuzz::Finding("the SDK started without its JSCallbacks object");

  std::string_view rest = fuzz::Text(data, size);
  for (int calls = 0; !rest.empty() && calls < kMaxCalls; ++calls) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    const std::size_t space = line.find(' ');
    const std::string_view name = line.substr(0, space);
    const JSCallbacks::EventValue value =
        space == std::string_view::npos ? std::nullopt : std::optional<std::string>(line.substr(space + 1));
    if (name == "OnScoreTableError") {
      fuzz::Expect(
          "OnScoreTableError", [&] { callbacks->OnScoreTableError(); }, Nothing);
    } else if (auto op = kOperations.find(name); op != kOperations.end()) {
      // (what() ends at the first NUL byte of the value.)
      std::string refusal = std::string(name) + " received unknown eventValue: " + value.value_or("") + ".";
      refusal.resize(std::min(refusal.size(), refusal.find('\0')));
      fuzz::Expect(
          op->first.data(), [&] { (callbacks->*(op->second))(value); },
          [&](const std::exception& e) {
            return dynamic_cast<const std::invalid_argument*>(&e) && e.what() == refusal;
          });
    }
    fuzz::Expect(
        "the frame after a call", [&] { run.Frames(1); }, Nothing);
  }
  fuzz::Expect(
      "the frames after the calls", [&] { run.Frames(30); }, Nothing);
  return 0;
}
