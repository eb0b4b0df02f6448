/*
 * Asks the SDK for an interstitial, at once or after a delay run as a routine, with both paths
 * passing the same platform check.
 */
#include "_Scripts/ADSControll.h"

#include "Master/TarsaSDK.h"
#include "_Scripts/SharedInstance.h"
#include "engine/Registry.h"

namespace game {

void ADSControll::Describe(engine::ComponentFields<ADSControll>& fields) {
  fields.Method("ShowAds", &ADSControll::ShowAds);
}

ADSControll* ADSControll::Instance() { return SharedInstance<ADSControll>::Get(); }

void ADSControll::Awake() { SharedInstance<ADSControll>::Claim(this); }

void ADSControll::ShowAds() { (void)StartSequence(InterstitialStep()); }

bool ADSControll::MayRequest() {
  // Only the key's presence counts, so even a stored 0 allows the request.
  return tarsa::TarsaSDK::Platform()->Current() != tarsa::PlatformType::Web_VKontakte ||
         engine::Engine::Current().Store().HasKey("vk");
}

void ADSControll::RequestIfAllowed() {
  if (MayRequest()) tarsa::TarsaSDK::Ads()->InvokeInterstitial(nullptr);
}

engine::Routine ADSControll::InterstitialStep() {
  co_await engine::WaitRealSeconds{0.5};
  // Checked after the wait, so a "vk" key stored meanwhile still counts.
  RequestIfAllowed();
}

}  // namespace game
