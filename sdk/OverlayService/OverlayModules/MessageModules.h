// The overlay's full-screen shadows and loading messages.
//
//   module                   base            style         text
//   ShadowBackground         ShadowMessage   ShadowStyle   none (its font is left alone)
//   ShadowPause              ShadowMessage   ShadowStyle   "PauseMessage"
//   ShadowPauseTapContinue   ShadowMessage   ShadowStyle   "PauseTapContinueMessage"
//   MessageLoadingAds        LoadingMessage  HeaderStyle   "LoadingAds"
//   MessageWaitingPurchase   LoadingMessage  HeaderStyle   "WaitingPurchase"
#pragma once

#include <memory>

#include "OverlayService/BaseElements/LayoutBases.h"

namespace tarsa {

// Declares the overlay's wordless shadow, its pause shadows and its loading messages. Layout and
// drawing come from ShadowMessage and LoadingMessage, so a class here adds only a Localize that
// picks the style and text. The objects share the runtime assets and the localization through
// shared pointers, and Localize has to run before a module has its text to show.
class RuntimeAssets;

class ShadowBackground final : public ShadowMessage {
 public:
  // Inside the parentheses the name means the parameter, which hides the member of the same name;
  // the member is what gets initialized.
  explicit ShadowBackground(std::shared_ptr<RuntimeAssets> runtimeAssets) : runtimeAssets(std::move(runtimeAssets)) {}
  void Localize(LanguageType language) override;

 private:
  std::shared_ptr<RuntimeAssets> runtimeAssets;
};

// Differs from ShadowPauseTapContinue only in the text key.
class ShadowPause final : public ShadowMessage {
 public:
  ShadowPause(std::shared_ptr<RuntimeAssets> runtimeAssets, std::shared_ptr<const IOverlayLocalization> localization)
      : runtimeAssets(std::move(runtimeAssets)), localization(std::move(localization)) {}
  void Localize(LanguageType language) override;

 private:
  std::shared_ptr<RuntimeAssets> runtimeAssets;
  std::shared_ptr<const IOverlayLocalization> localization;
};

// Only shows the invitation to tap; the class itself does not react to input.
class ShadowPauseTapContinue final : public ShadowMessage {
 public:
  ShadowPauseTapContinue(std::shared_ptr<RuntimeAssets> runtimeAssets,
                         std::shared_ptr<const IOverlayLocalization> localization)
      : runtimeAssets(std::move(runtimeAssets)), localization(std::move(localization)) {}
  void Localize(LanguageType language) override;

 private:
  std::shared_ptr<RuntimeAssets> runtimeAssets;
  std::shared_ptr<const IOverlayLocalization> localization;
};

class MessageLoadingAds final : public LoadingMessage {
 public:
  // The assets must not be null, because the LoadingMessage constructor reads the circle's texture
  // and material from them at once. They are kept in the base, whose runtimeAssets Localize uses,
  // so no second pointer is stored here.
  MessageLoadingAds(std::shared_ptr<RuntimeAssets> runtimeAssets,
                    std::shared_ptr<const IOverlayLocalization> localization)
      : LoadingMessage(std::move(runtimeAssets)), localization(std::move(localization)) {}
  void Localize(LanguageType language) override;

 private:
  std::shared_ptr<const IOverlayLocalization> localization;
};

// Built on the same assets as MessageLoadingAds, it shares the header style and the circle's
// material with it, though each keeps its own rotation angle.
class MessageWaitingPurchase final : public LoadingMessage {
 public:
  MessageWaitingPurchase(std::shared_ptr<RuntimeAssets> runtimeAssets,
                         std::shared_ptr<const IOverlayLocalization> localization)
      : LoadingMessage(std::move(runtimeAssets)), localization(std::move(localization)) {}
  void Localize(LanguageType language) override;

 private:
  std::shared_ptr<const IOverlayLocalization> localization;
};

}  // namespace tarsa
