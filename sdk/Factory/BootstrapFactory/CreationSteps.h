// What each of the facade's creation steps needs from the factory's internal container and what
// it adds there, in the order the facade runs them (TarsaSDK's constructor). The creation
// functions look their collaborators up only when they run, so this order is a contract that no
// single function shows: the factory checks it when it is built (CheckCreationOrder), and a test
// holds the facade to the same order. Moving a step before what it needs fails at once, naming
// the step and the entry, instead of at the first run that reaches it.
#pragma once

#include <string_view>
#include <vector>

namespace tarsa {

struct CreationStep {
  std::string_view operation;           // the IBootstrapFactory operation ("CreateLanguage")
  std::vector<std::string_view> needs;  // container entries its function resolves ("IPrefs")
  std::vector<std::string_view> adds;   // entries it registers
};

// The facade's steps, in its order. Every provider's needs are listed, chosen or not.
const std::vector<CreationStep>& FacadeCreationSteps();

// The entries the factory's construction registers before any step runs.
const std::vector<std::string_view>& EntriesAtConstruction();

// Throws InvalidOperationError naming the first step of `steps` that needs an entry no earlier
// step (nor the construction) adds, and which later step adds it, if any.
void CheckCreationOrder(const std::vector<CreationStep>& steps);

}  // namespace tarsa
