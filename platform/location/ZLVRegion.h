#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <variant>

#include "platform/location/ZLVBeaconRegion.h"
#include "platform/location/ZLVCircularRegion.h"

// A region of the platform's region monitoring: a circular region or a beacon region. The platform
// tells regions apart by kind and identifier only: two regions of one kind with one identifier are the
// same region (registering the second replaces the first), whatever their centres or UUIDs; the hash
// follows that equality. A small value.
class ZLVRegion {
public:
    enum class Kind { circular, beacon };

    ZLVRegion(ZLVCircularRegion region) : _region(std::move(region)) {}
    ZLVRegion(ZLVBeaconRegion region) : _region(std::move(region)) {}

    Kind kind() const { return _region.index() == 0 ? Kind::circular : Kind::beacon; }
    const std::string& identifier() const {
        return kind() == Kind::circular ? std::get<0>(_region).identifier : std::get<1>(_region).identifier;
    }
    // The region as its kind; null when it is of the other kind.
    const ZLVCircularRegion* circular() const { return std::get_if<ZLVCircularRegion>(&_region); }
    const ZLVBeaconRegion* beacon() const { return std::get_if<ZLVBeaconRegion>(&_region); }

    // "circular region <identifier>" or "beacon region <identifier> (<uuid>)".
    std::string description() const {
        if (const auto* region = beacon()) {
            return "beacon region " + region->identifier + " (" + region->proximityUUID.toString() + ")";
        }
        return "circular region " + identifier();
    }

    bool operator==(const ZLVRegion& other) const {
        return kind() == other.kind() && identifier() == other.identifier();
    }

private:
    std::variant<ZLVCircularRegion, ZLVBeaconRegion> _region;
};

template <> struct std::hash<ZLVRegion> {
    size_t operator()(const ZLVRegion& region) const noexcept {
        return std::hash<std::string>()(region.identifier()) * 2 +
               (region.kind() == ZLVRegion::Kind::beacon ? 1 : 0);
    }
};
