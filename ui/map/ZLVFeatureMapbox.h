#pragma once

#include "platform/map/ZLVMapAttributeValue.h"
#include "platform/map/ZLVMapFeature.h"

#include <optional>
#include <string>

class ZLVAttributeValue;
class ZLVFeature;

// A library feature as a map shape that carries what the map's layers filter by: the shape of its
// geometry (ZLVGeometryMapbox) with the attributes
//     "bid", "lvl", "sid"   the building, level index and site of its location (numbers), or the
//                           wildcard "*ALL*" where the location has none, so that it shows everywhere;
//     "typeCode"            its type code;
//     then its own attributes, then its extra data (the later wins on a shared key, so an application
//                           may put a feature on another level than its location's);
//     "fid", "customLayerId" its identifier and the custom layer's, written last: they tie the shape to
//                           its feature and its layer, and an application attribute of the same name
//                           must not make the shape impossible to remove or move it to another layer.
// The shape's identifier is the feature's. Keeps no state; safe from any thread.
class ZLVFeatureMapbox {
public:
    static constexpr const char* kIdentifierKey = "fid";
    static constexpr const char* kBuildingKey = "bid";
    static constexpr const char* kLevelKey = "lvl";
    static constexpr const char* kSiteKey = "sid";
    static constexpr const char* kTypeCodeKey = "typeCode";
    static constexpr const char* kCustomLayerIdKey = "customLayerId";
    static constexpr const char* kWildcard = "*ALL*";

    // None when the feature has no geometry or its geometry gives no shape.
    static std::optional<ZLVMapFeature> mapboxFeatureWithCustomLayerId(const ZLVFeature& feature,
                                                                       const std::string& customLayerId);
    // An application's value as a map value: numbers, booleans, texts, lists and maps kept as they are.
    static ZLVMapAttributeValue mapValue(const ZLVAttributeValue& value);

    ZLVFeatureMapbox() = delete;
};
