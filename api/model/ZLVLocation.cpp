#include "api/model/ZLVLocation.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVModelText.h"
#include "api/model/ZLVSite.h"
#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/model/__ZLVSite.h"

namespace {

// A degree value truncated toward zero to 32 bits; values no int32_t holds (a NaN, an infinity, an
// unchecked calculated coordinate) would be undefined behaviour to convert, and count 0.
int32_t locationTruncatedDegrees(double degrees) {
    if (!(std::fabs(degrees) < 2147483648.0)) {
        return 0;
    }
    return static_cast<int32_t>(degrees);
}

} // namespace

ZLVLocation::ZLVLocation(const std::shared_ptr<__ZLVLocation>& location)
    : ZLVLocationAware(location), _location(location) {}

std::shared_ptr<ZLVLocation> ZLVLocation::initWithLocation(const std::shared_ptr<__ZLVLocation>& location) {
    if (!location) {
        return nullptr;
    }
    return std::shared_ptr<ZLVLocation>(new ZLVLocation(location));
}

std::shared_ptr<ZLVLocation> ZLVLocation::initWithCoordinate(const ZLVCoordinate& coordinate) {
    const __ZLVGeoPoint point = coordinate.toGeoPoint();
    if (!point.isValid()) {
        return nullptr;
    }
    return initWithLocation(std::make_shared<__ZLVLocation>(point));
}

std::shared_ptr<ZLVLocation> ZLVLocation::initWithCoordinate(const ZLVCoordinate& coordinate,
                                                             const std::shared_ptr<ZLVLevel>& level) {
    const __ZLVGeoPoint point = coordinate.toGeoPoint();
    if (!point.isValid()) {
        return nullptr;
    }
    const auto building = level ? level->building() : nullptr;
    const auto site = building ? building->site() : nullptr;
    return initWithLocation(std::make_shared<__ZLVLocation>(point, site ? site->cppSite() : nullptr,
                                                            building ? building->cppBuilding() : nullptr,
                                                            level ? level->cppLevel() : nullptr));
}

std::shared_ptr<ZLVLocation> ZLVLocation::invalidLocation() {
    return initWithLocation(std::make_shared<__ZLVLocation>(ZLV::kUnsetReal, ZLV::kUnsetReal));
}

ZLVCoordinate ZLVLocation::coordinate() const {
    return ZLVCoordinate::fromGeoPoint(_location->getGeoPoint());
}

std::shared_ptr<ZLVLevel> ZLVLocation::level() const {
    return ZLVLevel::initWithLevel(_location->getLevel());
}

std::shared_ptr<ZLVBuilding> ZLVLocation::building() const {
    return ZLVBuilding::initWithBuilding(_location->getBuilding());
}

std::shared_ptr<ZLVSite> ZLVLocation::site() const {
    return ZLVSite::initWithSite(_location->getSite());
}

bool ZLVLocation::isValid() const {
    return _location->isValid();
}

bool ZLVLocation::isGeoValid() const {
    return _location->isGeoValid();
}

std::shared_ptr<ZLVLocation> ZLVLocation::location() const {
    return initWithLocation(_location);
}

bool ZLVLocation::isEqual(const ZLVLocationAware& other) const {
    const auto* theirs = dynamic_cast<const ZLVLocation*>(&other);
    if (!theirs) {
        return false;
    }
    const __ZLVLocation& mine = *_location;
    const __ZLVLocation& their = *theirs->_location;
    return mine.getLat() == their.getLat() && mine.getLon() == their.getLon() &&
           mine.getLevelIndex() == their.getLevelIndex() && mine.getBuildingId() == their.getBuildingId() &&
           mine.getSiteId() == their.getSiteId();
}

size_t ZLVLocation::hash() const {
    const int32_t mixed = locationTruncatedDegrees(_location->getLat()) ^
                          locationTruncatedDegrees(_location->getLon()) ^ _location->getLevelIndex() ^
                          _location->getBuildingId() ^ _location->getSiteId();
    return static_cast<size_t>(static_cast<int64_t>(mixed));
}

std::string ZLVLocation::description() const {
    return ZLVModelText::format("<lat %.2lf lon %.2lf> on level %d", _location->getLat(), _location->getLon(),
                                _location->getLevelIndex());
}
