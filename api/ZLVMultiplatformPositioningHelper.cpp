/*
 * Converts positioning records between the engine's types and the application's. Location records
 * are copied to the heap and wrapped, while beacons are taken apart and rebuilt field by field,
 * with a beacon's location going through the same location conversion. Service states pass one
 * shared filter in both directions, and times change between fractional seconds and whole
 * microseconds. No call depends on an earlier one.
 */
#include "api/ZLVMultiplatformPositioningHelper.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "api/ZLVEnumerationTable.h"
#include "api/model/ZLVBeaconData.h"
#include "api/model/ZLVCalculatedLocation.h"
#include "api/model/ZLVDisplayBeacon.h"
#include "api/model/ZLVLocation.h"
#include "engine/core/__ZLVValue.h"
#include "engine/input/__ZLVBeaconData.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/positioning/__ZLVInternalBeaconData.h"

namespace {

// The service states both sides define; every other number is 0. 5 is not in the engine's list but
// passes through it unchanged, so it is kept too.
constexpr std::array<int64_t, 6> positioningHelperServiceStates{1, 2, 3, 4, 5, 6};

// Both directions go through this filter, so they cannot disagree on which states exist: 5 stays
// 5, while 7 and -1 become 0.
int64_t positioningHelperKeptOrZero(int64_t value) {
    return ZLVEnumerationTable::keptOr(positioningHelperServiceStates, value, int64_t{0});
}

} // namespace

std::shared_ptr<ZLVLocation>
ZLVMultiplatformPositioningHelper::locationFromMultiplatformLocation(const __ZLVLocation& location) {
    return ZLVLocation::initWithLocation(std::make_shared<__ZLVLocation>(location));
}

std::shared_ptr<ZLVCalculatedLocation>
ZLVMultiplatformPositioningHelper::calculatedLocationFromMultiplatformCalculatedLocation(
    const __ZLVCalculatedLocation& location) {
    return ZLVCalculatedLocation::initWithCalculatedLocation(
        std::make_shared<__ZLVCalculatedLocation>(location));
}

__ZLVCalculatedLocation
ZLVMultiplatformPositioningHelper::multiplatformCalculatedLocationFromCalculatedLocation(
    const ZLVCalculatedLocation& location) {
    // The return by value makes the copy. The dereference needs a location object that holds an
    // engine record.
    return *location.cppCalculatedLocation();
}

ZLVPositioningServiceState
ZLVMultiplatformPositioningHelper::positioningServiceStateFromMultiplatformPositioningServiceState(
    __ZLVPositioningServiceState state) {
    return static_cast<ZLVPositioningServiceState>(positioningHelperKeptOrZero(static_cast<int32_t>(state)));
}

__ZLVPositioningServiceState
ZLVMultiplatformPositioningHelper::multiplatformPositioningServiceStateFromPositioningServiceState(
    ZLVPositioningServiceState state) {
    // A number above the signed range turns negative here, and so into 0 as well.
    return static_cast<__ZLVPositioningServiceState>(
        positioningHelperKeptOrZero(static_cast<int64_t>(state)));
}

std::shared_ptr<ZLVDisplayBeacon> ZLVMultiplatformPositioningHelper::displayBeaconFromMultiplatformBeacon(
    const __ZLVInternalBeaconData& beacon) {
    const __ZLVInternalPosition position = beacon.getInternalPosition();
    // One estimate fills the last two arguments, so the accuracy shown always equals the distance.
    // Coordinates and distance are narrowed to float here.
    const auto distance = static_cast<float>(beacon.getDistance());
    return ZLVDisplayBeacon::initWithLevel(position.getLevelIndex(), static_cast<float>(position.getX()),
                                           static_cast<float>(position.getY()), distance, distance);
}

std::shared_ptr<ZLVBeaconData>
ZLVMultiplatformPositioningHelper::beaconDataFromMultiplatformBeaconData(const __ZLVBeaconData& beacon) {
    // The UUID crosses as text and is checked before it is parsed, so a beacon with an unusable
    // one is still converted, just without a UUID.
    const std::string uuidText = beacon.getUuid().toString();
    std::optional<__ZLVUuid> uuid;
    if (__ZLVUuid::isValidUuidString(uuidText, false)) {
        uuid = __ZLVUuid::fromString(uuidText);
    }
    const __ZLVBeaconData::Values values = beacon.getValues();
    ZLVBeaconData::Texts extraCodecInfo;
    extraCodecInfo.reserve(values.size());
    for (const auto& [name, value] : values) {
        extraCodecInfo.emplace(name, value.getString());
    }
    // Kept in a local so that begin() and end() below come from one and the same container.
    const __ZLVRawBeaconData::AdvertisementData advertisement = beacon.getAdvertisementData();
    ZLVBeaconData::Texts advertisementData(advertisement.begin(), advertisement.end());
    const uint64_t source = beacon.getSource() == __ZLVBeaconSource::CoreLocation ? 1 : 0;
    return ZLVBeaconData::initWithSource(
        source, locationFromMultiplatformLocation(beacon.getLocation()), beacon.getMajor(), beacon.getMinor(),
        uuid, beacon.isEnabled(), beacon.getRssi(), std::move(extraCodecInfo), std::move(advertisementData));
}

__ZLVTime::TimePoint ZLVMultiplatformPositioningHelper::chronoTimestampFromUnixTimestamp(double seconds) {
    const double microseconds = seconds * 1000000.0;
    // Casting a NaN or a number beyond 64 bits is undefined: those become the unset time, 0.
    if (!(std::fabs(microseconds) < 9.2e18)) {
        // NaN fails every comparison, so the negated less-than catches it, where a plain >= would
        // let it through. The bound lies just under 2^63, about 9.223e18, so whatever passes fits
        // the cast.
        return __ZLVTime::TimePoint();
    }
    // The cast drops the fraction: 1.5 seconds gives 1500000, and -1.5 microseconds gives -1.
    return __ZLVTime::TimePoint(__ZLVTime::Duration(static_cast<int64_t>(microseconds)));
}

// The unset time comes back as 0.0. A double holds whole microseconds exactly up to 2^53, about
// 285 years either side of the epoch; beyond that the count is rounded.
double ZLVMultiplatformPositioningHelper::unixTimestampFromChronoTimestamp(__ZLVTime::TimePoint timePoint) {
    return static_cast<double>(timePoint.time_since_epoch().count()) / 1000000.0;
}
