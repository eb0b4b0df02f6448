// The facade's creation order against what each step needs: the facade runs the steps in the
// declared order, and the check names a step moved before what it needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CoreInterfaces/Errors.h"
#include "Factory/BootstrapFactory/CreationSteps.h"
#include "ForwardingFactory.h"
#include "Master/TarsaSDK.h"
#include "engine/Engine.h"
#include "engine/headless/HeadlessBackend.h"

namespace {
using namespace tarsa;

// Notes each operation the facade calls.
class RecordingFactory final : public startup_test::ForwardingFactory {
 public:
  using ForwardingFactory::ForwardingFactory;
  // Names in the order of the calls. They are stored as strings, so they do not depend on the text
  // behind the string_view they arrived in.
  std::vector<std::string> calls;

 private:
  // Runs before the real operation, so a step that throws is listed as well.
  void Called(std::string_view operation) override { calls.emplace_back(operation); }
};

// Compares what the facade really calls with the declared table. A step added, dropped or moved on
// one side alone fails here, so both have to change together.
TEST(CreationOrder, TheFacadeRunsTheStepsInTheDeclaredOrder) {
  engine::HeadlessBackend backend;
  engine::Engine engine(engine::EngineConfig{STRAYBULLET_ASSETS_DIR, "", false, ""});
  engine.SetBackend(&backend);
  startup_test::RealFactory real = startup_test::MakeRealFactory(engine.Resources());
  ASSERT_TRUE(real.factory);
  // Wraps the real factory, so the modules are really built and the order is that of a true start.
  auto recording = std::make_shared<RecordingFactory>(real.factory);
  TarsaSDK::Initialize(recording, real.mapping);

  std::vector<std::string> declared;
  for (const CreationStep& step : FacadeCreationSteps()) declared.emplace_back(step.operation);
  EXPECT_EQ(recording->calls, declared);
}

TEST(CreationOrder, AStepMovedBeforeWhatItNeedsIsNamedWithTheStepThatAddsIt) {
  EXPECT_NO_THROW(CheckCreationOrder(FacadeCreationSteps()));
  std::vector<CreationStep> steps = FacadeCreationSteps();
  // Searches afresh on each use, because swapping and erasing change where a step stands. The name
  // has to be in the list: a miss gives end(), which must not be swapped or erased.
  auto at = [&](std::string_view op) {
    return std::find_if(steps.begin(), steps.end(), [&](const CreationStep& s) { return s.operation == op; });
  };
  // Puts CreateLanguage before CreatePrefs, which supplies the IPrefs it needs.
  std::iter_swap(at("CreatePrefs"), at("CreateLanguage"));
  try {
    CheckCreationOrder(steps);
    FAIL() << "the swapped order passed";
  } catch (const InvalidOperationError& e) {
    EXPECT_STREQ(e.what(),
                 "CreateLanguage needs IPrefs, which only CreatePrefs adds, after it: run CreatePrefs first.");
  }
  steps.erase(at("CreatePlatform"));
  // Undoes the first swap, so the missing platform step is the one thing left to complain about.
  std::iter_swap(at("CreatePrefs"), at("CreateLanguage"));
  EXPECT_THROW(
      {
        try {
          CheckCreationOrder(steps);
        } catch (const InvalidOperationError& e) {
          EXPECT_STREQ(e.what(), "CreateLanguage needs IPlatform, which no step adds.");
          // The text is checked inside, then the exception goes on, so that EXPECT_THROW also
          // fails when nothing is thrown.
          throw;
        }
      },
      InvalidOperationError);
}

}  // namespace
