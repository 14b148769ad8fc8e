/*
 * Turns numbers into the words the wayfinding screens show, in two stages: one step picks the unit
 * or splits the value, another words it. A distance is first converted by displayDistance, whose
 * unit and value are what distanceText expects; durationComponents prepares the numbers for
 * durationText in the same way. arrivalTimeText does both stages itself, adding the seconds to the
 * current time and formatting the sum with ICU. The helpers at the top supply the configuration
 * and the device locale on which these choices rest.
 */
#include "ui/widget/ZLVWayfindingTexts.h"

#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/ulocdata.h>
#include <unicode/unistr.h>

#include <cmath>
#include <memory>
#include <vector>

#include "api/ZLVConfiguration.h"
#include "api/ZLVPathFinderHelper.h"
#include "api/ZLVUserInterfaceConfiguration.h"
#include "api/Zelvor.h"
#include "api/categories/ZLVDateZelvor.h"
#include "api/managers/ZLVConfigurationManager.h"
#include "platform/locale/ZLVLocale.h"

namespace {

// The running user-interface configuration; none while the library has no configuration manager.
std::shared_ptr<ZLVUserInterfaceConfiguration> userInterfaceConfiguration() {
    const auto manager = Zelvor::shared()->configurationManager();
    if (!manager) {
        return nullptr;
    }
    // A manager without a global configuration also gives none; callers then fall back to the
    // locale's units and the default threshold.
    const auto global = manager->globalConfiguration();
    return global ? global->userInterfaceConfiguration() : nullptr;
}

// The device locale: the first preferred language, as ICU names it ("en_GB").
icu::Locale deviceLocale() {
    const std::vector<std::string> languages = ZLVLocale().preferredLanguages();
    if (languages.empty()) {
        return icu::Locale("en");
    }
    const auto parts = ZLVLocale::components(languages.front());
    if (!parts) {
        return icu::Locale("en");
    }
    // Empty parts are skipped so that no stray underscore gets into the name: "zh", "Hant", "TW"
    // become "zh_Hant_TW", while "en" with only the country "GB" becomes "en_GB".
    std::string name = parts->languageCode;
    for (const std::string* part : {&parts->scriptCode, &parts->countryCode}) {
        if (!part->empty()) {
            name += "_" + *part;
        }
    }
    return icu::Locale(name.c_str());
}

// The limit is compared before any rounding: 999.6 stays in metres, 1000 becomes 1 kilometre.
ZLVDisplayDistance metric(double meters) {
    return meters >= 1000 ? ZLVDisplayDistance{ZLVDistanceTextUnit::kilometers, meters / 1000}
                          : ZLVDisplayDistance{ZLVDistanceTextUnit::meters, meters};
}

// The switch to miles comes at 1000 feet, about 305 m, not at a full mile. 400 m is about 1312
// feet and so comes out as roughly 0.25 miles.
ZLVDisplayDistance imperial(double meters) {
    const double feet = ZLVPathFinderHelper::feetFromMeters(meters);
    return feet >= 1000
               ? ZLVDisplayDistance{ZLVDistanceTextUnit::miles, ZLVPathFinderHelper::milesFromMeters(meters)}
               : ZLVDisplayDistance{ZLVDistanceTextUnit::feet, feet};
}

// The result is a key for the string table, not the final text. Metres leave the switch for the
// last return, which also covers a value outside the enum.
const char* shortName(ZLVDistanceTextUnit unit) {
    switch (unit) {
    case ZLVDistanceTextUnit::kilometers:
        return "km";
    case ZLVDistanceTextUnit::feet:
        return "ft";
    case ZLVDistanceTextUnit::miles:
        return "mi";
    case ZLVDistanceTextUnit::meters:
        break;
    }
    return "m";
}

const char* longName(ZLVDistanceTextUnit unit) {
    switch (unit) {
    case ZLVDistanceTextUnit::kilometers:
        return "kilometers";
    case ZLVDistanceTextUnit::feet:
        return "feet";
    case ZLVDistanceTextUnit::miles:
        return "miles";
    case ZLVDistanceTextUnit::meters:
        break;
    }
    return "meters";
}

// Seconds that fit 64-bit whole seconds; the rest (not finite, too large) count as none.
bool isUsableSeconds(double seconds) {
    // The bound lies just under 2^63 (about 9.22e18), so the later casts to int64_t stay in range.
    return std::isfinite(seconds) && std::fabs(seconds) < 9.2e18;
}

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace

ZLVDisplayDistance ZLVWayfindingTexts::displayDistance(double meters) {
    return displayDistance(meters, userInterfaceConfiguration());
}

ZLVDisplayDistance
ZLVWayfindingTexts::displayDistance(double meters,
                                    const std::shared_ptr<ZLVUserInterfaceConfiguration>& configuration) {
    if (!configuration) {
        return localeDisplayDistance(meters);
    }
    switch (configuration->distanceUnit()) {
    case 2:
        return imperial(meters);
    case 1:
        return metric(meters);
    default:
        return localeDisplayDistance(meters);
    }
}

ZLVDisplayDistance ZLVWayfindingTexts::localeDisplayDistance(double meters) {
    // ICU calls do nothing when handed a failed status, so it has to start as U_ZERO_ERROR. A
    // failed lookup ends in metric units.
    UErrorCode status = U_ZERO_ERROR;
    const UMeasurementSystem system = ulocdata_getMeasurementSystem(deviceLocale().getName(), &status);
    // Only the United States system is imperial for distances; the United Kingdom's walks in metres.
    return U_SUCCESS(status) && system == UMS_US ? imperial(meters) : metric(meters);
}

// `value` must already be in `unit`; nothing is converted here. `singleLine` affects only the
// less-than text.
std::string ZLVWayfindingTexts::distanceText(double value, ZLVDistanceTextUnit unit,
                                             ZLVDistanceTextStyle style, bool longUnitNames,
                                             bool singleLine) {
    const std::string name = ZLVStrings::stringForKey(longUnitNames ? longName(unit) : shortName(unit));
    const bool oneDecimal = unit == ZLVDistanceTextUnit::kilometers || unit == ZLVDistanceTextUnit::miles;
    if (oneDecimal) {
        switch (style) {
        case ZLVDistanceTextStyle::plain:
            return ZLVCheckedFormat::format("%.1f %@", nullptr, value, name);
        case ZLVDistanceTextStyle::forDistance:
            return localizedFormat("for %.1f %@", value, name);
        // Kilometres and miles are never checked against the threshold, so the less-than style is
        // worded like inDistance here.
        case ZLVDistanceTextStyle::lessThanThreshold:
        case ZLVDistanceTextStyle::inDistance:
            break;
        }
        return localizedFormat("in %.1f %@", value, name);
    }
    switch (style) {
    case ZLVDistanceTextStyle::inDistance:
        return localizedFormat("in %.0f %@", value, name);
    case ZLVDistanceTextStyle::forDistance:
        return localizedFormat("for %.0f %@", value, name);
    case ZLVDistanceTextStyle::lessThanThreshold: {
        const auto configuration = userInterfaceConfiguration();
        const double threshold =
            configuration ? configuration->pathDirectionThresholdInMeters() : kDefaultThresholdMeters;
        // The threshold is held in metres. With the default of 5 the limit in feet is 15: 12 feet
        // reads "less than 15 ft", while exactly 15 feet falls through to the plain "15 ft".
        const double limit =
            unit == ZLVDistanceTextUnit::feet ? threshold * kThresholdFeetPerMeter : threshold;
        if (value < limit) {
            std::string text = localizedFormat("less than\n%.0f %@", limit, name);
            if (singleLine) {
                // Runs on the finished text, so line breaks that came from a translation go too.
                // Replacing single bytes is fine in UTF-8, where a newline byte is never part of a
                // longer character.
                for (char& c : text) {
                    if (c == '\n') {
                        c = ' ';
                    }
                }
            }
            return text;
        }
        break;
    }
    case ZLVDistanceTextStyle::plain:
        break;
    }
    return ZLVCheckedFormat::format("%.0f %@", nullptr, value, name);
}

ZLVDurationComponents ZLVWayfindingTexts::durationComponents(double seconds) {
    if (!isUsableSeconds(seconds)) {
        return {};
    }
    // Negative input counts as 0. For 3725.5 the remainder within the hour is 125.5, giving 1
    // hour, 2 minutes and 5 seconds; the parts are truncated, while the last field keeps 3725.5.
    const double s = std::max(0.0, seconds);
    const double withinHour = std::fmod(s, 3600);
    return {static_cast<int64_t>(s / 3600), static_cast<int64_t>(withinHour / 60),
            static_cast<int64_t>(std::fmod(withinHour, 60)), s};
}

// Only the largest non-zero part is shown, without rounding up: 1 hour 59 minutes gives "1 h".
// Half a second has all parts zero after truncation and gives an empty text.
std::string ZLVWayfindingTexts::durationText(int64_t hours, int64_t minutes, int64_t seconds) {
    if (hours > 0) {
        return localizedFormat("%d h", hours);
    }
    if (minutes > 0) {
        return localizedFormat("%d min", minutes);
    }
    if (seconds > 0) {
        return ZLVStrings::stringForKey("less than 1 min");
    }
    return {};
}

// Negative seconds are not clamped here, unlike in durationComponents: -60 gives the time a minute
// ago.
std::string ZLVWayfindingTexts::arrivalTimeText(double seconds) {
    if (!isUsableSeconds(seconds)) {
        return {};
    }
    const icu::Locale locale = deviceLocale();
    UErrorCode status = U_ZERO_ERROR;
    bool twelveHours = false;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_SUCCESS(status) && generator) {
        // "j" asks ICU for the locale's preferred hour format; an "a" in the resulting pattern
        // marks a 12-hour clock. The pattern serves only for this test, and a failure leaves the
        // 24-hour form.
        const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString("j"), status);
        twelveHours = U_SUCCESS(status) && pattern.indexOf(u'a') >= 0;
    }
    // Clears a failure left by the pattern lookup; otherwise the formatter would fail as well and
    // the text would be empty.
    status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(icu::UnicodeString(twelveHours ? "hh:mm a" : "HH:mm"), locale, status);
    if (U_FAILURE(status)) {
        return {};
    }
    if (twelveHours) {
        // The formatter exposes its symbols as const, so a copy is changed and set back. The array
        // order matters: AM first, then PM.
        icu::DateFormatSymbols symbols(*formatter.getDateFormatSymbols());
        const icu::UnicodeString marks[2] = {icu::UnicodeString::fromUTF8(ZLVStrings::stringForKey("AM")),
                                             icu::UnicodeString::fromUTF8(ZLVStrings::stringForKey("PM"))};
        symbols.setAmPmStrings(marks, 2);
        formatter.setDateFormatSymbols(symbols);
    }
    // The host's zone read afresh, so a change of TZ shows on the next text.
    formatter.adoptTimeZone(icu::TimeZone::detectHostTimeZone());
    const double nowMilliseconds = ZLVDateZelvor::epochTimestampInSeconds() * 1000;
    // ICU dates count milliseconds. The offset is cut to whole seconds first, so 90.9 adds 90000.
    const double date = nowMilliseconds + static_cast<double>(static_cast<int64_t>(seconds)) * 1000;
    icu::UnicodeString text;
    formatter.format(static_cast<UDate>(date), text);
    return utf8(text);
}
