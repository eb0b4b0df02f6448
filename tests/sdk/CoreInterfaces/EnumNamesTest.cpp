/*
 * Checks the conversions between enumeration values and their names. A typed suite runs the same
 * round trip over each enumeration in one type list, comparing the name table, ToString, NameOf
 * and TryParse with a count written by hand. The plain tests then pin what a round trip cannot
 * show: which spellings are refused, the exact text of confusable names, and conversion from one
 * enumeration to another through the shared name.
 */
#include <gtest/gtest.h>

#include "CoreInterfaces/EnumNames.h"
#include "Interfaces/Analytics/EventStatus.h"
#include "Interfaces/Device/DeviceType.h"
#include "Interfaces/Language/LanguageType.h"
#include "Interfaces/Platform/PlatformType.h"
#include "Interfaces/Time/HolidayType.h"
#include "Modules/Core/BuildPipeline/BuildConstraints.h"
#include "Modules/Core/BuildPipeline/ProviderTypes.h"
#include "Modules/Core/EventEnums.h"
#include "Modules/Core/RuntimeSettings.h"

namespace tarsa {
namespace {

// Every enumeration of the vocabulary with its number of values. All of them number their
// values by position from 0.
template <class E, std::size_t N>
struct Enumeration {
  using Type = E;
  // Kept by hand, apart from the enumeration itself, so adding or removing a value fails the size
  // check until the number in the list is updated too.
  static constexpr std::size_t count = N;
};

using AllEnumerations = ::testing::Types<
    Enumeration<PlatformType, 22>, Enumeration<AdsProvider, 12>, Enumeration<AndroidAdsProvider, 5>,
    Enumeration<IOSAdsProvider, 5>, Enumeration<PaymentsProvider, 6>, Enumeration<AndroidPaymentsProvider, 4>,
    Enumeration<IOSPaymentsProvider, 3>, Enumeration<EventsReporterProvider, 4>,
    Enumeration<AndroidEventsReporterProvider, 4>, Enumeration<IOSEventsReporterProvider, 4>,
    Enumeration<GameReadyProvider, 4>, Enumeration<GameplayReporterProvider, 4>, Enumeration<PlatformProvider, 19>,
    Enumeration<FlagsProvider, 2>, Enumeration<LanguageProvider, 3>, Enumeration<PrefsProvider, 4>,
    Enumeration<SocialsProvider, 3>, Enumeration<PlayerProvider, 1>, Enumeration<AddressablesProvider, 2>,
    Enumeration<AudioProvider, 1>, Enumeration<DeviceInfoProvider, 1>, Enumeration<DeviceCursorProvider, 1>,
    Enumeration<DeviceBrowserProvider, 1>, Enumeration<TimeScaleProvider, 1>, Enumeration<DateTimeProvider, 1>,
    Enumeration<LoggerProvider, 2>, Enumeration<PauseEventsProvider, 2>, Enumeration<OverlayMode, 2>,
    Enumeration<DecompressionFallbackType, 4>, Enumeration<WebLogoType, 2>, Enumeration<RotationLockType, 3>,
    Enumeration<DeviceType, 7>, Enumeration<LanguageType, 15>, Enumeration<HolidayType, 4>, Enumeration<EventStatus, 3>,
    Enumeration<AdsConstraint, 4>, Enumeration<AnalyticsConstraint, 3>, Enumeration<PaymentsConstraint, 3>,
    Enumeration<EventSource, 16>, Enumeration<EventType, 14>>;

template <class T>
class EnumNamesTest : public ::testing::Test {};
TYPED_TEST_SUITE(EnumNamesTest, AllEnumerations);

// Walks the positions 0 to count - 1 and then tries count itself. For PlatformType, with 22
// values, that means 0 to 21 have names and 22 prints as "22".
TYPED_TEST(EnumNamesTest, EveryValueRoundTripsThroughItsName) {
  using E = typename TypeParam::Type;
  // An ASSERT, because the loop below indexes the table up to count and must not run on a shorter
  // one.
  ASSERT_EQ(EnumTable<E>().size(), TypeParam::count);
  for (std::size_t i = 0; i < TypeParam::count; ++i) {
    const auto value = static_cast<E>(static_cast<std::int32_t>(i));
    const std::string name = ToString(value);
    // NameOf is asked rather than ToString, because ToString falls back to the number and would
    // give a non-empty string even for a value without a name.
    ASSERT_FALSE(NameOf(value).empty()) << "value " << i << " has no name";
    EXPECT_EQ(TryParse<E>(name), value) << name;
    // Entry i must hold value i. The round trip alone would still pass if two table entries were
    // swapped.
    EXPECT_EQ(EnumTable<E>()[i].value, value) << "table out of declaration order at " << name;
  }
  // A number past the last value names nothing and is shown as the number.
  EXPECT_EQ(ToString(static_cast<E>(static_cast<std::int32_t>(TypeParam::count))), std::to_string(TypeParam::count));
}

TEST(EnumNames, ParsingIsExactAndCaseSensitive) {
  EXPECT_EQ(TryParse<AdsProvider>("Appodeal"), AdsProvider::Appodeal);
  // One near miss per rule: wrong case, a trailing space, empty text, the number of the value
  // instead of its name, and a name qualified by its type.
  for (const char* wrong : {"appodeal", "Appodeal ", "", "9", "AdsProvider.Appodeal"})
    EXPECT_FALSE(TryParse<AdsProvider>(wrong).has_value()) << wrong;
}

// Names that differ from a neighbour's spelling only slightly; log lines and the by-name
// conversion depend on them being exactly these.
TEST(EnumNames, NamesThatAreEasyToMisspell) {
  // The two enumerations spell this name differently, with a small k here and a capital K in
  // PlatformProvider. Making them alike would break conversion by name for whatever relies on
  // either spelling.
  EXPECT_EQ(ToString(PlatformType::Web_Odnoklassniki), "Web_Odnoklassniki");
  EXPECT_EQ(ToString(PlatformProvider::Web_OdnoKlassniki), "Web_OdnoKlassniki");
  EXPECT_EQ(ToString(PlatformType::Web_PlayDeck), "Web_PlayDeck");
  EXPECT_EQ(ToString(PlatformProvider::Web_Playdeck), "Web_Playdeck");
  EXPECT_EQ(ToString(PlatformType::Web_VK_Play), "Web_VK_Play");
  EXPECT_EQ(ToString(PlatformProvider::Android_Rustore), "Android_Rustore");
  EXPECT_EQ(ToString(PaymentsProvider::RuStore), "RuStore");
}

// The start-up turns per-OS choices into general provider values by name, never by number.
TEST(EnumNames, PerOsProvidersConvertByName) {
  struct AdsCase {
    AndroidAdsProvider from;
    AdsProvider to;
  };
  // The conversion yields an optional, and comparing it with a plain value fails when it is empty,
  // so a lost name is caught here as well as a wrong one.
  for (auto [from, to] :
       {AdsCase{AndroidAdsProvider::None, AdsProvider::None}, AdsCase{AndroidAdsProvider::AdMob, AdsProvider::AdMob},
        AdsCase{AndroidAdsProvider::Appodeal, AdsProvider::Appodeal},
        AdsCase{AndroidAdsProvider::CAS, AdsProvider::CAS},
        AdsCase{AndroidAdsProvider::IronSource, AdsProvider::IronSource}})
    EXPECT_EQ(ConvertByName<AdsProvider>(from), to) << ToString(from);
  // AndroidAdsProvider has five values, 0 to 4, so carrying its number across could never give 9;
  // only the name leads there.
  EXPECT_EQ(static_cast<int>(*ConvertByName<AdsProvider>(AndroidAdsProvider::Appodeal)), 9);
  EXPECT_EQ(static_cast<int>(*ConvertByName<PaymentsProvider>(AndroidPaymentsProvider::RuStore)), 3);
  // Likewise out of reach by number, as the Android enumeration stops at 3.
  EXPECT_EQ(static_cast<int>(*ConvertByName<PaymentsProvider>(AndroidPaymentsProvider::YooMoney)), 5);
  EXPECT_EQ(ConvertByName<EventsReporterProvider>(AndroidEventsReporterProvider::Firebase),
            EventsReporterProvider::Firebase);
  // A name the target does not have converts to nothing rather than to a wrong number.
  EXPECT_FALSE(ConvertByName<IOSPaymentsProvider>(AndroidPaymentsProvider::RuStore).has_value());
}

}  // namespace
}  // namespace tarsa
