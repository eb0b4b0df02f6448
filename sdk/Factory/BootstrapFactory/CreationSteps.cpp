/*
 * Holds the facade's creation order as data and checks such an order without creating anything.
 * The check walks the steps from first to last with a growing list of the entries present, which
 * starts from those registered at construction. A step's needs are looked up in that list before
 * its own additions join it. The table is kept by hand, so a creation function that resolves or
 * registers something new needs its row changed too.
 */
#include "Factory/BootstrapFactory/CreationSteps.h"

#include <algorithm>
#include <string>

#include "CoreInterfaces/Errors.h"

namespace tarsa {

// The row order matters as much as the contents, since the check reads it as the running order.
// The string views point at literals, which live for the whole program.
const std::vector<CreationStep>& FacadeCreationSteps() {
  static const std::vector<CreationStep> steps = {
      {"CreateDependencyContainer", {}, {}},
      {"CreateEventAggregator", {}, {"IEventAggregator"}},
      {"CreateEventDispatcher", {}, {"IEventDispatcher"}},
      {"CreateJSCallbacks", {"IEventAggregator"}, {}},
      {"CreateLogger", {"IEventAggregator", "RuntimeSettings"}, {"ILogger"}},
      {"CreateAudio", {"IEventAggregator"}, {}},
      {"CreateTime", {"IEventAggregator"}, {"ITimeScaleState", "IDateTimeState"}},
      {"ResolvePauseTemplate", {"IEventAggregator", "RuntimeAssets"}, {"IPauseTemplate"}},
      {"CreatePauseEvents", {"IEventAggregator", "IEventDispatcher"}, {}},
      {"CreateAnalytics", {"IEventAggregator"}, {}},
      {"CreateDevice", {"IEventAggregator", "RuntimeSettings"}, {"IDevice"}},
      {"CreatePrefs", {}, {"IPrefs"}},
      {"CreateFlags", {}, {}},
      {"CreatePlatform", {}, {"IPlatform"}},
      {"CreateLanguage", {"IEventAggregator", "IPrefs", "IPlatform", "RuntimeSettings"}, {"ILanguage"}},
      {"CreatePlayer", {"IEventAggregator"}, {}},
      {"CreateSocials", {"IEventAggregator", "IPrefs"}, {}},
      {"ResolveRewardsTemplate", {"IEventAggregator", "RuntimeAssets"}, {"IRewardsTemplate"}},
      {"CreateAds", {"IEventAggregator", "IEventDispatcher", "IRewardsTemplate", "RuntimeSettings"}, {}},
      {"ResolveProductsTemplate", {"IEventAggregator", "RuntimeAssets"}, {"IProductsTemplate"}},
      {"CreatePayments", {"IEventAggregator"}, {}},
      {"CreateRemote", {"IEventAggregator", "IEventDispatcher"}, {}},
      {"CreateOverlay", {"IEventAggregator", "IEventDispatcher", "RuntimeAssets", "RuntimeSettings"}, {}},
  };
  return steps;
}

const std::vector<std::string_view>& EntriesAtConstruction() {
  static const std::vector<std::string_view> entries = {"RuntimeAssets", "RuntimeSettings"};
  return entries;
}

void CheckCreationOrder(const std::vector<CreationStep>& steps) {
  // A copy, so that adding entries below leaves the shared static list unchanged.
  std::vector<std::string_view> present = EntriesAtConstruction();
  for (std::size_t i = 0; i < steps.size(); ++i) {
    for (std::string_view need : steps[i].needs) {
      if (std::find(present.begin(), present.end(), need) != present.end()) continue;
      std::string text = std::string(steps[i].operation) + " needs " + std::string(need) + ", which ";
      // Looks only past step i, to tell a wrong order from an entry nobody adds. With
      // CreateLanguage moved ahead of CreatePrefs, the text becomes "CreateLanguage needs IPrefs,
      // which only CreatePrefs adds, after it: run CreatePrefs first."
      auto later = std::find_if(steps.begin() + static_cast<std::ptrdiff_t>(i) + 1, steps.end(), [&](const auto& s) {
        return std::find(s.adds.begin(), s.adds.end(), need) != s.adds.end();
      });
      if (later != steps.end())
        text += "only " + std::string(later->operation) + " adds, after it: run " + std::string(later->operation) +
                " first";
      else
        text += "no step adds";
      throw InvalidOperationError(text + ".");
    }
    // Done after the needs loop, so a step cannot satisfy its own need.
    present.insert(present.end(), steps[i].adds.begin(), steps[i].adds.end());
  }
}

}  // namespace tarsa
