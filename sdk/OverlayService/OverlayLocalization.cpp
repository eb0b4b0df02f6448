#include "Modules/Core/RuntimeAssets.h"
#include "OverlayService/OverlayWrapper.h"

namespace tarsa {
namespace {

// Until the runtime assets carry a localization asset, every text is empty and every language
// uses the base font.
class EmptyLocalization final : public IOverlayLocalization {
 public:
  std::string Text(const std::string&, LanguageType) const override { return {}; }
  std::string Font(LanguageType) const override { return {}; }
};

}  // namespace

std::shared_ptr<const IOverlayLocalization> LocalizationFromAssets(const std::shared_ptr<RuntimeAssets>&) {
  return std::make_shared<EmptyLocalization>();
}

}  // namespace tarsa
