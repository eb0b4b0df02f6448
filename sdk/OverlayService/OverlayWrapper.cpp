#include "OverlayService/OverlayWrapper.h"

#include <engine/Engine.h>

#include "CoreInterfaces/Errors.h"
#include "CoreInterfaces/InsideEditor.h"
#include "Modules/Core/RuntimeAssets.h"

namespace tarsa {

OverlayWrapper::OverlayWrapper(const std::shared_ptr<IEventAggregator>& bus,
                               std::shared_ptr<IEventDispatcher> dispatcher, std::shared_ptr<RuntimeAssets> assets,
                               std::shared_ptr<const RuntimeSettings> settings,
                               std::shared_ptr<const IOverlayLocalization> texts)
    : eventAggregator(bus),
      eventDispatcher(std::move(dispatcher)),
      runtimeAssets(std::move(assets)),
      runtimeSettings(std::move(settings)),
      localization(std::move(texts)) {
  if (!bus) throw MissingObjectError("The overlay needs an event bus.");
  if (!eventDispatcher) throw MissingObjectError("The overlay needs an event dispatcher.");
  if (!runtimeAssets) throw MissingObjectError("The overlay needs the RuntimeAssets record.");
  if (!localization) localization = LocalizationFromAssets(runtimeAssets);
}

void OverlayWrapper::Construct(const std::shared_ptr<OverlayWrapper>& self) {
  InitializeModules();
  SetDefaultDrawStack();
  if (auto bus = eventAggregator.lock()) bus->Subscribe<LanguageMasterEvent>(self);
  eventDispatcher->AddLateFrame(EventHandler<>::Bind(self, &OverlayWrapper::LateStep));
  eventDispatcher->AddGuiPass(EventHandler<>::Bind(self, &OverlayWrapper::GuiStep));
}

void OverlayWrapper::OnEvent(const LanguageMasterEvent& e) { overlayContainer.LocalizeModules(e.languageType); }

// The overlay sits above the game's UI. In development mode its popups stand in for the ad
// network's views and the store's dialogs, so the whole stack is drawn above where those would
// be; the stack's own order (the countdown topmost) holds inside the layer either way.
void OverlayWrapper::GuiStep() {
  engine::GuiLayerScope layer(engine::Engine::Current().Gui(),
                              InsideEditor() ? engine::ScreenLayer::Development : engine::ScreenLayer::Overlay);
  overlayContainer.DrawStack();
}

void OverlayWrapper::LateStep() {
  const engine::Screen& screen = engine::Engine::Current().Screen();
  responsiveValues = ResponsiveValues(static_cast<float>(screen.width), static_cast<float>(screen.height));
  overlayContainer.RecalculateModules(responsiveValues);
}

}  // namespace tarsa
