// Start-up tests watch the facade through a factory that passes every request to the real one:
// a subclass hears of each operation before it runs and sees the event bus as soon as it exists.
#pragma once

#include <memory>
#include <string_view>

#include "CoreInterfaces/IBootstrapFactory.h"
#include "Factory/Bootstrap.h"
#include "Factory/BootstrapFactory/BootstrapFactory.h"
#include "Modules/Core/BuildPipeline/BootstrapSettings.h"
#include "Modules/Core/RuntimeAssets.h"
#include "Modules/Core/RuntimeSettings.h"
#include "engine/Resources.h"

namespace tarsa::startup_test {

// Wraps another factory and hands each request on to it, telling a subclass about it on the way.
// Called runs before the inner operation with the operation's name, and OnBus runs once the event
// bus exists but before the facade receives it. A subclass overrides the hook it needs and leaves
// the other empty. What the inner factory returns is passed back unchanged, so the facade builds
// the same modules as without the wrapper.
class ForwardingFactory : public IBootstrapFactory {
 public:
  explicit ForwardingFactory(std::shared_ptr<IBootstrapFactory> inner) : inner_(std::move(inner)) {}

// One override per use. #Operation turns the method's name into the reported text, so the two
// cannot drift apart, and returning the inner call works for the void operations as well. An
// operation added to IBootstrapFactory needs a line here.
#define TARSA_FORWARD(Result, Operation) \
  Result Operation() override {          \
    Called(#Operation);                  \
    return inner_->Operation();          \
  }
  TARSA_FORWARD(std::shared_ptr<IPauseTemplate>, ResolvePauseTemplate)
  TARSA_FORWARD(std::shared_ptr<IProductsTemplate>, ResolveProductsTemplate)
  TARSA_FORWARD(std::shared_ptr<IRewardsTemplate>, ResolveRewardsTemplate)
  TARSA_FORWARD(std::shared_ptr<IDependencyContainer>, CreateDependencyContainer)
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

  std::shared_ptr<IEventAggregator> CreateEventAggregator() override {
    // Written out instead of using the macro, because the bus has to be shown to OnBus between its
    // creation and its return.
    Called("CreateEventAggregator");
    auto bus = inner_->CreateEventAggregator();
    // At this point nobody has received the bus from this call yet, so a subscriber added here
    // comes before those of the modules.
    OnBus(*bus);
    return bus;
  }

 protected:
  // Both hooks do nothing by default, so a subclass overrides just the one it is interested in.
  virtual void Called(std::string_view /*operation*/) {}
  virtual void OnBus(IEventAggregator& /*bus*/) {}

 private:
  std::shared_ptr<IBootstrapFactory> inner_;
};

// The real factory over the game's settings, as the bootstrap builds it for Android_Generic;
// the settings stay here because the mapping lives in them.
struct RealFactory {
  std::shared_ptr<BootstrapSettings> settings;
  // Not owned: it points into the settings above, so keep the whole RealFactory while the pointer
  // is in use.
  IPlatformMapping* mapping = nullptr;
  // Stays null when a needed record could not be loaded; the tests assert it before going on.
  std::shared_ptr<BootstrapFactory> factory;
};

// Follows the order the parts need: load the settings, complete their assets, pick the mapping,
// then build the factory from all of them.
inline RealFactory MakeRealFactory(engine::Resources& resources) {
  RealFactory real;
  real.settings = BootstrapSettings::Load(resources, "TarsaSDK/BootstrapSettings");
  const engine::Record* runtime = resources.Load("TarsaSDK/RuntimeSettings");
  // Returns without a factory instead of throwing, so the caller's assertion reports the failure.
  if (!real.settings || !real.settings->RuntimeAssets || !runtime) return real;
  // Completes the shared assets in place, which has to happen before the factory is given them.
  Bootstrap::CompleteAssets(*real.settings->RuntimeAssets, resources);
  real.mapping = &real.settings->GetPlatformMapping(PlatformType::Android_Generic);
  real.factory = std::make_shared<BootstrapFactory>(
      *real.mapping, real.settings->RuntimeAssets,
      std::make_shared<RuntimeSettings>(RuntimeSettings::FromJson(runtime->data, runtime->file)), resources);
  return real;
}

}  // namespace tarsa::startup_test
