// OverlayWrapper: the SDK's own screen layer. It owns the overlay's modules in a container,
// lays them out once a frame (the dispatcher's late step) and draws their stack in every GUI
// pass, independent of the game's scenes and UI. A LanguageMasterEvent re-localizes them.
//
// Construction is two-phase because the module set belongs to the subclass: the constructor
// keeps the collaborators, and Construct (run by the subclass's factory once a shared pointer
// owns the object) calls InitializeModules and SetDefaultDrawStack, subscribes to
// LanguageMasterEvent and adds the late step, then the GUI step, to the dispatcher.
#pragma once

#include <memory>

#include "CoreInterfaces/IEventAggregator.h"
#include "CoreInterfaces/IEventDispatcher.h"
#include "Modules/Core/MasterEvents.h"
#include "OverlayService/OverlayContainer.h"
#include "OverlayService/ResponsiveValues.h"

namespace tarsa {

class RuntimeAssets;
struct RuntimeSettings;

// The overlay's view of the runtime assets' localization asset.
std::shared_ptr<const IOverlayLocalization> LocalizationFromAssets(const std::shared_ptr<RuntimeAssets>& runtimeAssets);

class OverlayWrapper : public ISubscriber<LanguageMasterEvent> {
 public:
  ~OverlayWrapper() override = default;
  OverlayWrapper(const OverlayWrapper&) = delete;
  OverlayWrapper& operator=(const OverlayWrapper&) = delete;

  void OnEvent(const LanguageMasterEvent& eventToHandle) override;

  // [SECTION] The per-frame work (the dispatcher calls these; benchmarks and tests may too)
  // Sizes from the current screen, then every module recalculates.
  void LateStep();
  void GuiStep();

  const OverlayContainer& Container() const { return overlayContainer; }
  OverlayContainer& Container() { return overlayContainer; }
  const ResponsiveValues& Responsive() const { return responsiveValues; }

 protected:
  // `localization` null: the runtime assets' localization asset.
  OverlayWrapper(const std::shared_ptr<IEventAggregator>& eventAggregator,
                 std::shared_ptr<IEventDispatcher> eventDispatcher, std::shared_ptr<RuntimeAssets> runtimeAssets,
                 std::shared_ptr<const RuntimeSettings> runtimeSettings,
                 std::shared_ptr<const IOverlayLocalization> localization);
  void Construct(const std::shared_ptr<OverlayWrapper>& self);

  virtual void InitializeModules() = 0;
  virtual void SetDefaultDrawStack() = 0;

  template <class E>
  void Publish(const E& e) const {
    if (auto bus = eventAggregator.lock()) bus->Publish(e);
  }

  // Weak: the bus holds the overlay, and the overlay must not hold the bus in return.
  std::weak_ptr<IEventAggregator> eventAggregator;
  std::shared_ptr<IEventDispatcher> eventDispatcher;
  std::shared_ptr<RuntimeAssets> runtimeAssets;
  std::shared_ptr<const RuntimeSettings> runtimeSettings;  // kept for subclasses
  std::shared_ptr<const IOverlayLocalization> localization;
  OverlayContainer overlayContainer;
  ResponsiveValues responsiveValues;  // all zero until the first frame
};

}  // namespace tarsa
