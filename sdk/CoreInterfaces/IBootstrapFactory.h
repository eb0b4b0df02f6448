// IBootstrapFactory: what the facade asks of the start-up factory. The facade decides the order
// of creation; the factory decides what is created. Every Create builds new instances.
#pragma once

#include <memory>

#include "Master/Modules.h"

namespace tarsa {

class IDependencyContainer;
class IEventAggregator;
class IEventDispatcher;
class ILogger;
class IPauseEvents;
class IPauseTemplate;
class IProductsTemplate;
class IRewardsTemplate;

class IBootstrapFactory {
 public:
  virtual ~IBootstrapFactory() = default;
  virtual std::shared_ptr<IPauseTemplate> ResolvePauseTemplate() = 0;
  virtual std::shared_ptr<IProductsTemplate> ResolveProductsTemplate() = 0;
  virtual std::shared_ptr<IRewardsTemplate> ResolveRewardsTemplate() = 0;
  virtual std::shared_ptr<IDependencyContainer> CreateDependencyContainer() = 0;
  virtual std::shared_ptr<IEventAggregator> CreateEventAggregator() = 0;
  virtual std::shared_ptr<IEventDispatcher> CreateEventDispatcher() = 0;
  virtual std::shared_ptr<ILogger> CreateLogger() = 0;
  virtual std::shared_ptr<IPauseEvents> CreatePauseEvents() = 0;
  virtual void CreateOverlay() = 0;
  virtual void CreateJSCallbacks() = 0;
  virtual std::shared_ptr<IAds> CreateAds() = 0;
  virtual std::shared_ptr<IAnalytics> CreateAnalytics() = 0;
  virtual std::shared_ptr<IAudio> CreateAudio() = 0;
  virtual std::shared_ptr<IDevice> CreateDevice() = 0;
  virtual std::shared_ptr<IFlags> CreateFlags() = 0;
  virtual std::shared_ptr<ILanguage> CreateLanguage() = 0;
  virtual std::shared_ptr<IPayments> CreatePayments() = 0;
  virtual std::shared_ptr<IPlatform> CreatePlatform() = 0;
  virtual std::shared_ptr<IPlayer> CreatePlayer() = 0;
  virtual std::shared_ptr<IPrefs> CreatePrefs() = 0;
  virtual std::shared_ptr<IRemote> CreateRemote() = 0;
  virtual std::shared_ptr<ISocials> CreateSocials() = 0;
  virtual std::shared_ptr<ITime> CreateTime() = 0;
};

// A factory for one module type. Part of the interface set; nothing here implements it.
template <class T>
class IModuleFactory {
 public:
  virtual ~IModuleFactory() = default;
  virtual T Create() = 0;
};

}  // namespace tarsa
