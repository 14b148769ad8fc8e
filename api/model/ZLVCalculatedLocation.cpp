/*
 * Creates calculated locations from engine records or from the application's values, and
 * translates the enums in both directions. Both ways of making one end in
 * initWithCalculatedLocation, which refuses an empty record, so the getters read
 * _calculatedLocation unchecked. Numbers outside the known range are mapped to a defined value on
 * the way in and on the way out, so callers can switch over the public enums.
 */
#include "api/model/ZLVCalculatedLocation.h"

#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVSite.h"
#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVCalculatedLocation.h"

// The same record goes to the base class and into the typed field, so the inherited getters and
// the ones here describe one position.
ZLVCalculatedLocation::ZLVCalculatedLocation(const std::shared_ptr<__ZLVCalculatedLocation>& location)
    : ZLVLocation(location), _calculatedLocation(location) {}

std::shared_ptr<ZLVCalculatedLocation>
ZLVCalculatedLocation::initWithCalculatedLocation(const std::shared_ptr<__ZLVCalculatedLocation>& location) {
    if (!location) {
        return nullptr;
    }
    return std::shared_ptr<ZLVCalculatedLocation>(new ZLVCalculatedLocation(location));
}

std::shared_ptr<ZLVCalculatedLocation> ZLVCalculatedLocation::initWithCoordinate(
    const ZLVCoordinate& coordinate, const std::shared_ptr<ZLVLevel>& level, ZLVCalculatedLocationType type,
    ZLVCalculatedLocationState state, double accuracy, double heading, double headingAccuracy,
    ZLVHeadingAccuracyClass headingAccuracyClass) {
    // Unset, not 0, where an object is missing: identifier 0 is a real site, building and level.
    const auto building = level ? level->building() : nullptr;
    // A missing link also empties what follows it: a level with index 2 whose building is gone
    // yields level 2 with both the site and the building unset.
    const auto site = building ? building->site() : nullptr;
    // The site's identifier comes before the building's in this constructor, the reverse of the
    // order in which they are looked up.
    const __ZLVLocation place(coordinate.toGeoPoint(), level ? level->index() : ZLV::kUnset,
                              site ? site->internalIdentifier() : ZLV::kUnset,
                              building ? building->internalIdentifier() : ZLV::kUnset);
    // Each double gets its own wrapper type, which keeps accuracy, heading and heading accuracy
    // from being mixed up. The class is compared with Estimated instead of being cast, so an
    // unknown number ends as Low.
    return initWithCalculatedLocation(std::make_shared<__ZLVCalculatedLocation>(
        place, static_cast<__ZLVCalculatedLocationType>(cppTypeFromNativeType(type)),
        static_cast<__ZLVCalculatedLocationState>(cppStateFromNativeState(state)),
        __ZLVCalculatedLocation::Accuracy(accuracy), __ZLVCalculatedLocation::Heading(heading),
        __ZLVCalculatedLocation::HeadingAccuracy(headingAccuracy),
        headingAccuracyClass == ZLVHeadingAccuracyClassEstimated ? __ZLVHeadingAccuracyClass::High
                                                                 : __ZLVHeadingAccuracyClass::Low));
}

std::shared_ptr<ZLVCalculatedLocation> ZLVCalculatedLocation::invalidLocation() {
    return initWithCalculatedLocation(std::make_shared<__ZLVCalculatedLocation>());
}

ZLVCalculatedLocationType ZLVCalculatedLocation::type() const {
    // The range is tested on the signed number before the cast to the unsigned public enum: 2
    // becomes LeavingBeacons, while 7 or -1 becomes None.
    const auto engineType = static_cast<int32_t>(_calculatedLocation->getType());
    return engineType >= 1 && engineType <= 3 ? static_cast<ZLVCalculatedLocationType>(engineType)
                                              : ZLVCalculatedLocationTypeNone;
}

ZLVCalculatedLocationState ZLVCalculatedLocation::state() const {
    const auto engineState = static_cast<int32_t>(_calculatedLocation->getState());
    return engineState >= 1 && engineState <= 3 ? static_cast<ZLVCalculatedLocationState>(engineState)
                                                : ZLVCalculatedLocationStateLost;
}

double ZLVCalculatedLocation::accuracy() const {
    return _calculatedLocation->getAccuracy();
}

double ZLVCalculatedLocation::heading() const {
    return _calculatedLocation->getHeading();
}

double ZLVCalculatedLocation::headingAccuracy() const {
    return _calculatedLocation->getHeadingAccuracy();
}

ZLVHeadingAccuracyClass ZLVCalculatedLocation::headingAccuracyClass() const {
    // Tests for non-zero, so a class the engine numbers above 1 would still be reported as
    // Estimated.
    return static_cast<int32_t>(_calculatedLocation->getHeadingAccuracyClass()) != 0
               ? ZLVHeadingAccuracyClassEstimated
               : ZLVHeadingAccuracyClassNone;
}

bool ZLVCalculatedLocation::isHeadingValid() const {
    // An exact comparison with the unset marker; the heading's range is not checked here.
    return _calculatedLocation->getHeading() != ZLV::kUnsetReal;
}

double ZLVCalculatedLocation::timestamp() const {
    return __ZLVTime::toSeconds(_calculatedLocation->getTimestamp());
}

// Overridden so that the object behind the base pointer is still a calculated location and can be
// cast back to reach accuracy and heading.
std::shared_ptr<ZLVLocation> ZLVCalculatedLocation::location() const {
    return initWithCalculatedLocation(_calculatedLocation);
}

int32_t ZLVCalculatedLocation::cppTypeFromNativeType(ZLVCalculatedLocationType type) {
    // The public enum is unsigned, so a negative number cast to it arrives as a huge value, fails
    // the upper bound and becomes 0.
    return type >= 1 && type <= 3 ? static_cast<int32_t>(type) : 0;
}

int32_t ZLVCalculatedLocation::cppStateFromNativeState(ZLVCalculatedLocationState state) {
    return state >= 1 && state <= 3 ? static_cast<int32_t>(state) : 0;
}
