/*
 * Builds the one SDK object and hands out its modules. Initialize runs the constructor under a
 * lock; the constructor takes container, bus and dispatcher from the factory, then creates the
 * modules in turn, logs their providers on the bus and registers them under their interface types.
 * Once the instance pointer is stored, an accessor goes through Get and Require to the container.
 * OnShutdown, bound to the dispatcher's destroyed event, empties the pointer and releases the
 * bus's subscribers.
 */
#include "Master/TarsaSDK.h"

#include <stdexcept>
#include <string>

#include "CoreInterfaces/EnumNames.h"
#include "CoreInterfaces/Errors.h"
#include "CoreInterfaces/EventHandler.h"
#include "CoreInterfaces/IDependencyContainer.h"
#include "CoreInterfaces/IEventAggregator.h"
#include "CoreInterfaces/IEventDispatcher.h"
#include "Modules/Core/EventAggregator.h"
#include "Modules/Core/MasterEvents.h"
#include "Modules/Core/SharedEvents.h"

namespace tarsa {

AtomicSharedPtr<TarsaSDK> TarsaSDK::instance;
std::mutex TarsaSDK::instanceLock;

namespace {
constexpr const char* kNotInitialized = "TarsaSDK must be initialized before use.";
constexpr const char* kAlreadyExists = "TarsaSDK instance already exists!";
// True on the thread that is running the constructor. A module or a handler of the success
// broadcast that calls Initialize again would otherwise wait for the lock its own thread holds.
thread_local bool constructingOnThisThread = false;
}  // namespace

void TarsaSDK::Initialize(const std::shared_ptr<IBootstrapFactory>& bootstrapFactory,
                          IPlatformMapping* platformMapping) {
  if (!bootstrapFactory) throw std::invalid_argument("Value cannot be null. (Parameter 'bootstrapFactory')");
  if (constructingOnThisThread) throw InvalidOperationError(kAlreadyExists);
  std::lock_guard lock(instanceLock);
  // Checked under the lock: if two threads call Initialize together, the second waits for the
  // first construction to end, then finds the stored instance and throws. Had the first one
  // failed, the second would build the SDK itself.
  if (instance.load(std::memory_order_acquire)) throw InvalidOperationError(kAlreadyExists);
  // The constructor runs under the lock; the instance is published only once it has finished,
  // so the accessors stay closed while construction (and its success broadcast) runs.
  struct Constructing {
    Constructing() { constructingOnThisThread = true; }
    // Runs on a throw as well, so after a failed construction a later Initialize on this thread is
    // not refused by a stale flag.
    ~Constructing() { constructingOnThisThread = false; }
    Constructing(const Constructing&) = delete;
    Constructing& operator=(const Constructing&) = delete;
  } constructing;
  // Plain new, because std::make_shared cannot reach the private constructor. If the constructor
  // throws, the store below is skipped.
  std::shared_ptr<TarsaSDK> sdk(new TarsaSDK(*bootstrapFactory, platformMapping));
  instance.store(std::move(sdk), std::memory_order_release);
}

TarsaSDK::TarsaSDK(IBootstrapFactory& factory, IPlatformMapping* mapping) {
  dependencyContainer = factory.CreateDependencyContainer();
  eventAggregator = factory.CreateEventAggregator();
  auto dispatcher = factory.CreateEventDispatcher();
  // A free function, not this object: a construction that fails later must not leave a handler
  // bound to a facade that no longer exists.
  dispatcher->AddDestroyed(EventHandler<>::Bind(&TarsaSDK::OnShutdown));
  factory.CreateJSCallbacks();
  factory.CreateLogger();

  auto log = [this](const std::string& text) {
    eventAggregator->Publish(LoggerSharedEvent::CreateMessage(this, text));
  };
  // Generic, so one lambda serves providers of different types: for "Audio" and a provider whose
  // name is X it logs "Audio by X.". Two C strings cannot be added, hence the std::string around "
  // by ".
  auto by = [&](const char* service, auto provider) { log(service + std::string(" by ") + ToString(provider) + "."); };
  if (!mapping) throw MissingObjectError("Object reference not set to an instance of an object. (platformMapping)");
  const IPlatformMapping& m = *mapping;

  by("Logger", m.LoggerProvider());
  log("Version is " + std::string(Version) + ".");

  by("Audio", m.AudioProvider());
  // The interface type is the key. Audio() resolves with the same IAudio, so registering under a
  // concrete class would not match what Get asks for.
  dependencyContainer->Register<IAudio>(factory.CreateAudio());

  by("TimeScale", m.TimeScaleProvider());
  by("DateTime", m.DateTimeProvider());
  dependencyContainer->Register<ITime>(factory.CreateTime());

  by("PauseEvents", m.PauseEventsProvider());
  factory.ResolvePauseTemplate();
  factory.CreatePauseEvents();

  by("GameReady", m.GameReadyProvider());
  by("EventsReporter", m.EventsReporterProvider());
  by("GameplayReporter", m.GameplayReporterProvider());
  dependencyContainer->Register<IAnalytics>(factory.CreateAnalytics());

  by("DeviceInfo", m.DeviceInfoProvider());
  by("DeviceCursor", m.DeviceCursorProvider());
  by("DeviceBrowser", m.DeviceBrowserProvider());
  auto device = factory.CreateDevice();
  log("Device is " + ToString(device->Type()) + ".");
  log(std::string("Device mobile is ") + (device->IsMobile() ? "True" : "False") + ".");
  dependencyContainer->Register<IDevice>(device);

  by("Prefs", m.PrefsProvider());
  dependencyContainer->Register<IPrefs>(factory.CreatePrefs());

  by("Flags", m.FlagsProvider());
  dependencyContainer->Register<IFlags>(factory.CreateFlags());

  by("Platform", m.PlatformProvider());
  auto platform = factory.CreatePlatform();
  log("Platform is " + ToString(platform->Current()) + ".");
  dependencyContainer->Register<IPlatform>(platform);

  by("Language", m.LanguageProvider());
  auto language = factory.CreateLanguage();
  log("Language is " + ToString(language->Current()) + ".");
  dependencyContainer->Register<ILanguage>(language);

  by("Player", m.PlayerProvider());
  dependencyContainer->Register<IPlayer>(factory.CreatePlayer());

  by("Socials", m.SocialsProvider());
  dependencyContainer->Register<ISocials>(factory.CreateSocials());

  by("Ads", m.AdsProvider());
  // AdsWrapper receives its rewards template as a constructor argument, so this step comes before
  // the ads module is created.
  factory.ResolveRewardsTemplate();
  dependencyContainer->Register<IAds>(factory.CreateAds());

  by("Payments", m.PaymentsProvider());
  factory.ResolveProductsTemplate();
  dependencyContainer->Register<IPayments>(factory.CreatePayments());

  by("Addressables", m.AddressablesProvider());
  dependencyContainer->Register<IRemote>(factory.CreateRemote());

  factory.CreateOverlay();
  log("Broadcasting constructor success.");
  // Has to stay the last step: by now the container holds all thirteen modules and the overlay has
  // been created. A registration moved below it would come after success was announced.
  eventAggregator->Publish(RootMasterEvent::constructorSuccess);
}

void TarsaSDK::OnShutdown() {
  // This copy keeps the facade alive to the end of the function; without it, emptying the pointer
  // could destroy the object whose bus is still needed. The pointer is null when construction
  // failed or shutdown already ran.
  std::shared_ptr<TarsaSDK> sdk = instance.load(std::memory_order_acquire);
  if (!sdk) return;
  sdk->eventAggregator->Publish(LoggerSharedEvent::CreateMessage(sdk.get(), "OnDestroy."));
  // Emptied after the log record but before the modules are released, so an accessor called from a
  // module's destructor throws instead of reaching into the container.
  instance.store(nullptr, std::memory_order_release);
  // The application is ending: the modules, held by the bus's subscriber lists, go with it.
  if (auto* bus = dynamic_cast<EventAggregator*>(sdk->eventAggregator.get())) bus->ReleaseAll();
}

bool TarsaSDK::IsInitialized() { return instance.load(std::memory_order_acquire) != nullptr; }

// Returns an owning pointer, so the facade outlives the Resolve call chained onto it in Get even
// if the instance is emptied meanwhile.
std::shared_ptr<TarsaSDK> TarsaSDK::Require() {
  auto sdk = instance.load(std::memory_order_acquire);
  if (!sdk) throw InvalidOperationError(kNotInitialized);
  return sdk;
}

template <class T>
std::shared_ptr<T> TarsaSDK::Get() {
  return Require()->dependencyContainer->template Resolve<T>();
}

std::shared_ptr<IAds> TarsaSDK::Ads() { return Get<IAds>(); }
std::shared_ptr<IAnalytics> TarsaSDK::Analytics() { return Get<IAnalytics>(); }
std::shared_ptr<IAudio> TarsaSDK::Audio() { return Get<IAudio>(); }
std::shared_ptr<IDevice> TarsaSDK::Device() { return Get<IDevice>(); }
std::shared_ptr<IFlags> TarsaSDK::Flags() { return Get<IFlags>(); }
std::shared_ptr<ILanguage> TarsaSDK::Language() { return Get<ILanguage>(); }
std::shared_ptr<IPayments> TarsaSDK::Payments() { return Get<IPayments>(); }
std::shared_ptr<IPlatform> TarsaSDK::Platform() { return Get<IPlatform>(); }
std::shared_ptr<IPlayer> TarsaSDK::Player() { return Get<IPlayer>(); }
std::shared_ptr<IPrefs> TarsaSDK::Prefs() { return Get<IPrefs>(); }
std::shared_ptr<IRemote> TarsaSDK::Remote() { return Get<IRemote>(); }
std::shared_ptr<ISocials> TarsaSDK::Socials() { return Get<ISocials>(); }
std::shared_ptr<ITime> TarsaSDK::Time() { return Get<ITime>(); }

}  // namespace tarsa
