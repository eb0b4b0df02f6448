#include "Modules/Core/Localization.h"
#include "Modules/Core/RuntimeAssets.h"
#include "OverlayService/OverlayWrapper.h"

namespace tarsa {
namespace {

// Reads the assets' localization at every lookup: the loader may attach it after the overlay
// was built. Without one, texts are empty and every language has the base font.
class AssetsLocalization final : public IOverlayLocalization {
 public:
  explicit AssetsLocalization(std::shared_ptr<RuntimeAssets> assets) : assets_(std::move(assets)) {}
  std::string Text(const std::string& key, LanguageType language) const override {
    return assets_->Localization ? assets_->Localization->Table.Get(key, language) : std::string();
  }
  std::string Font(LanguageType language) const override {
    return assets_->Localization ? assets_->Localization->Fonts.GetFontFromLanguage(language) : std::string();
  }

 private:
  std::shared_ptr<RuntimeAssets> assets_;
};

}  // namespace

std::shared_ptr<const IOverlayLocalization> LocalizationFromAssets(
    const std::shared_ptr<RuntimeAssets>& runtimeAssets) {
  return std::make_shared<AssetsLocalization>(runtimeAssets);
}

}  // namespace tarsa
