#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "api/ZLVCheckedFormat.h"
#include "api/ZLVLogger.h"
#include "ui/kit/ZLVStrings.h"

class ZLVUserInterfaceConfiguration;

// The unit a distance is shown in. The short name is what the texts show by default.
enum class ZLVDistanceTextUnit : int32_t {
    meters = 0,     // "m", "meters", no decimals
    kilometers = 1, // "km", "kilometers", one decimal
    feet = 2,       // "ft", "feet", no decimals
    miles = 3,      // "mi", "miles", one decimal
};

// The wording of a distance text.
enum class ZLVDistanceTextStyle : int32_t {
    plain = 0,             // number and unit
    lessThanThreshold = 1, // "less than" the direction threshold below it (metres and feet only)
    inDistance = 2,        // "in 20 m": a turn after this distance
    forDistance = 3,       // "for 20 m": walking on for this distance
};

// A distance converted into the unit it is shown in.
struct ZLVDisplayDistance {
    ZLVDistanceTextUnit unit = ZLVDistanceTextUnit::meters;
    double value = 0; // in `unit`
};

// A number of seconds split for the duration text; `seconds` after clamping at 0.
struct ZLVDurationComponents {
    int64_t hours = 0;
    int64_t minutes = 0;
    int64_t seconds = 0;
    double clampedSeconds = 0;
};

// The one place where the wayfinding screens turn numbers into words: distances, durations and the
// arrival clock time. Every word goes through the string tables (ZLVStrings), keyed by its English text.
//
// The unit follows the running configuration's distanceUnit (1 metric, 2 imperial, else the locale);
// the locale is the first of the platform's preferred languages (ZLVLocale), and its measurement system
// and hour cycle come from ICU's locale data. The clock is the installed __ZLVClock, the time zone the
// host's (TZ). No state: each call reads the configuration, the locale and the clock afresh. Main thread.
class ZLVWayfindingTexts {
public:
    static constexpr double kDefaultThresholdMeters = 5;
    // The less-than limit in feet is the threshold in metres times this round factor, not 3.28084.
    static constexpr double kThresholdFeetPerMeter = 3;

    // The unit by the running configuration (the rule above), then the value in it: kilometres and
    // miles from 1000 m and 1000 ft on.
    static ZLVDisplayDistance displayDistance(double meters);
    // The same by `configuration` (none: the locale's choice).
    static ZLVDisplayDistance
    displayDistance(double meters, const std::shared_ptr<ZLVUserInterfaceConfiguration>& configuration);
    static ZLVDisplayDistance localeDisplayDistance(double meters);
    static std::string distanceText(double value, ZLVDistanceTextUnit unit, ZLVDistanceTextStyle style,
                                    bool longUnitNames, bool singleLine);

    // A duration that is not finite or beyond 64-bit whole seconds counts as none: all zero.
    static ZLVDurationComponents durationComponents(double seconds);
    // "%d h" of the hours alone, else "%d min", else "less than 1 min" for seconds, else "".
    static std::string durationText(int64_t hours, int64_t minutes, int64_t seconds);
    // The clock time `seconds` from now, "HH:mm" or, where the locale writes a 12-hour clock,
    // "hh:mm a" with the localised "AM" and "PM"; "" for seconds that are not finite or too large.
    static std::string arrivalTimeText(double seconds);

    // The table's text of `key` filled with `args` (ZLVCheckedFormat). A table text whose directives do
    // not fit the arguments is not used: the key itself (the English text) is filled instead, after a
    // warning.
    template <class... Args> static std::string localizedFormat(const std::string& key, const Args&... args) {
        return fillLocalized(key, ZLVStrings::stringForKey(key), args...);
    }
    // The same with the table's text given (`localized`).
    template <class... Args>
    static std::string fillLocalized(const std::string& key, const std::string& localized,
                                     const Args&... args) {
        std::string problem;
        std::string out = ZLVCheckedFormat::format(localized, &problem, args...);
        if (problem.empty()) {
            return out;
        }
        ZLVLogger::logWithLevel(ZLVLogLevel::Warning, "ZLVWayfindingTexts::fillLocalized", __LINE__,
                                "The localised text of \"%@\" does not fit its values (%@); the English text "
                                "is shown",
                                key, problem);
        return ZLVCheckedFormat::format(key, nullptr, args...);
    }

    ZLVWayfindingTexts() = delete;
};
