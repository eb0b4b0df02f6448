// The facade's creation order against what each step needs: the facade runs the steps in the
// declared order, and the check names a step moved before what it needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CoreInterfaces/Errors.h"
#include "Factory/Bootstrap.h"
#include "Factory/BootstrapFactory/BootstrapFactory.h"
#include "Factory/BootstrapFactory/CreationSteps.h"
#include "Master/TarsaSDK.h"
#include "Modules/Core/BuildPipeline/BootstrapSettings.h"
#include "Modules/Core/RuntimeAssets.h"
#include "Modules/Core/RuntimeSettings.h"
#include "engine/Engine.h"
#include "engine/headless/HeadlessBackend.h"

namespace {
using namespace tarsa;

// Forwards to the real factory and notes each operation the facade calls.
class RecordingFactory final : public IBootstrapFactory {
 public:
  explicit RecordingFactory(std::shared_ptr<BootstrapFactory> inner) : inner_(std::move(inner)) {}
  std::vector<std::string> calls;

#define TARSA_FORWARD(Result, Operation) \
  Result Operation() override {          \
    calls.push_back(#Operation);         \
    return inner_->Operation();          \
  }
  TARSA_FORWARD(std::shared_ptr<IPauseTemplate>, ResolvePauseTemplate)
  TARSA_FORWARD(std::shared_ptr<IProductsTemplate>, ResolveProductsTemplate)
  TARSA_FORWARD(std::shared_ptr<IRewardsTemplate>, ResolveRewardsTemplate)
  TARSA_FORWARD(std::shared_ptr<IDependencyContainer>, CreateDependencyContainer)
  TARSA_FORWARD(std::shared_ptr<IEventAggregator>, CreateEventAggregator)
  TARSA_FORWARD(std::shared_ptr<IEventDispatcher>, CreateEventDispatcher)
  TARSA_FORWARD(std::shared_ptr<ILogger>, CreateLogger)
  TARSA_FORWARD(std::shared_ptr<IPauseEvents>, CreatePauseEvents)
  TARSA_FORWARD(void, CreateOverlay)
  TARSA_FORWARD(void, CreateJSCallbacks)
  TARSA_FORWARD(std::shared_ptr<IAds>, CreateAds)
  TARSA_FORWARD(std::shared_ptr<IAnalytics>, CreateAnalytics)
  TARSA_FORWARD(std::shared_ptr<IAudio>, CreateAudio)
  TARSA_FORWARD(std::shared_ptr<IDevice>, CreateDevice)
  TARSA_FORWARD(std::shared_ptr<IFlags>, CreateFlags)
  TARSA_FORWARD(std::shared_ptr<ILanguage>, CreateLanguage)
  TARSA_FORWARD(std::shared_ptr<IPayments>, CreatePayments)
  TARSA_FORWARD(std::shared_ptr<IPlatform>, CreatePlatform)
  TARSA_FORWARD(std::shared_ptr<IPlayer>, CreatePlayer)
  TARSA_FORWARD(std::shared_ptr<IPrefs>, CreatePrefs)
  TARSA_FORWARD(std::shared_ptr<IRemote>, CreateRemote)
  TARSA_FORWARD(std::shared_ptr<ISocials>, CreateSocials)
  TARSA_FORWARD(std::shared_ptr<ITime>, CreateTime)
#undef TARSA_FORWARD

 private:
  std::shared_ptr<BootstrapFactory> inner_;
};

TEST(CreationOrder, TheFacadeRunsTheStepsInTheDeclaredOrder) {
  engine::HeadlessBackend backend;
  engine::Engine engine(engine::EngineConfig{STRAYBULLET_ASSETS_DIR, "", false, ""});
  engine.SetBackend(&backend);
  engine::Resources& resources = engine.Resources();
  auto settings = BootstrapSettings::Load(resources, "TarsaSDK/BootstrapSettings");
  const engine::Record* runtime = resources.Load("TarsaSDK/RuntimeSettings");
  ASSERT_TRUE(settings && runtime && settings->RuntimeAssets);
  Bootstrap::CompleteAssets(*settings->RuntimeAssets, resources);
  IPlatformMapping& mapping = settings->GetPlatformMapping(PlatformType::Android_Generic);
  auto recording = std::make_shared<RecordingFactory>(std::make_shared<BootstrapFactory>(
      mapping, settings->RuntimeAssets,
      std::make_shared<RuntimeSettings>(RuntimeSettings::FromJson(runtime->data, runtime->file)), resources));
  TarsaSDK::Initialize(recording, &mapping);

  std::vector<std::string> declared;
  for (const CreationStep& step : FacadeCreationSteps()) declared.emplace_back(step.operation);
  EXPECT_EQ(recording->calls, declared);
}

TEST(CreationOrder, AStepMovedBeforeWhatItNeedsIsNamedWithTheStepThatAddsIt) {
  EXPECT_NO_THROW(CheckCreationOrder(FacadeCreationSteps()));
  std::vector<CreationStep> steps = FacadeCreationSteps();
  auto at = [&](std::string_view op) {
    return std::find_if(steps.begin(), steps.end(), [&](const CreationStep& s) { return s.operation == op; });
  };
  std::iter_swap(at("CreatePrefs"), at("CreateLanguage"));
  try {
    CheckCreationOrder(steps);
    FAIL() << "the swapped order passed";
  } catch (const InvalidOperationError& e) {
    EXPECT_STREQ(e.what(),
                 "CreateLanguage needs IPrefs, which only CreatePrefs adds, after it: run CreatePrefs first.");
  }
  steps.erase(at("CreatePlatform"));
  std::iter_swap(at("CreatePrefs"), at("CreateLanguage"));
  EXPECT_THROW(
      {
        try {
          CheckCreationOrder(steps);
        } catch (const InvalidOperationError& e) {
          EXPECT_STREQ(e.what(), "CreateLanguage needs IPlatform, which no step adds.");
          throw;
        }
      },
      InvalidOperationError);
}

}  // namespace
