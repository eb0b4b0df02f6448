// The factory's core creation functions: logger, pause events, overlay and web callback object.
#include "Factory/BootstrapFactory/BootstrapFactory.h"
#include "Master/Modules.h"
#include "Modules/Core/JSCallbacks.h"
#include "Modules/Core/RuntimeAssets.h"
#include "Modules/Core/RuntimeSettings.h"
#include "Modules/Decoy/DecoyLogger.h"
#include "Modules/Decoy/DecoyPauseEvents.h"
#include "Modules/Engine/EngineLogger.h"
#include "Modules/Engine/EnginePauseEvents.h"
#include "OverlayService/OverlayVariants/OverlayMinimal.h"
#include "engine/Engine.h"

namespace tarsa {

// Reads the mapping only while it runs; no lambda captures it, so a provider that changes
// afterwards has no effect on the functions already stored.
void BootstrapFactory::SetupCore(const IPlatformMapping& mapping) {
  auto& c = *dependencyContainer;
  if (mapping.LoggerProvider() == LoggerProvider::Engine) {
    loggerFactory = [&c] {
      std::shared_ptr<ILogger> logger =
          EngineLogger::Create(c.Resolve<IEventAggregator>(), c.Resolve<RuntimeSettings>());
      // Both branches register under ILogger, so a later Resolve finds a logger whichever provider
      // was chosen.
      c.Register<ILogger>(logger);
      return logger;
    };
  } else {
    loggerFactory = [&c] {
      std::shared_ptr<ILogger> logger = std::make_shared<DecoyLogger>();
      c.Register<ILogger>(logger);
      return logger;
    };
  }

  if (mapping.PauseEventsProvider() == PauseEventsProvider::Engine)
    pauseEventsFactory = [&c]() -> std::shared_ptr<IPauseEvents> {
      // Pause events are returned without being registered, which is why the step table lists no
      // entry for CreatePauseEvents.
      return EnginePauseEvents::Create(c.Resolve<IEventAggregator>(), c.Resolve<IEventDispatcher>());
    };
  else
    pauseEventsFactory = []() -> std::shared_ptr<IPauseEvents> { return std::make_shared<DecoyPauseEvents>(); };

  // The overlay is neither returned nor registered: its subscriptions and handlers keep it.
  overlayFactory = [&c] {
    // Resolves four entries, among them the event aggregator and dispatcher, so both must be
    // registered before the overlay is made.
    OverlayMinimal::Create(c.Resolve<IEventAggregator>(), c.Resolve<IEventDispatcher>(), c.Resolve<RuntimeAssets>(),
                           c.Resolve<RuntimeSettings>());
  };

  // Engine::Current() is evaluated when the function runs, not during setup, so the engine current
  // at that moment is the one used.
  jsCallbacksFactory = [&c] { JSCallbacks::Create(engine::Engine::Current(), c.Resolve<IEventAggregator>()); };
}

}  // namespace tarsa
