// BootstrapFactory: turns the platform mapping's provider choices into creation functions once,
// at construction, and runs them when the facade asks, wiring each module's collaborators from
// its own internal container at that moment. The facade decides the order; the factory what.
#pragma once

#include <functional>
#include <memory>

#include "CoreInterfaces/IBootstrapFactory.h"
#include "CoreInterfaces/IDependencyContainer.h"
#include "CoreInterfaces/IPlatformMapping.h"

namespace engine {
class Resources;
}

namespace tarsa {

// Forward declarations are enough here because the header only names these types inside shared_ptr
// and function signatures; the sources that build the objects include the full definitions.
class RuntimeAssets;
struct RuntimeSettings;
class IGameReady;
class IEventsReporter;
class IGameplayReporter;
class IDeviceInfoState;
class IDeviceCursorState;
class IDeviceBrowser;
class IRemoteBundles;
class IRemoteStreaming;
class IRemoteAddressables;
class ITimeScaleState;
class IDateTimeState;

// The stored functions hold references into this object (the container, and for remoteFactory the
// factory itself), so they may be called only while this factory is alive.
class BootstrapFactory final : public IBootstrapFactory {
 public:
  // `resources` is where custom templates are looked for (the folder "TarsaSDK").
  BootstrapFactory(IPlatformMapping& platformMapping, std::shared_ptr<RuntimeAssets> runtimeAssets,
                   std::shared_ptr<RuntimeSettings> runtimeSettings, engine::Resources& resources);

  std::shared_ptr<IPauseTemplate> ResolvePauseTemplate() override;
  std::shared_ptr<IProductsTemplate> ResolveProductsTemplate() override;
  std::shared_ptr<IRewardsTemplate> ResolveRewardsTemplate() override;
  // First in the step table, yet it adds nothing there: RuntimeAssets and RuntimeSettings are
  // already registered by construction.
  std::shared_ptr<IDependencyContainer> CreateDependencyContainer() override;
  std::shared_ptr<IEventAggregator> CreateEventAggregator() override;
  std::shared_ptr<IEventDispatcher> CreateEventDispatcher() override;
  std::shared_ptr<ILogger> CreateLogger() override;
  std::shared_ptr<IPauseEvents> CreatePauseEvents() override;
  void CreateOverlay() override;
  void CreateJSCallbacks() override;
  // The Appodeal and web page providers resolve IRewardsTemplate, so ResolveRewardsTemplate has to
  // run before this.
  std::shared_ptr<IAds> CreateAds() override;
  std::shared_ptr<IAnalytics> CreateAnalytics() override;
  std::shared_ptr<IAudio> CreateAudio() override;
  std::shared_ptr<IDevice> CreateDevice() override;
  std::shared_ptr<IFlags> CreateFlags() override;
  // Resolves IPrefs and IPlatform, so it comes after CreatePrefs and CreatePlatform.
  std::shared_ptr<ILanguage> CreateLanguage() override;
  std::shared_ptr<IPayments> CreatePayments() override;
  std::shared_ptr<IPlatform> CreatePlatform() override;
  std::shared_ptr<IPlayer> CreatePlayer() override;
  std::shared_ptr<IPrefs> CreatePrefs() override;
  std::shared_ptr<IRemote> CreateRemote() override;
  std::shared_ptr<ISocials> CreateSocials() override;
  std::shared_ptr<ITime> CreateTime() override;

  // The internal container (tests look at what it holds).
  IDependencyContainer& Container() { return *dependencyContainer; }

 private:
  // SubfactoryCore: logger, pause events, overlay, web callbacks.
  void SetupCore(const IPlatformMapping& mapping);
  // SubfactoryModules: one creation function per service.
  void SetupModules(const IPlatformMapping& mapping);

  // Must be set before SetupCore and SetupModules, which dereference it and let their lambdas keep
  // a plain reference to the container. Pointing it at another container later would not redirect
  // those lambdas. Declared first, it is destroyed after the functions that refer to it.
  std::shared_ptr<IDependencyContainer> dependencyContainer;
  // Held by reference and not owned, so the caller has to keep it alive as long as the factory.
  engine::Resources& resources;
  // Returns nothing: the function drops the result of JSCallbacks::Create, so callers get no
  // handle to the object.
  std::function<void()> jsCallbacksFactory;
  std::function<std::shared_ptr<ILogger>()> loggerFactory;
  std::function<void()> overlayFactory;
  std::function<std::shared_ptr<IPauseEvents>()> pauseEventsFactory;
  std::function<std::shared_ptr<IAds>()> adsFactory;
  // IAnalytics joins three interfaces, and this function and the next two each make one of them,
  // so one part can change provider without touching the others.
  std::function<std::shared_ptr<IGameReady>()> gameReadyFactory;
  std::function<std::shared_ptr<IEventsReporter>()> eventsReporterFactory;
  std::function<std::shared_ptr<IGameplayReporter>()> gameplayReporterFactory;
  std::function<std::shared_ptr<IAudio>()> audioFactory;
  std::function<std::shared_ptr<IDeviceInfoState>()> deviceInfoFactory;
  std::function<std::shared_ptr<IDeviceCursorState>()> deviceCursorFactory;
  std::function<std::shared_ptr<IDeviceBrowser>()> deviceBrowserFactory;
  std::function<std::shared_ptr<IFlags>()> flagsFactory;
  std::function<std::shared_ptr<ILanguage>()> languageFactory;
  std::function<std::shared_ptr<IPayments>()> paymentsFactory;
  std::function<std::shared_ptr<IPlatform>()> platformFactory;
  std::function<std::shared_ptr<IPlayer>()> playerFactory;
  std::function<std::shared_ptr<IPrefs>()> prefsFactory;
  std::function<std::shared_ptr<IRemoteBundles>()> remoteBundlesFactory;
  std::function<std::shared_ptr<IRemoteStreaming>()> remoteStreamingFactory;
  std::function<std::shared_ptr<IRemoteAddressables>()> remoteAddressablesFactory;
  // Calls the three remote functions above when it runs and joins their results in a RemoteFacade,
  // so all three must be set by then.
  std::function<std::shared_ptr<IRemote>()> remoteFactory;
  std::function<std::shared_ptr<ISocials>()> socialsFactory;
  // Neither this function nor dateTimeFactory registers what it makes, although the step table
  // lists both states as added by CreateTime; the registration belongs to the code that calls
  // them.
  std::function<std::shared_ptr<ITimeScaleState>()> timeScaleFactory;
  std::function<std::shared_ptr<IDateTimeState>()> dateTimeFactory;
};

}  // namespace tarsa
