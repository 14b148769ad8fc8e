// The wayfinding texts: unit choice, distance wording, durations, the arrival clock time under 24- and
// 12-hour locales, and a translation whose directives do not fit its values.
#include "ui/widget/ZLVWayfindingTexts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>

#include "api/ZLVConfiguration.h"
#include "support/FixedConfigurationManager.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"
#include "ui/kit/ZLVViewAssets.h"

namespace {

using Style = ZLVDistanceTextStyle;
using Unit = ZLVDistanceTextUnit;

// The shipped string tables, a metric locale and UTC; the library is not started, so there is no
// configuration manager and the threshold is the default 5 m.
class WayfindingTextsTest : public ::testing::Test {
protected:
    void SetUp() override { ZLVViewAssets::setBundlePath(std::string(ZELVOR_SOURCE_DIR) + "/resources"); }
    void TearDown() override { ZLVViewAssets::setBundlePath(std::nullopt); }

    static std::shared_ptr<ZLVUserInterfaceConfiguration> unitSetting(int unit) {
        FixedConfigurationManager manager(
            "{\"userInterfaceConfiguration\": {\"distanceUnit\": " + std::to_string(unit) + "}}");
        return manager.globalConfiguration()->userInterfaceConfiguration();
    }

    // The display distance written plainly, as the summary line shows it.
    static std::string plain(const ZLVDisplayDistance& distance) {
        return ZLVWayfindingTexts::distanceText(distance.value, distance.unit, Style::plain, false, true);
    }

    ScopedEnvironment language{"LANGUAGE", "en_GB"};
    ScopedEnvironment zone{"TZ", "UTC"};
};

TEST_F(WayfindingTextsTest, DistancesTakeTheUnitOfTheSettingOrTheLocale) {
    struct Case {
        const char* locale;
        int setting; // distanceUnit; -1 for no configuration
        double meters;
        const char* text;
    };
    const Case cases[] = {
        // Metric: kilometres from 1000 m on, one decimal.
        {"en_GB", 1, 999.4, "999 m"},
        {"en_GB", 1, 1000, "1.0 km"},
        {"en_GB", 1, 1549, "1.5 km"},
        // Imperial: 300 m is 984.25 ft; 305 m is 1000.66 ft, so miles (0.1895 mi).
        {"en_GB", 2, 300, "984 ft"},
        {"en_GB", 2, 305, "0.2 mi"},
        // Any other setting, and none, follows the locale.
        {"en_GB", 0, 300, "300 m"},
        {"en_GB", 7, 300, "300 m"},
        {"en_US", 0, 300, "984 ft"},
        {"en_US", -1, 300, "984 ft"},
        {"de_DE", -1, 300, "300 m"},
        // The setting wins over the locale.
        {"en_US", 1, 300, "300 m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.locale << " setting " << c.setting << ", " << c.meters << " m");
        ScopedEnvironment locale("LANGUAGE", c.locale);
        const auto configuration = c.setting < 0 ? nullptr : unitSetting(c.setting);
        EXPECT_EQ(plain(ZLVWayfindingTexts::displayDistance(c.meters, configuration)), c.text);
    }
    // Without a running configuration manager the locale decides.
    EXPECT_EQ(plain(ZLVWayfindingTexts::displayDistance(300)), "300 m");
}

TEST_F(WayfindingTextsTest, DistanceWordingByStyle) {
    struct Case {
        double value;
        Unit unit;
        Style style;
        bool longNames;
        bool singleLine;
        const char* text;
    };
    const Case cases[] = {
        // Below the 5 m threshold the limit is named, not the value.
        {3, Unit::meters, Style::lessThanThreshold, false, false, "less than\n5 m"},
        {3, Unit::meters, Style::lessThanThreshold, false, true, "less than 5 m"},
        {5, Unit::meters, Style::lessThanThreshold, false, false, "5 m"},
        {12.4, Unit::meters, Style::lessThanThreshold, false, false, "12 m"},
        // In feet the limit is 5 x 3.
        {12, Unit::feet, Style::lessThanThreshold, false, true, "less than 15 ft"},
        {15, Unit::feet, Style::lessThanThreshold, false, true, "15 ft"},
        // Kilometres and miles know no threshold.
        {1.2, Unit::kilometers, Style::lessThanThreshold, false, false, "in 1.2 km"},
        {0.2, Unit::miles, Style::forDistance, false, true, "for 0.2 mi"},
        {20, Unit::meters, Style::inDistance, true, true, "in 20 meters"},
        {40, Unit::feet, Style::forDistance, false, true, "for 40 ft"},
        {3.25, Unit::miles, Style::plain, true, true, "3.2 miles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ZLVWayfindingTexts::distanceText(c.value, c.unit, c.style, c.longNames, c.singleLine),
                  c.text);
    }
}

TEST_F(WayfindingTextsTest, DurationsShowTheLargestWholeUnit) {
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, ""},
        {-1, ""},
        {-7200, ""},
        {59, "less than 1 min"},
        {60, "1 min"},
        {3599, "59 min"},
        {3600, "1 h"},
        {5400, "1 h"}, // the minutes are not shown beside hours
        {std::numeric_limits<double>::quiet_NaN(), ""},
        {std::numeric_limits<double>::infinity(), ""},
        {1e300, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s");
        const ZLVDurationComponents parts = ZLVWayfindingTexts::durationComponents(c.seconds);
        EXPECT_EQ(ZLVWayfindingTexts::durationText(parts.hours, parts.minutes, parts.seconds), c.text);
    }
    const ZLVDurationComponents parts = ZLVWayfindingTexts::durationComponents(3725.5);
    EXPECT_EQ(parts.hours, 1);
    EXPECT_EQ(parts.minutes, 2);
    EXPECT_EQ(parts.seconds, 5);
    EXPECT_DOUBLE_EQ(parts.clampedSeconds, 3725.5);
}

TEST_F(WayfindingTextsTest, ArrivalClockFollowsTheLocaleHourCycle) {
    // 2023-11-14 22:13:20 UTC; 90 minutes later is 23:43.
    ManualClock clock(1'700'000'000'000'000);
    {
        ScopedEnvironment locale("LANGUAGE", "en_GB");
        EXPECT_EQ(ZLVWayfindingTexts::arrivalTimeText(5400), "23:43");
        EXPECT_EQ(ZLVWayfindingTexts::arrivalTimeText(5400.9), "23:43");
    }
    {
        ScopedEnvironment locale("LANGUAGE", "en_US");
        EXPECT_EQ(ZLVWayfindingTexts::arrivalTimeText(5400), "11:43 PM");
        EXPECT_EQ(ZLVWayfindingTexts::arrivalTimeText(3 * 3600), "01:13 AM");
    }
    EXPECT_EQ(ZLVWayfindingTexts::arrivalTimeText(std::numeric_limits<double>::quiet_NaN()), "");
}

TEST_F(WayfindingTextsTest, ATranslationMissingAPlaceholderGivesTheEnglishTextAndOneWarning) {
    TempFolder folder;
    for (const auto& [name, table] :
         {std::pair{"Base", R"({"in %.0f %@": "in %.0f %@", "m": "m"})"},
          std::pair{"es", R"({"in %.0f %@": "en %.0f", "for %.0f %@": "durante %.0f %@", "m": "m"})"}}) {
        std::filesystem::create_directories(folder.file(std::string(name) + ".lproj"));
        std::ofstream(folder.file(std::string(name) + ".lproj/Localizable.json")) << table;
    }
    ZLVViewAssets::setBundlePath(folder.path());
    const auto spanish = [](const std::string& key) { return ZLVStrings::stringForKeyInLanguage(key, "es"); };

    LogCapture log;
    EXPECT_EQ(ZLVWayfindingTexts::fillLocalized("in %.0f %@", spanish("in %.0f %@"), 20.0, "m"), "in 20 m");
    EXPECT_EQ(log.count("does not fit its values"), 1u);
    EXPECT_EQ(ZLVWayfindingTexts::fillLocalized("for %.0f %@", spanish("for %.0f %@"), 20.0, "m"),
              "durante 20 m");
    EXPECT_EQ(log.count("does not fit its values"), 1u);
}

} // namespace
