#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Small helpers of the library: the age of the device, texts for searching and comparing, the names
// of building levels, the direction between two planar points, and one application state that the
// application may keep here. Safe from any thread.
class ZLVLibraryHelper {
public:
    // Whether the device the library runs on is one of the old models (isOldDeviceForMachine of the
    // kernel's machine identifier).
    static bool isOldDevice();
    // Whether the hardware `machine` names is old. An identifier the lookup does not know counts as
    // old, after the verbose line "Unrecognised device detected '%@'".
    static bool isOldDeviceForMachine(std::string_view machine);

    // The text as searches compare it: lower case, punctuation (Unicode categories P) dropped except
    // "-", symbols (categories S) dropped, spaces and tabs trimmed at both ends, letters without their
    // diacritics and everything else without an ASCII form dropped. Nothing for an empty text.
    static std::optional<std::string> searchFriendlyString(std::string_view text);
    // The text without "-", "_", spaces and "/", lower-cased and reduced to ASCII as above.
    static std::string alphabetOnlyLowercaseStringFromString(std::string_view text);

    // The name of a building level: "Lower Ground Level" (-1), "Ground Level" (0), otherwise the index
    // with its English ordinal suffix, chosen by the last two digits of its absolute value ("1st",
    // "2nd", "3rd", "11th", "12th", "13th", "22nd", "111th", "-2nd") and " Level".
    static std::string stringForLevel(int32_t levelIndex);

    // The direction from (x1, y1) to (x2, y2) in radians, measured from the y axis (atan2 − π/2),
    // brought into (−π, π].
    static double findAngleBetweenTwoPoints(double x1, double y1, double x2, double y2);

    // A state the application keeps here; the library itself never reads it. 0 at first.
    static int64_t applicationState() { return _applicationState.load(std::memory_order_relaxed); }
    static void setApplicationState(int64_t state) {
        _applicationState.store(state, std::memory_order_relaxed);
    }

    ZLVLibraryHelper() = delete;

private:
    static inline std::atomic<int64_t> _applicationState{0};
};
