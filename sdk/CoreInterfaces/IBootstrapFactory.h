// IBootstrapFactory: what the facade asks of the start-up factory. The facade decides the order
// of creation; the factory decides what is created. Every Create builds new instances.
#pragma once

#include <memory>

#include "../Master/Modules.h"

namespace tarsa {

class IDependencyContainer;
class IEventAggregator;
class IEventDispatcher;
class ILogger;
class IPauseEvents;
class IPauseTemplate;
class IProductsTemplate;
class IRewardsTemplate;

// The start-up factory, as the facade uses it.
class IBootstrapFactory {
 public:
  virtual ~IBootstrapFactory() = default;
  // The first pause template in the resource folder "TarsaSDK", else the default one; it is registered for the modules
  // that need it.
  virtual std::shared_ptr<IPauseTemplate> ResolvePauseTemplate() = 0;
  // The same for the products template (what a purchase delivers).
  virtual std::shared_ptr<IProductsTemplate> ResolveProductsTemplate() = 0;
  // The same for the rewards template (what a rewarded advertisement pays).
  virtual std::shared_ptr<IRewardsTemplate> ResolveRewardsTemplate() = 0;
  // A new, empty container (the facade's public one).
  virtual std::shared_ptr<IDependencyContainer> CreateDependencyContainer() = 0;
  // The event bus that every module publishes and subscribes on.
  virtual std::shared_ptr<IEventAggregator> CreateEventAggregator() = 0;
  // The dispatcher, with its hidden scene object that survives scene changes.
  virtual std::shared_ptr<IEventDispatcher> CreateEventDispatcher() = 0;
  // The logger the mapping names; from here on log records are printed.
  virtual std::shared_ptr<ILogger> CreateLogger() = 0;
  // The module that turns focus and suspend into pause sources.
  virtual std::shared_ptr<IPauseEvents> CreatePauseEvents() = 0;
  // The SDK's overlay (countdown, popups, messages); it lives through its subscriptions.
  virtual void CreateOverlay() = 0;
  // The scene object "JSCallbacks" through which a hosting web page reports outcomes.
  virtual void CreateJSCallbacks() = 0;
  // The ads module the mapping names (Appodeal: the ad network's plugin; otherwise the stand-by one).
  virtual std::shared_ptr<IAds> CreateAds() = 0;
  // The analytics module: game ready, events reporter and gameplay reporter.
  virtual std::shared_ptr<IAnalytics> CreateAnalytics() = 0;
  // The audio module.
  virtual std::shared_ptr<IAudio> CreateAudio() = 0;
  // The device module: info, cursor and browser.
  virtual std::shared_ptr<IDevice> CreateDevice() = 0;
  // The feature flags module.
  virtual std::shared_ptr<IFlags> CreateFlags() = 0;
  // The language module (needs the preferences and the platform modules built first).
  virtual std::shared_ptr<ILanguage> CreateLanguage() = 0;
  // The payments module.
  virtual std::shared_ptr<IPayments> CreatePayments() = 0;
  // The platform module.
  virtual std::shared_ptr<IPlatform> CreatePlatform() = 0;
  // The player module.
  virtual std::shared_ptr<IPlayer> CreatePlayer() = 0;
  // The preferences module.
  virtual std::shared_ptr<IPrefs> CreatePrefs() = 0;
  // The remote content module.
  virtual std::shared_ptr<IRemote> CreateRemote() = 0;
  // The socials module (needs the preferences and the platform modules built first).
  virtual std::shared_ptr<ISocials> CreateSocials() = 0;
  // The time module: time scale and date.
  virtual std::shared_ptr<ITime> CreateTime() = 0;
};

// A factory for one module type. Part of the interface set; nothing here implements it.
template <class T>
class IModuleFactory {
 public:
  virtual ~IModuleFactory() = default;
  // A new module.
  virtual T Create() = 0;
};

}  // namespace tarsa
