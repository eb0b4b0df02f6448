// TarsaSDK: the game's one way into the SDK. Built once at start-up by the bootstrap, it creates
// every module in a fixed order through the factory, logs each provider choice, and then answers
// the thirteen accessors below. Before construction has finished (including while its own
// "constructor success" is being delivered) and after shutdown, every accessor fails with
// "TarsaSDK must be initialized before use.".
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "CoreInterfaces/IBootstrapFactory.h"
#include "CoreInterfaces/IPlatformMapping.h"
#include "Master/Modules.h"

namespace tarsa {

class TarsaSDK {
 public:
  static constexpr const char* Version = "3.17.14";

  // Creates the one facade. Throws std::invalid_argument naming `bootstrapFactory` when it is
  // absent, InvalidOperationError "TarsaSDK instance already exists!" on a second call; a
  // construction that fails leaves the SDK uninitialised and the error goes to the caller.
  static void Initialize(const std::shared_ptr<IBootstrapFactory>& bootstrapFactory, IPlatformMapping* platformMapping);

  static std::shared_ptr<IAds> Ads();
  static std::shared_ptr<IAnalytics> Analytics();
  static std::shared_ptr<IAudio> Audio();
  static std::shared_ptr<IDevice> Device();
  static std::shared_ptr<IFlags> Flags();
  static std::shared_ptr<ILanguage> Language();
  static std::shared_ptr<IPayments> Payments();
  static std::shared_ptr<IPlatform> Platform();
  static std::shared_ptr<IPlayer> Player();
  static std::shared_ptr<IPrefs> Prefs();
  static std::shared_ptr<IRemote> Remote();
  static std::shared_ptr<ISocials> Socials();
  static std::shared_ptr<ITime> Time();

  // True between the end of construction and shutdown.
  static bool IsInitialized();

  TarsaSDK(const TarsaSDK&) = delete;
  TarsaSDK& operator=(const TarsaSDK&) = delete;

 private:
  TarsaSDK(IBootstrapFactory& factory, IPlatformMapping* mapping);
  static void OnShutdown();
  static std::shared_ptr<TarsaSDK> Require();
  template <class T>
  static std::shared_ptr<T> Get();

  std::shared_ptr<IDependencyContainer> dependencyContainer;
  std::shared_ptr<IEventAggregator> eventAggregator;

  // Read and written with acquire/release ordering: the instance is published only once fully built.
  static std::atomic<std::shared_ptr<TarsaSDK>> instance;
  static std::mutex instanceLock;
};

}  // namespace tarsa
