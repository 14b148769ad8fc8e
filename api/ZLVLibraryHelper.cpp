#include "api/ZLVLibraryHelper.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <numbers>

#include "api/ZLVFusionUtil.h"
#include "api/ZLVLogger.h"
#include "engine/core/__ZLVStringHelper.h"
#include "platform/device/ZLVDevice.h"

namespace {

// The models the device lookup knows: the old ones, and the others. An identifier in neither list
// counts as old.
constexpr std::string_view kOldModels[] = {
    "iPhone1,1", "iPhone1,2", "iPhone2,1", "iPhone3,1", "iPhone3,2", "iPhone3,3", "iPhone4,1", "iPod1,1",
    "iPod2,1",   "iPod3,1",   "iPod4,1",   "iPod5,1",   "iPad1,1",   "iPad2,1",   "iPad2,2",   "iPad2,3",
    "iPad2,4",   "iPad2,5",   "iPad2,6",   "iPad2,7",   "iPad4,4",   "iPad4,5",   "iPad4,6"};
constexpr std::string_view kNewerModels[] = {
    "iPhone5,1",  "iPhone5,2",  "iPhone5,3", "iPhone5,4", "iPhone6,1",  "iPhone6,2",  "iPhone7,1",
    "iPhone7,2",  "iPhone8,1",  "iPhone8,2", "iPhone8,4", "iPhone9,1",  "iPhone9,2",  "iPhone9,3",
    "iPhone9,4",  "iPod7,1",    "iPad1,2",   "iPad3,1",   "iPad3,2",    "iPad3,3",    "iPad3,4",
    "iPad3,5",    "iPad3,6",    "iPad4,1",   "iPad4,2",   "iPad4,3",    "iPad4,7",    "iPad4,8",
    "iPad4,9",    "iPad5,1",    "iPad5,2",   "iPad5,3",   "iPad5,4",    "iPad6,3",    "iPad6,4",
    "iPad6,7",    "iPad6,8",    "iPad6,11",  "iPad6,12",  "AppleTV1,1", "AppleTV2,1", "AppleTV3,1",
    "AppleTV3,2", "AppleTV5,3", "Watch1,1",  "Watch1,2",  "Watch2,3",   "Watch2,4",   "Watch2,6",
    "Watch2,7",   "i386",       "x86_64"};

template <size_t N> bool listed(const std::string_view (&list)[N], std::string_view machine) {
    return std::find(std::begin(list), std::end(list), machine) != std::end(list);
}

bool isSpaceOrTab(UChar32 c) {
    return c == ' ' || c == '\t';
}

// Appends the ASCII form of `c`: itself when ASCII; the engine's folding of an accented letter; else
// the ASCII part of its canonical decomposition (a letter without its marks); else nothing.
void appendAscii(UChar32 c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
        return;
    }
    const auto& folding = __ZLVStringHelper::foldingTable();
    if (const auto found = folding.find(static_cast<char32_t>(c)); found != folding.end()) {
        out += found->second;
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    icu::UnicodeString decomposition;
    if (U_FAILURE(status) || !nfd->getDecomposition(c, decomposition)) {
        return;
    }
    for (int32_t i = 0; i < decomposition.length();) {
        const UChar32 part = decomposition.char32At(i);
        if (part < 0x80) {
            out.push_back(static_cast<char>(part));
        }
        i += U16_LENGTH(part);
    }
}

// The code points of `text` (ill-formed UTF-8 becomes U+FFFD), lower-cased by Unicode's rules.
icu::UnicodeString lowerCased(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
        .toLower(icu::Locale::getRoot());
}

std::string toAscii(const icu::UnicodeString& text, int32_t start, int32_t end) {
    std::string out;
    for (int32_t i = start; i < end;) {
        const UChar32 c = text.char32At(i);
        appendAscii(c, out);
        i += U16_LENGTH(c);
    }
    return out;
}

} // namespace

bool ZLVLibraryHelper::isOldDevice() {
    return isOldDeviceForMachine(ZLVDevice::shared().machine());
}

bool ZLVLibraryHelper::isOldDeviceForMachine(std::string_view machine) {
    if (listed(kOldModels, machine)) {
        return true;
    }
    if (listed(kNewerModels, machine)) {
        return false;
    }
    ZLV_PUBLIC_LOG_VERBOSE("Unrecognised device detected '%@'", std::string(machine));
    return true;
}

std::optional<std::string> ZLVLibraryHelper::searchFriendlyString(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    const icu::UnicodeString lower = lowerCased(text);
    icu::UnicodeString kept;
    for (int32_t i = 0; i < lower.length();) {
        const UChar32 c = lower.char32At(i);
        i += U16_LENGTH(c);
        const uint32_t category = U_GET_GC_MASK(c);
        if ((category & U_GC_P_MASK) != 0 && c != '-') {
            continue;
        }
        if ((category & U_GC_S_MASK) != 0) {
            continue;
        }
        kept.append(c);
    }
    int32_t start = 0;
    int32_t end = kept.length();
    while (start < end && isSpaceOrTab(kept.charAt(start))) {
        ++start;
    }
    while (end > start && isSpaceOrTab(kept.charAt(end - 1))) {
        --end;
    }
    return toAscii(kept, start, end);
}

std::string ZLVLibraryHelper::alphabetOnlyLowercaseStringFromString(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (const char c : text) {
        if (c != '-' && c != '_' && c != ' ' && c != '/') {
            kept.push_back(c);
        }
    }
    const icu::UnicodeString lower = lowerCased(kept);
    return toAscii(lower, 0, lower.length());
}

std::string ZLVLibraryHelper::stringForLevel(int32_t levelIndex) {
    if (levelIndex == -1) {
        return "Lower Ground Level";
    }
    if (levelIndex == 0) {
        return "Ground Level";
    }
    // In 64 bits, so that the smallest index has an absolute value too.
    const int64_t lastTwo = std::llabs(static_cast<int64_t>(levelIndex)) % 100;
    const char* suffix = "th";
    if (lastTwo < 11 || lastTwo > 13) {
        switch (lastTwo % 10) {
        case 1:
            suffix = "st";
            break;
        case 2:
            suffix = "nd";
            break;
        case 3:
            suffix = "rd";
            break;
        default:
            break;
        }
    }
    return std::to_string(levelIndex) + suffix + " Level";
}

double ZLVLibraryHelper::findAngleBetweenTwoPoints(double x1, double y1, double x2, double y2) {
    return ZLVFusionUtil::normalizeAngle(std::atan2(y2 - y1, x2 - x1) - std::numbers::pi / 2.0);
}
