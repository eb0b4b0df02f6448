/*
 * Builds the SDK's parts on request and keeps one dependency container through which they find
 * each other. The constructor registers the assets and settings, checks the creation order and
 * runs the core and module set-up for the mapping; the Create and Resolve methods then run the
 * steps. The bus, dispatcher, templates, device, platform and time states are registered as they
 * are made, so a step must come after those it resolves. The template methods need the event bus
 * first, since they report through it.
 */
#include "Factory/BootstrapFactory/BootstrapFactory.h"

#include "CoreInterfaces/Errors.h"
#include "CoreInterfaces/IEventAggregator.h"
#include "Factory/BootstrapFactory/CreationSteps.h"
#include "Factory/BootstrapFactory/TemplateRegistry.h"
#include "Master/Modules.h"
#include "Modules/Common/AnalyticsFacade.h"
#include "Modules/Common/DeviceFacade.h"
#include "Modules/Common/TimeFacade.h"
#include "Modules/Core/DependencyContainer.h"
#include "Modules/Core/EventAggregator.h"
#include "Modules/Core/EventDispatcher.h"
#include "Modules/Core/PauseTemplate/BasePauseTemplate.h"
#include "Modules/Core/PauseTemplate/DefaultPauseTemplate.h"
#include "Modules/Core/ProductsTemplate/BaseProductsTemplate.h"
#include "Modules/Core/ProductsTemplate/DefaultProductsTemplate.h"
#include "Modules/Core/RewardsTemplate/BaseRewardsTemplate.h"
#include "Modules/Core/RewardsTemplate/DefaultRewardsTemplate.h"
#include "Modules/Core/RuntimeAssets.h"
#include "Modules/Core/RuntimeSettings.h"
#include "Modules/Core/SharedEvents.h"

namespace tarsa {

// The list is a function-local static, built on the first call, so code running during static
// initialisation can already use it. The three kinds keep separate lists.
TemplateClasses<BasePauseTemplate>& TemplateRegistry::Pause() {
  static TemplateClasses<BasePauseTemplate> classes;
  return classes;
}
TemplateClasses<BaseProductsTemplate>& TemplateRegistry::Products() {
  static TemplateClasses<BaseProductsTemplate> classes;
  return classes;
}
TemplateClasses<BaseRewardsTemplate>& TemplateRegistry::Rewards() {
  static TemplateClasses<BaseRewardsTemplate> classes;
  return classes;
}

BootstrapFactory::BootstrapFactory(IPlatformMapping& platformMapping, std::shared_ptr<RuntimeAssets> runtimeAssets,
                                   std::shared_ptr<RuntimeSettings> runtimeSettings, engine::Resources& resources)
    : dependencyContainer(std::make_shared<DependencyContainer>()), resources(resources) {
  // These go in first so that later steps can resolve them; the template methods read their
  // defaults from RuntimeAssets.
  dependencyContainer->Register<RuntimeAssets>(std::move(runtimeAssets));
  dependencyContainer->Register<RuntimeSettings>(std::move(runtimeSettings));
  // The creation functions below resolve their collaborators when they run: the facade's order
  // must register each before it is needed.
  CheckCreationOrder(FacadeCreationSteps());
  SetupCore(platformMapping);
  SetupModules(platformMapping);
}

// Makes a new, empty container on each call, separate from the factory's own, which holds the
// registrations made here.
std::shared_ptr<IDependencyContainer> BootstrapFactory::CreateDependencyContainer() {
  return std::make_shared<DependencyContainer>();
}

std::shared_ptr<IEventAggregator> BootstrapFactory::CreateEventAggregator() {
  auto bus = std::make_shared<EventAggregator>();
  // Registered at creation because ResolveTemplate looks the bus up in the container.
  dependencyContainer->Register<IEventAggregator>(bus);
  return bus;
}

std::shared_ptr<IEventDispatcher> BootstrapFactory::CreateEventDispatcher() {
  auto dispatcher = std::make_shared<EventDispatcher>();
  dependencyContainer->Register<IEventDispatcher>(dispatcher);
  return dispatcher;
}

// [SECTION] Templates

namespace {

// The kind's custom templates in "TarsaSDK", else the assets record's default; the messages and
// the container registration are the same for the three kinds.
template <class Interface, class Base, class Default>
std::shared_ptr<Interface> ResolveTemplate(IDependencyContainer& container, engine::Resources& resources,
                                           const TemplateClasses<Base>& classes, const char* kind, const char* label,
                                           std::shared_ptr<Default> fallback,
                                           const std::function<std::size_t(Base&)>& countProducts) {
  // Resolved on entry, so CreateEventAggregator must have run before a template is asked for.
  auto bus = container.Resolve<IEventAggregator>();
  const std::string source = "BootstrapFactory";  // the factory is the sender
  std::shared_ptr<Base> chosen;
  // A custom record of this kind takes precedence over the default, and only the first one loaded
  // is used: with two PauseTemplate records the second is ignored.
  auto records = resources.LoadAll("TarsaSDK", kind);
  if (!records.empty()) {
    bus->Publish(LoggerSharedEvent::CreateMessage(source, "Custom " + std::string(label) + " template load success."));
    chosen = classes.Build(*records.front());
    // An empty function means there is nothing to count, as for pause. Three product actions give
    // "Custom products template contains 3 products."
    if (countProducts)
      bus->Publish(LoggerSharedEvent::CreateMessage(source, "Custom " + std::string(label) + " template contains " +
                                                                std::to_string(countProducts(*chosen)) + " products."));
  } else {
    bus->Publish(LoggerSharedEvent::CreateWarning(source, "Custom " + std::string(label) + " template not found."));
    // The warning is already published when this throws. Bootstrap::CompleteAssets fills the three
    // defaults beforehand, so the ordinary start-up has one here.
    if (!fallback)
      throw MissingObjectError("The default " + std::string(label) + " template is missing from the runtime assets.");
    chosen = fallback;
  }
  // Custom and default templates alike get the bus before registration, so no step can resolve one
  // from the container uninitialised.
  chosen->Initialize(bus);
  container.Register<Interface>(chosen);
  return chosen;
}

}  // namespace

std::shared_ptr<IPauseTemplate> BootstrapFactory::ResolvePauseTemplate() {
  auto assets = dependencyContainer->Resolve<RuntimeAssets>();
  return ResolveTemplate<IPauseTemplate, BasePauseTemplate>(*dependencyContainer, resources, TemplateRegistry::Pause(),
                                                            "PauseTemplate", "pause", assets->DefaultPauseTemplate, {});
}

std::shared_ptr<IProductsTemplate> BootstrapFactory::ResolveProductsTemplate() {
  auto assets = dependencyContainer->Resolve<RuntimeAssets>();
  return ResolveTemplate<IProductsTemplate, BaseProductsTemplate>(
      *dependencyContainer, resources, TemplateRegistry::Products(), "ProductsTemplate", "products",
      assets->DefaultProductsTemplate, [](BaseProductsTemplate& t) { return t.Actions().size(); });
}

std::shared_ptr<IRewardsTemplate> BootstrapFactory::ResolveRewardsTemplate() {
  auto assets = dependencyContainer->Resolve<RuntimeAssets>();
  return ResolveTemplate<IRewardsTemplate, BaseRewardsTemplate>(
      *dependencyContainer, resources, TemplateRegistry::Rewards(), "RewardsTemplate", "rewards",
      assets->DefaultRewardsTemplate, [](BaseRewardsTemplate& t) { return t.Actions().size(); });
}

// [SECTION] Running the creation functions

std::shared_ptr<ILogger> BootstrapFactory::CreateLogger() { return loggerFactory(); }
// The one-line methods here only run their stored creation function. They keep no result, so a
// second call runs the function again.
std::shared_ptr<IPauseEvents> BootstrapFactory::CreatePauseEvents() { return pauseEventsFactory(); }
void BootstrapFactory::CreateOverlay() { overlayFactory(); }
void BootstrapFactory::CreateJSCallbacks() { jsCallbacksFactory(); }
std::shared_ptr<IAds> BootstrapFactory::CreateAds() { return adsFactory(); }
std::shared_ptr<IAudio> BootstrapFactory::CreateAudio() { return audioFactory(); }
std::shared_ptr<IFlags> BootstrapFactory::CreateFlags() { return flagsFactory(); }
std::shared_ptr<ILanguage> BootstrapFactory::CreateLanguage() { return languageFactory(); }
std::shared_ptr<IPayments> BootstrapFactory::CreatePayments() { return paymentsFactory(); }
std::shared_ptr<IPlayer> BootstrapFactory::CreatePlayer() { return playerFactory(); }
std::shared_ptr<IPrefs> BootstrapFactory::CreatePrefs() { return prefsFactory(); }
std::shared_ptr<IRemote> BootstrapFactory::CreateRemote() { return remoteFactory(); }
std::shared_ptr<ISocials> BootstrapFactory::CreateSocials() { return socialsFactory(); }

// Separate statements fix the order: game-ready, events reporter, gameplay reporter. As arguments
// of make_shared their order would be unspecified.
std::shared_ptr<IAnalytics> BootstrapFactory::CreateAnalytics() {
  auto gameReady = gameReadyFactory();
  auto eventsReporter = eventsReporterFactory();
  auto gameplayReporter = gameplayReporterFactory();
  return std::make_shared<AnalyticsFacade>(gameReady, eventsReporter, gameplayReporter);
}

// The three parts are made in a fixed order and joined in one facade. This method registers only
// the facade, under IDevice.
std::shared_ptr<IDevice> BootstrapFactory::CreateDevice() {
  auto info = deviceInfoFactory();
  auto cursor = deviceCursorFactory();
  auto browser = deviceBrowserFactory();
  auto device = std::make_shared<DeviceFacade>(info, cursor, browser);
  dependencyContainer->Register<IDevice>(device);
  return device;
}

std::shared_ptr<IPlatform> BootstrapFactory::CreatePlatform() {
  auto platform = platformFactory();
  // Registration follows creation, so a creation function run later can resolve IPlatform, while
  // platformFactory itself cannot rely on it.
  dependencyContainer->Register<IPlatform>(platform);
  return platform;
}

std::shared_ptr<ITime> BootstrapFactory::CreateTime() {
  auto scale = timeScaleFactory();
  // Registered before dateTimeFactory runs, so that step can already resolve the time scale;
  // moving this below it would take that away.
  dependencyContainer->Register<ITimeScaleState>(scale);
  auto date = dateTimeFactory();
  dependencyContainer->Register<IDateTimeState>(date);
  // The facade gets the same two objects the container holds, so both routes reach one state.
  return std::make_shared<TimeFacade>(scale, date);
}

}  // namespace tarsa
