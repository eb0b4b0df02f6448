// The factory's per-service creation functions and the provider selection.
#include "Factory/BootstrapFactory/BootstrapFactory.h"
#include "Master/Modules.h"
#include "Modules/Common/RemoteFacade.h"
#include "Modules/Core/RewardsTemplate/IRewardsTemplate.h"
#include "Modules/Core/RuntimeSettings.h"
#include "Modules/Decoy/DecoyAds.h"
#include "Modules/Decoy/DecoyEventsReporter.h"
#include "Modules/Decoy/DecoyFlags.h"
#include "Modules/Decoy/DecoyGameReady.h"
#include "Modules/Decoy/DecoyGameplayReporter.h"
#include "Modules/Decoy/DecoyPayments.h"
#include "Modules/Decoy/DecoyPlatform.h"
#include "Modules/Decoy/DecoyPlayer.h"
#include "Modules/Decoy/DecoyRemoteAddressables.h"
#include "Modules/Decoy/DecoySocials.h"
#include "Modules/Engine/EngineAudio.h"
#include "Modules/Engine/EngineDateTime.h"
#include "Modules/Engine/EngineDeviceBrowser.h"
#include "Modules/Engine/EngineDeviceCursor.h"
#include "Modules/Engine/EngineDeviceInfo.h"
#include "Modules/Engine/EngineLanguage.h"
#include "Modules/Engine/EnginePrefs.h"
#include "Modules/Engine/EngineRemoteBundles.h"
#include "Modules/Engine/EngineRemoteStreaming.h"
#include "Modules/Engine/EngineTimeScale.h"
#include "Modules/Shared/Ads/Appodeal/AppodealAds.h"
#include "Modules/Web/WebPageAds.h"
#include "Modules/Web/WebPlatform.h"

namespace tarsa {

// Needs dependencyContainer to be set already. The mapping is read here and not captured, so each
// provider choice is fixed once this returns.
void BootstrapFactory::SetupModules(const IPlatformMapping& mapping) {
  auto& c = *dependencyContainer;
  // These three helpers postpone the lookup: the lambdas below copy the helper, not the object,
  // and the container is asked only when a module is made. Calling bus() outside a lambda would
  // look the entry up during setup, before CreateEventAggregator has registered it.
  auto bus = [&c] { return c.Resolve<IEventAggregator>(); };
  auto dispatcher = [&c] { return c.Resolve<IEventDispatcher>(); };
  auto settings = [&c] { return c.Resolve<RuntimeSettings>(); };

  audioFactory = [=] { return std::make_shared<EngineAudio>(bus()); };

  const AdsProvider ads = mapping.AdsProvider();
  // Lambdas that use the container directly list &c, because a plain [=] would try to copy the
  // container itself.
  if (ads == AdsProvider::Appodeal)
    adsFactory = [=, &c]() -> std::shared_ptr<IAds> {
      return AppodealAds::Create(bus(), dispatcher(), c.Resolve<IRewardsTemplate>(), settings());
    };
  else if (ads == AdsProvider::TarsaGames || ads == AdsProvider::VKontakte)
    // Web portals: the hosting page shows the advertisements.
    adsFactory = [=, &c]() -> std::shared_ptr<IAds> {
      // Both portals share this class, so AdsProvider::VKontakte and AdsProvider::TarsaGames give
      // the same wiring; any value not tested here falls through to DecoyAds, which takes only the
      // event aggregator.
      return WebPageAds::Create(bus(), dispatcher(), c.Resolve<IRewardsTemplate>(), settings());
    };
  else
    adsFactory = [=]() -> std::shared_ptr<IAds> { return std::make_shared<DecoyAds>(bus()); };

  timeScaleFactory = [=] { return std::make_shared<EngineTimeScale>(bus()); };
  dateTimeFactory = [] { return std::make_shared<EngineDateTime>(); };

  // The three analytics parts do not depend on the mapping: every platform gets the decoys.
  gameReadyFactory = [=] { return std::make_shared<DecoyGameReady>(bus()); };
  eventsReporterFactory = [=] { return std::make_shared<DecoyEventsReporter>(bus()); };
  gameplayReporterFactory = [=] { return std::make_shared<DecoyGameplayReporter>(bus()); };

  deviceInfoFactory = [=] { return std::make_shared<EngineDeviceInfo>(settings()); };
  deviceCursorFactory = [=] { return std::make_shared<EngineDeviceCursor>(bus()); };
  deviceBrowserFactory = [=] { return std::make_shared<EngineDeviceBrowser>(bus()); };

  flagsFactory = [] { return std::make_shared<DecoyFlags>(); };

  languageFactory = [=, &c]() -> std::shared_ptr<ILanguage> {
    // Resolves IPrefs and IPlatform, so both must be registered first; the result is then
    // registered as ILanguage.
    auto language = EngineLanguage::Create(bus(), c.Resolve<IPrefs>(), c.Resolve<IPlatform>(), settings());
    c.Register<ILanguage>(language);
    return language;
  };

  // The default case catches every provider without a case of its own, so platformFactory is never
  // left empty. The function does not register IPlatform, though CreateLanguage needs it; that is
  // left to the code that calls it.
  switch (mapping.PlatformProvider()) {
    case PlatformProvider::Web_TarsaGames:
      platformFactory = [] { return std::make_shared<WebPlatform>(PlatformType::Web_TarsaGames); };
      break;
    case PlatformProvider::Web_VKontakte:
      platformFactory = [] { return std::make_shared<WebPlatform>(PlatformType::Web_VKontakte); };
      break;
    default:
      platformFactory = [] { return std::make_shared<DecoyPlatform>(); };
  }
  playerFactory = [=] { return std::make_shared<DecoyPlayer>(bus()); };
  // Resolves IPrefs, so CreatePrefs has to run before CreateSocials.
  socialsFactory = [=, &c]() -> std::shared_ptr<ISocials> { return DecoySocials::Create(bus(), c.Resolve<IPrefs>()); };
  paymentsFactory = [=] { return std::make_shared<DecoyPayments>(bus()); };

  prefsFactory = [&c]() -> std::shared_ptr<IPrefs> {
    auto prefs = std::make_shared<EnginePrefs>();
    // Registered here because the language and socials functions resolve IPrefs later; without
    // this line both lookups would find no entry.
    c.Register<IPrefs>(prefs);
    return prefs;
  };

  remoteBundlesFactory = [=] { return std::make_shared<EngineRemoteBundles>(bus(), dispatcher()); };
  remoteStreamingFactory = [=] { return std::make_shared<EngineRemoteStreaming>(bus(), dispatcher()); };
  remoteAddressablesFactory = [=] { return std::make_shared<DecoyRemoteAddressables>(bus()); };
  // Captures this because it calls other member functions of the factory, and it reads them at
  // call time, so it uses whatever they hold then.
  remoteFactory = [this]() -> std::shared_ptr<IRemote> {
    // Separate locals fix the creation order as bundles, streaming, addressables; as nested
    // constructor arguments the order would be unspecified.
    auto bundles = remoteBundlesFactory();
    auto streaming = remoteStreamingFactory();
    auto addressables = remoteAddressablesFactory();
    return std::make_shared<RemoteFacade>(bundles, streaming, addressables);
  };
}

}  // namespace tarsa
