#include "api/model/ZLVMappedBeacon.h"

#include <functional>

#include "api/model/ZLVLocation.h"
#include "api/model/ZLVModelText.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/model/__ZLVMappedBeacon.h"

ZLVMappedBeacon::ZLVMappedBeacon(const std::shared_ptr<__ZLVMappedBeacon>& cpp)
    : ZLVFeature(cpp), _cpp(cpp) {}

std::shared_ptr<ZLVMappedBeacon> ZLVMappedBeacon::initWithCpp(const std::shared_ptr<__ZLVMappedBeacon>& cpp) {
    if (!cpp) {
        return nullptr;
    }
    return std::shared_ptr<ZLVMappedBeacon>(new ZLVMappedBeacon(cpp));
}

int32_t ZLVMappedBeacon::levelIndex() const {
    return _cpp->getLocation().getLevelIndex();
}

int32_t ZLVMappedBeacon::buildingId() const {
    return _cpp->getLocation().getBuildingId();
}

int32_t ZLVMappedBeacon::siteId() const {
    return _cpp->getLocation().getSiteId();
}

uint16_t ZLVMappedBeacon::major() const {
    return static_cast<uint16_t>(_cpp->getMajor());
}

uint16_t ZLVMappedBeacon::minor() const {
    return static_cast<uint16_t>(_cpp->getMinor());
}

std::string ZLVMappedBeacon::uuidString() const {
    return _cpp->getUuid().toString();
}

std::optional<__ZLVUuid> ZLVMappedBeacon::uuid() const {
    const std::string text = uuidString();
    if (!__ZLVUuid::isValidUuidString(text, false)) {
        return std::nullopt;
    }
    return __ZLVUuid::fromString(text);
}

bool ZLVMappedBeacon::isEqual(const ZLVLocationAware& other) const {
    const auto* theirs = dynamic_cast<const ZLVMappedBeacon*>(&other);
    if (!theirs) {
        return false;
    }
    if (levelIndex() != theirs->levelIndex() || buildingId() != theirs->buildingId() ||
        siteId() != theirs->siteId()) {
        return false;
    }
    const ZLVCoordinate mine = location()->coordinate();
    const ZLVCoordinate their = theirs->location()->coordinate();
    if (mine.latitude != their.latitude || mine.longitude != their.longitude) {
        return false;
    }
    return major() == theirs->major() && minor() == theirs->minor() && uuidString() == theirs->uuidString();
}

size_t ZLVMappedBeacon::hash() const {
    const std::hash<int64_t> integer;
    const std::hash<double> real;
    const ZLVCoordinate coordinate = location()->coordinate();
    return integer(levelIndex()) ^ integer(buildingId()) ^ integer(siteId()) ^ real(coordinate.latitude) ^
           real(coordinate.longitude) ^ integer(major()) ^ integer(minor()) ^
           std::hash<std::string>()(uuidString());
}

std::string ZLVMappedBeacon::description() const {
    const std::optional<__ZLVUuid> parsed = uuid();
    const std::string uuidText = parsed ? parsed->toString() : "(null)";
    return ZLVModelText::format("uuid: %s, major: %d, minor %d, site: %d, building: %d, level: %d",
                                uuidText.c_str(), major(), minor(), siteId(), buildingId(), levelIndex());
}
