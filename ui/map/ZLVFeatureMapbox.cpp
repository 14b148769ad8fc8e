/*
 * Builds the bare shape from the feature's geometry first, then stamps attributes onto it in a
 * fixed order, so that a later write replaces an earlier one under the same key. Values from the
 * application pass through one recursive conversion, which calls itself for the members of lists
 * and maps. The numbers written under the building and level keys are what ZLVMapLevelFilter later
 * compares.
 */
#include "ui/map/ZLVFeatureMapbox.h"

#include "api/model/ZLVAttributeValue.h"
#include "api/model/ZLVFeature.h"
#include "api/model/ZLVGeometry.h"
#include "api/model/ZLVLocation.h"
#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVLocation.h"
#include "ui/map/ZLVGeometryMapbox.h"

#include <cstdint>
#include <memory>

namespace {

// The location's own numbers: a location read from content holds them without the level, building
// and site objects, and must still show on its level only.
ZLVMapAttributeValue numberOrWildcard(int32_t number) {
    // An unset number passed on as it is would match no displayed level, and the feature would
    // stay hidden; the wildcard matches the second half of each level or building condition.
    if (number == ZLV::kUnset) {
        return ZLVFeatureMapbox::kWildcard;
    }
    return static_cast<int>(number);
}

} // namespace

ZLVMapAttributeValue ZLVFeatureMapbox::mapValue(const ZLVAttributeValue& value) {
    // A boolean is read through its number, 0 giving false and anything else true, and reaches the
    // map as a boolean.
    if (value.isBoolean()) {
        return value.numberValue() != 0;
    }
    if (value.isInteger()) {
        return static_cast<long long>(value.integerValue());
    }
    if (value.isReal()) {
        return value.numberValue();
    }
    if (value.isText()) {
        return value.textValue();
    }
    if (value.isList()) {
        ZLVMapAttributeValue::List list;
        for (const auto& member : value.listValue()) {
            list.push_back(mapValue(member));
        }
        return list;
    }
    // Whatever passed none of the tests above is read as a map.
    ZLVMapAttributes dictionary;
    for (const auto& [key, member] : value.mapValue()) {
        dictionary.emplace(key, mapValue(member));
    }
    return dictionary;
}

std::optional<ZLVMapFeature>
ZLVFeatureMapbox::mapboxFeatureWithCustomLayerId(const ZLVFeature& feature,
                                                 const std::string& customLayerId) {
    const auto geometry = feature.geometry();
    auto shape = geometry ? ZLVGeometryMapbox::mapboxFeature(*geometry) : std::nullopt;
    if (!shape) {
        return std::nullopt;
    }
    const std::string identifier = feature.identifier();
    const auto location = feature.location();
    // Null when the location is absent or has no engine record; the three keys below then all take
    // the wildcard. The numbers are independent: building 7 with no level gives "bid" 7 and "lvl"
    // "*ALL*".
    const auto record = location ? location->cppLocation() : nullptr;
    shape->setAttribute(kBuildingKey, numberOrWildcard(record ? record->getBuildingId() : ZLV::kUnset));
    shape->setAttribute(kLevelKey, numberOrWildcard(record ? record->getLevelIndex() : ZLV::kUnset));
    shape->setAttribute(kSiteKey, numberOrWildcard(record ? record->getSiteId() : ZLV::kUnset));
    shape->setAttribute(kTypeCodeKey, feature.typeCode());
    // With a location on level 2, an attribute "lvl" of 3 and extra data "lvl" of 4, the shape
    // ends up with 4.
    for (const auto& [key, value] : feature.attributes()) {
        shape->setAttribute(key, mapValue(value));
    }
    for (const auto& [key, value] : feature.extraData()) {
        shape->setAttribute(key, mapValue(value));
    }
    shape->setAttribute(kIdentifierKey, identifier);
    shape->setAttribute(kCustomLayerIdKey, customLayerId);
    shape->setIdentifier(identifier);
    return shape;
}
