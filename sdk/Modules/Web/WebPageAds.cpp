/*
 * Shows ads by calling named services of the hosting page and learns the outcome from
 * AdsPlatformEvent records on the event bus. Create builds the provider, runs Start and then
 * ConnectService, which subscribes a separate Visibility object. That object turns the records
 * into the interstitial and rewarded flags, which the wrapper reads through the Extern methods.
 * The banner flag is set beside the page calls instead.
 */
#include "Modules/Web/WebPageAds.h"

#include <engine/Engine.h>
#include <engine/HostPage.h>

#include "Modules/Core/PlatformEvents.h"

namespace tarsa {

class WebPageAds::Visibility final : public ISubscriber<AdsPlatformEvent> {
 public:
  bool interstitial = false;
  bool rewarded = false;

  void OnEvent(const AdsPlatformEvent& e) override {
    // The record's source picks the flag, and a record from another source is ignored. A rewarded
    // Begin followed by Close takes rewarded from false to true and back, while interstitial stays
    // as it was.
    bool* flag = e.eventSource == EventSource::Interstitial ? &interstitial
                 : e.eventSource == EventSource::Rewarded   ? &rewarded
                                                            : nullptr;
    if (!flag) return;
    if (e.eventType == EventType::Begin) *flag = true;
    if (e.eventType == EventType::Close || e.eventType == EventType::Error) *flag = false;
  }
};

std::shared_ptr<WebPageAds> WebPageAds::Create(const std::shared_ptr<IEventAggregator>& eventAggregator,
                                               std::shared_ptr<IEventDispatcher> eventDispatcher,
                                               std::shared_ptr<IRewardsTemplate> rewardsTemplate,
                                               std::shared_ptr<RuntimeSettings> runtimeSettings,
                                               engine::HostPage* page) {
  engine::HostPage& host = page ? *page : engine::Engine::Current().GetService<engine::HostPage>();
  auto provider = std::make_shared<WebPageAds>(ConstructionKey{}, eventAggregator, std::move(eventDispatcher),
                                               std::move(rewardsTemplate), std::move(runtimeSettings), host);
  provider->Start();
  provider->ConnectService();
  return provider;
}

WebPageAds::WebPageAds(ConstructionKey, const std::shared_ptr<IEventAggregator>& eventAggregator,
                       std::shared_ptr<IEventDispatcher> eventDispatcher,
                       std::shared_ptr<IRewardsTemplate> rewardsTemplate,
                       std::shared_ptr<RuntimeSettings> runtimeSettings, engine::HostPage& page)
    : AdsWrapper(eventAggregator, std::move(eventDispatcher), std::move(rewardsTemplate), std::move(runtimeSettings)),
      page(page),
      bus_(eventAggregator),
      visibility_(std::make_shared<Visibility>()) {}

WebPageAds::~WebPageAds() {
  // The bus is held weakly, so it may already be gone, and then there is nothing to unsubscribe
  // from.
  if (auto bus = bus_.lock()) bus->Unsubscribe<AdsPlatformEvent>(*visibility_);
}

void WebPageAds::ConnectService() {
  // Subscribed after the wrapper (Start), so the wrapper sees each answer first.
  if (auto bus = bus_.lock()) bus->Subscribe<AdsPlatformEvent>(visibility_);
}

bool WebPageAds::IsInterstitialVisibleExtern() const { return visibility_->interstitial; }
bool WebPageAds::IsRewardedVisibleExtern() const { return visibility_->rewarded; }

// No flag changes here: the ad reads as not visible until its Begin record arrives.
void WebPageAds::InvokeInterstitialExtern() { page.Call(kShowInterstitial); }
void WebPageAds::InvokeRewardedExtern() { page.Call(kShowRewarded); }

void WebPageAds::InvokeBannerExtern() {
  page.Call(kShowBanner);
  // Set after the page call, so the flag keeps its old value if the call throws.
  isBannerVisible = true;
}

void WebPageAds::DisableBannerExtern() {
  page.Call(kHideBanner);
  isBannerVisible = false;
}

}  // namespace tarsa
