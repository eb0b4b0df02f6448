// The stand-by ads provider: log lines only, callbacks answered at once so a game goes on.
#include <gtest/gtest.h>

#include "AdsTestSupport.h"
#include "Modules/Decoy/DecoyAds.h"

namespace tarsa {
namespace {

using adstest::Lines;

// Calls the stand-by provider's entry points one after another and compares the whole transcript
// at the end. The recorder on the bus keeps log lines and callback notes in one list, so the
// comparison fixes both which callback is answered and that the answer follows the log line of its
// own call. Afterwards the provider's state is read back, and it must look as if no ad had run.
TEST(DecoyAds, LogsEachCallAndAnswersCallbacksSoTheGameGoesOn) {
  auto bus = std::make_shared<EventAggregator>();
  auto r = adstest::Recorder::On(*bus);
  DecoyAds ads(bus);
  // With no callback to answer, the call leaves just its log line in the transcript.
  ads.InvokeInterstitial(nullptr);  // the game's own request
  ads.InvokeInterstitial(r->NoteAction("close"));
  ads.InvokeInterstitial(true, r->NoteAction("close"));
  // Of the three callbacks the first alone is answered: the transcript has "a" but neither "b" nor
  // "c".
  ads.InvokeCountdown(3, 2, r->NoteAction("a"), r->NoteAction("b"), r->NoteAction("c"));
  ads.InvokeRewarded("", r->NoteAction("notReady"), r->NoteAction("close"));
  // With success, notReady and close on offer the answer is notReady; the other two stay silent,
  // so no reward is handed out.
  ads.InvokeRewarded(r->NoteAction("success"), r->NoteAction("notReady"), r->NoteAction("close"), "T");
  ads.InvokeRewarded("T", r->NoteAction("notReady"));
  ads.InvokeRewarded(r->NoteAction("success"), r->NoteAction("notReady"), "T");
  ads.EnableNoAds();
  ads.DisableNoAds();
  ads.InvokeBanner();
  ads.RefreshBanner();
  ads.DisableBanner();
  EXPECT_EQ(r->Take(), (Lines{
                           "DecoyAds: InvokeInterstitial called.",
                           "DecoyAds: InvokeInterstitial called.",
                           "close",
                           "DecoyAds: InvokeInterstitial called.",
                           "close",
                           "DecoyAds: InvokeCountdown called.",
                           "a",
                           "DecoyAds: InvokeRewarded switch() called.",
                           "notReady",
                           "DecoyAds: InvokeRewarded action(T) called.",
                           "notReady",
                           "DecoyAds: InvokeRewarded switch(T) called.",
                           "notReady",
                           "DecoyAds: InvokeRewarded action(T) called.",
                           "notReady",
                           "DecoyAds: EnableNoAds called.",
                           "DecoyAds: DisableNoAds called.",
                           "DecoyAds: InvokeBanner called.",
                           "DecoyAds: RefreshBanner called.",
                           "DecoyAds: DisableBanner called.",
                       }));
  // The close callback ran for two interstitials above, yet that does not count as a closed ad, so
  // there is no last close to report.
  EXPECT_FALSE(ads.GetLastInterstitialClose());
  EXPECT_FALSE(ads.GetLastRewardedClose());
  EXPECT_FALSE(ads.GetLastRewardedClose("T"));
  const IAdsState& state = ads;
  for (bool value :
       {state.IsAdblockDetected(), state.IsNoAdsActive(), state.IsPreloaderVisible(), state.IsBannerReady(),
        state.IsBannerVisible(), state.IsInterstitialReady(), state.IsInterstitialVisible(), state.IsCountdownVisible(),
        state.IsRewardedReady(), state.IsRewardedVisible()})
    EXPECT_FALSE(value);
}

}  // namespace
}  // namespace tarsa
