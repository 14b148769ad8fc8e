#pragma once

#include <cstdint>

#include "engine/core/ZLVUnset.h"

// How closely the platform's location services should follow the device; the sensor layer turns it
// into the platform's desired accuracy.
enum ZLVGpsAccuracyMode : int32_t {
    ZLVGpsAccuracyModeUnknown = 0,
    ZLVGpsAccuracyModeBestForNavigation = 1,
    ZLVGpsAccuracyModeBest = 2,
    ZLVGpsAccuracyModeNearestTenMeters = 3,
    ZLVGpsAccuracyModeHundredMeters = 4,
    ZLVGpsAccuracyModeKilometer = 5,
    ZLVGpsAccuracyModeThreeKilometers = 6,
    // Location updates only on significant moves.
    ZLVGpsAccuracyModeSignificantChangesOnly = 7,
};

// What the user is doing, for the platform's location services; the engine uses the same numbers.
enum ZLVActivityType : int32_t {
    ZLVActivityTypeUnknown = 0, // taken as fitness
    ZLVActivityTypeOther = 1,
    ZLVActivityTypeAutomotiveNavigation = 2,
    ZLVActivityTypeFitness = 3,
    ZLVActivityTypeOtherNavigation = 4,
    ZLVActivityTypeAirborne = 5,
};

// The state of the positioning inputs (location permission and Bluetooth), with the engine's numbers.
enum ZLVPositioningServiceState : uint64_t {
    ZLVPositioningServiceStateUnknown = 0, // no state could be derived; any value the engine does not know
    ZLVPositioningServiceStateNotAuthorized = 1, // location refused or restricted, or Bluetooth not allowed
    ZLVPositioningServiceStateBluetoothOff = 2,  // Bluetooth switched off
    ZLVPositioningServiceStateBluetoothUnsupported = 3, // no Bluetooth on the device
    ZLVPositioningServiceStateNotDetermined = 4,        // permission not decided, Bluetooth state unknown
    ZLVPositioningServiceStateReserved = 5,             // never produced; passed through
    ZLVPositioningServiceStateReady = 6,                // Bluetooth on, location permitted or undecided
};

// The library's unset values and the validity of beacon fields.
class ZLVPositioningTypes {
public:
    static constexpr int32_t invalidBuilding() { return ZLV::kUnset; }
    static constexpr int32_t invalidSite() { return ZLV::kUnset; }
    static constexpr int32_t invalidInteger() { return ZLV::kUnset; }
    static constexpr float invalidFloat() { return static_cast<float>(ZLV::kUnset); }

    // Only the pair (0, 0) is invalid.
    static constexpr bool isValidMajorMinor(uint16_t major, uint16_t minor) {
        return major != 0 || minor != 0;
    }
    // A received signal strength in dBm from −126 to −1, both included.
    static constexpr bool isValidRssi(int64_t rssi) { return rssi >= -126 && rssi <= -1; }

    ZLVPositioningTypes() = delete;
};
