// TarsaSDK: the game's one way into the SDK. Built once at start-up by the bootstrap, it creates
// every module in a fixed order through the factory, logs each provider choice, and then answers
// the thirteen accessors below. It is built when the engine runs its start-up hooks (at the first
// LoadSceneNow or Run, with tarsa::StartupHook in the configuration), so the accessors answer in
// every component callback from the first scene on. Before construction has finished (including
// while its own "constructor success" is being delivered) and after shutdown, every accessor
// fails with "TarsaSDK must be initialized before use.".
//
//   config.startupHooks.push_back(tarsa::StartupHook);  // <TarsaSDK/Master/Startup.h>
//   ...
//   tarsa::TarsaSDK::Ads()->InvokeInterstitial(nullptr);
//   int presses = tarsa::TarsaSDK::Prefs()->GetInt("presses", 0);
//
// Threads: start-up, the accessors and every module they return belong to the engine's main
// thread (callbacks run there too). Only Initialize takes a lock; an accessor takes none.
// Shutdown comes with the end of the engine: when its objects are destroyed the SDK logs
// "OnDestroy." and its accessors fail again.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "../CoreInterfaces/AtomicSharedPtr.h"
#include "../CoreInterfaces/IBootstrapFactory.h"
#include "../CoreInterfaces/IPlatformMapping.h"
#include "Modules.h"
#include "Version.h"

namespace tarsa {

// The facade: static accessors to the thirteen game-facing modules. Each accessor throws
// InvalidOperationError "TarsaSDK must be initialized before use." while the SDK is not ready.
class TarsaSDK {
 public:
  // The SDK's version (TARSA_SDK_VERSION of Master/Version.h); the installed package carries
  // the same number.
  static constexpr const char* Version = TARSA_SDK_VERSION;

  // Creates the one facade; Bootstrap::Initialize calls it, a game does not. Throws
  // std::invalid_argument naming `bootstrapFactory` when it is absent, InvalidOperationError
  // "TarsaSDK instance already exists!" on a second call (also one made during the first
  // construction, from a module or an event handler on the same thread); a construction that
  // fails leaves the SDK uninitialised and the error goes to the caller.
  static void Initialize(const std::shared_ptr<IBootstrapFactory>& bootstrapFactory, IPlatformMapping* platformMapping);

  // [SECTION] Accessors
  // Each resolves its module on every call (the same object every time) and throws
  // InvalidOperationError "TarsaSDK must be initialized before use." while the SDK is not ready.

  // Advertisements: banner, interstitials, countdown, rewarded (IAds).
  static std::shared_ptr<IAds> Ads();
  // The game-ready signal, event reports and gameplay start and stop (IAnalytics).
  static std::shared_ptr<IAnalytics> Analytics();
  // The volume and audio pause the game asks for (IAudio).
  static std::shared_ptr<IAudio> Audio();
  // The kind of device, the cursor, opening web pages (IDevice).
  static std::shared_ptr<IDevice> Device();
  // The host platform's remote feature flags (IFlags).
  static std::shared_ptr<IFlags> Flags();
  // The current display language (ILanguage).
  static std::shared_ptr<ILanguage> Language();
  // In-app purchases and their delivery (IPayments).
  static std::shared_ptr<IPayments> Payments();
  // Which platform this is and which of its features exist (IPlatform).
  static std::shared_ptr<IPlatform> Platform();
  // The player's identity on the host platform (IPlayer).
  static std::shared_ptr<IPlayer> Player();
  // Saved preferences: one JSON record in the engine's key/value store (IPrefs).
  static std::shared_ptr<IPrefs> Prefs();
  // Asset bundles, streaming assets and addressables (IRemote).
  static std::shared_ptr<IRemote> Remote();
  // Sharing, rating prompts, scores and leaderboards (ISocials).
  static std::shared_ptr<ISocials> Socials();
  // The time scale the game asks for, the date and the holiday season (ITime).
  static std::shared_ptr<ITime> Time();

  // True between the end of construction and shutdown: the accessors answer. A game checks it
  // after loading its first scene (tarsa::StartupFailure, Master/Startup.h, says why it is false).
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
  static AtomicSharedPtr<TarsaSDK> instance;
  static std::mutex instanceLock;
};

}  // namespace tarsa
