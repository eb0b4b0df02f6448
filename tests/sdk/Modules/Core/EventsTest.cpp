// Event records: predefined instances, value comparison, factories and log sender names.
#include <gtest/gtest.h>

#include "CoreInterfaces/Errors.h"
#include "Modules/Core/MasterEvents.h"
#include "Modules/Core/PlatformEvents.h"
#include "Modules/Core/ScopeEvents.h"
#include "Modules/Core/SharedEvents.h"

namespace fixtures {
// The ads wrapper logs on behalf of its provider: the most derived class names the line.
class AdsWrapper {
 public:
  virtual ~AdsWrapper() = default;
  tarsa::LoggerSharedEvent Report(const std::string& text) const {
    return tarsa::LoggerSharedEvent::CreateMessage(this, text);
  }
};
class AppodealAds final : public AdsWrapper {};
namespace nested {
struct TarsaSDK {
  struct Inner {};
};
}  // namespace nested
}  // namespace fixtures

namespace tarsa {
namespace {

using S = EventSource;
using T = EventType;

// One expected line of a table: the address of a predefined record and the pair it must hold. The
// record is not copied, so the check reads the static instance itself.
template <class R>
struct Row {
  const R* instance;
  EventSource source;
  EventType type;
};

// R must be written out at each call, because it cannot be deduced from nested braces. The
// streamed source and type tell which row failed, since all rows share the same source line, and
// EXPECT lets the remaining rows be checked.
template <class R>
void ExpectInstances(std::initializer_list<Row<R>> rows) {
  for (const auto& row : rows) {
    EXPECT_EQ(row.instance->eventSource, row.source) << ToString(row.source);
    EXPECT_EQ(row.instance->eventType, row.type) << ToString(row.type);
  }
}

// Handlers test the (source, type) pair, so each predefined instance must carry exactly its pair.
TEST(EventRecords, PredefinedInstancesCarryTheirSourceAndType) {
  using A = AdsMasterEvent;
  // Several records share a type and differ by source: interstitialBegin, countdownBegin and
  // rewardedBegin are all Begin, so a handler that tests the type alone could not tell them apart.
  ExpectInstances<A>({{&A::invokeInterstitial, S::Interstitial, T::Invoke},
                      {&A::interstitialBegin, S::Interstitial, T::Begin},
                      {&A::interstitialClose, S::Interstitial, T::Close},
                      {&A::interstitialError, S::Interstitial, T::Error},
                      {&A::interruptCountdown, S::Countdown, T::Interrupt},
                      {&A::countdownBegin, S::Countdown, T::Begin},
                      {&A::countdownClose, S::Countdown, T::Close},
                      {&A::invokeRewarded, S::Rewarded, T::Invoke},
                      {&A::rewardedBegin, S::Rewarded, T::Begin},
                      {&A::rewardedClose, S::Rewarded, T::Close},
                      {&A::rewardedError, S::Rewarded, T::Error}});
  using O = OverlayMasterEvent;
  ExpectInstances<O>({{&O::interstitialLoading, S::Interstitial, T::Loading},
                      {&O::countdownBeforePause, S::Countdown, T::BeforePause},
                      {&O::countdownAfterPause, S::Countdown, T::AfterPause},
                      {&O::rewardedLoading, S::Rewarded, T::Loading},
                      {&O::productPurchaseLoading, S::ProductPurchase, T::Loading}});
  using P = PaymentsMasterEvent;
  ExpectInstances<P>({{&P::invokeProductPurchase, S::ProductPurchase, T::Invoke},
                      {&P::productPurchaseBegin, S::ProductPurchase, T::Begin},
                      {&P::productPurchaseClose, S::ProductPurchase, T::Close},
                      {&P::productPurchaseSuccess, S::ProductPurchase, T::Success},
                      {&P::productPurchaseError, S::ProductPurchase, T::Error}});
  ExpectInstances<PrefsMasterEvent>({{&PrefsMasterEvent::writePrefsSuccess, S::WritePrefs, T::Success}});
  ExpectInstances<RootMasterEvent>({{&RootMasterEvent::constructorSuccess, S::Constructor, T::Success}});
  using AP = AdsPlatformEvent;
  // In these tables rewarded success appears among the platform records and not among the master
  // ones, while begin, close and error appear in both with equal pairs.
  ExpectInstances<AP>({{&AP::interstitialBegin, S::Interstitial, T::Begin},
                       {&AP::interstitialClose, S::Interstitial, T::Close},
                       {&AP::interstitialError, S::Interstitial, T::Error},
                       {&AP::rewardedBegin, S::Rewarded, T::Begin},
                       {&AP::rewardedSuccess, S::Rewarded, T::Success},
                       {&AP::rewardedClose, S::Rewarded, T::Close},
                       {&AP::rewardedError, S::Rewarded, T::Error}});
  using PP = PaymentsPlatformEvent;
  // Unconsumed is a purchase outcome of its own, so a handler that tests only Success and Error
  // would miss it.
  ExpectInstances<PP>({{&PP::resolveProductsSuccess, S::ResolveProducts, T::Success},
                       {&PP::resolveProductsError, S::ResolveProducts, T::Error},
                       {&PP::resolvePurchasesSuccess, S::ResolvePurchases, T::Success},
                       {&PP::resolvePurchasesError, S::ResolvePurchases, T::Error},
                       {&PP::productPurchaseSuccess, S::ProductPurchase, T::Success},
                       {&PP::productPurchaseUnconsumed, S::ProductPurchase, T::Unconsumed},
                       {&PP::productPurchaseError, S::ProductPurchase, T::Error}});
  using RP = PrefsPlatformEvent;
  // writePrefsSuccess holds the same pair as the record of that name in PrefsMasterEvent; only the
  // record type separates them.
  ExpectInstances<RP>({{&RP::resolvePrefsSuccess, S::ResolvePrefs, T::Success},
                       {&RP::resolvePrefsError, S::ResolvePrefs, T::Error},
                       {&RP::writePrefsSuccess, S::WritePrefs, T::Success},
                       {&RP::writePrefsError, S::WritePrefs, T::Error}});
  ExpectInstances<SocialsPlatformEvent>({{&SocialsPlatformEvent::scoreTableError, S::ScoreTable, T::Error}});
  // The predefined error carries no value, so code that handles it must test has_value before
  // reading one.
  EXPECT_FALSE(SocialsPlatformEvent::scoreTableError.eventValue.has_value());
  ExpectInstances<OverlayScopeEvent>({{&OverlayScopeEvent::invokeInterstitial, S::Interstitial, T::Invoke},
                                      {&OverlayScopeEvent::countdownBeforePause, S::Countdown, T::BeforePause}});
  ExpectInstances<PrefsScopeEvent>({{&PrefsScopeEvent::writePrefsRequest, S::WritePrefs, T::Request}});
}

// Equality goes by contents, so a record built by hand equals the predefined one with the same
// pair, and a handler need not compare addresses.
TEST(EventRecords, CompareByValueNotIdentity) {
  EXPECT_EQ(AdsMasterEvent(S::Interstitial, T::Begin), AdsMasterEvent::interstitialBegin);
  EXPECT_NE(AdsMasterEvent::interstitialBegin, AdsMasterEvent::interstitialClose);
  // The countdown request is the only record with seconds, and they take part in equality.
  const auto countdown = AdsMasterEvent::InvokeCountdown(3, 2);
  // The arguments are warning seconds first, then pause seconds: 3 and 2. Leaving them out gives a
  // record with the same pair that is still unequal, so a countdown request cannot be recognised
  // by comparing it with a bare pair.
  EXPECT_EQ(countdown, AdsMasterEvent(S::Countdown, T::Invoke, 3, 2));
  EXPECT_NE(countdown, AdsMasterEvent(S::Countdown, T::Invoke));
  EXPECT_EQ(OverlayMasterEvent::InvokeCountdown(3, 2).warningSeconds, 3);
  EXPECT_EQ(OverlayMasterEvent::InvokeCountdown(3, 2).pauseSeconds, 2);
  EXPECT_EQ(AdsMasterEvent::invokeInterstitial.warningSeconds, 0);

  const SocialsPlatformEvent withText(S::ScoreTable, T::Success, std::string("[1,2]"));
  EXPECT_NE(withText, SocialsPlatformEvent(S::ScoreTable, T::Success));
  EXPECT_EQ(withText, SocialsPlatformEvent(S::ScoreTable, T::Success, std::string("[1,2]")));
  EXPECT_EQ(PauseSharedEvent::CreatePauseValue(S::ApplicationFocus, true), PauseSharedEvent(S::ApplicationFocus, true));
}

// The pause record carries the pause template's own set: a kept record sees later changes.
TEST(EventRecords, PauseSourcesAreTheLiveSet) {
  auto sources = std::make_shared<std::set<EventSource>>();
  // The record holds the shared pointer, not a copy of the set. The source inserted on the next
  // line is therefore found through `kept`, with count 1, where a copy taken here would still give
  // 0.
  const PauseMasterEvent kept(true, sources);
  sources->insert(S::Interstitial);
  EXPECT_EQ(kept.pauseSources->count(S::Interstitial), 1u);
}

TEST(LoggerSharedEvent, SenderFormsUseTheMostDerivedClassWithoutNamespace) {
  const fixtures::AppodealAds appodeal;
  const fixtures::AdsWrapper& asWrapper = appodeal;
  // The call goes through a reference to the base class, so `this` inside Report is an AdsWrapper
  // pointer; the expected name AppodealAds can only come from the object's run-time class.
  const LoggerSharedEvent message = asWrapper.Report("Interstitial requested.");
  EXPECT_EQ(message, LoggerSharedEvent("AppodealAds", T::Message, "Interstitial requested."));

  const fixtures::nested::TarsaSDK sdk;
  EXPECT_EQ(LoggerSharedEvent::CreateWarning(&sdk, "w").sourceName, "TarsaSDK");
  EXPECT_EQ(LoggerSharedEvent::CreateWarning(&sdk, "w").eventType, T::Warning);
  // For a class nested in another, the outer class is cut off as well as the namespaces:
  // TarsaSDK::Inner gives just Inner.
  const fixtures::nested::TarsaSDK::Inner inner;
  EXPECT_EQ(LoggerSharedEvent::CreateError(&inner, "e").sourceName, "Inner");
  EXPECT_EQ(LoggerSharedEvent::CreateError(&inner, "e").eventType, T::Error);
  auto shared = std::make_shared<fixtures::AppodealAds>();
  EXPECT_EQ(LoggerSharedEvent::CreateMessage(shared, "m").sourceName, "AppodealAds");
}

// Text passed as a name is kept letter for letter: "tarsa::X" keeps its prefix, which a sender
// object would lose, and an empty name and text are accepted.
TEST(LoggerSharedEvent, NameFormsKeepTheGivenText) {
  EXPECT_EQ(LoggerSharedEvent::CreateMessage("TarsaSDK", "m"), LoggerSharedEvent("TarsaSDK", T::Message, "m"));
  EXPECT_EQ(LoggerSharedEvent::CreateWarning(std::string("tarsa::X"), "w"),
            LoggerSharedEvent("tarsa::X", T::Warning, "w"));
  EXPECT_EQ(LoggerSharedEvent::CreateError("", ""), LoggerSharedEvent("", T::Error, ""));
}

// Both sender forms, raw pointer and shared_ptr, refuse a null with an exception instead of making
// a record without a real name. The null pointer is given a class type so that the sender form is
// the one called.
TEST(LoggerSharedEvent, AnAbsentSenderIsAMissingObject) {
  const fixtures::AppodealAds* none = nullptr;
  EXPECT_THROW(LoggerSharedEvent::CreateMessage(none, "m"), MissingObjectError);
  EXPECT_THROW(LoggerSharedEvent::CreateError(std::shared_ptr<fixtures::AdsWrapper>(), "m"), MissingObjectError);
}

}  // namespace
}  // namespace tarsa
