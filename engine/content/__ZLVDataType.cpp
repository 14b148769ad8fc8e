/*
 * Maps content types to fixed display names and supplies the two type sets that version checks use
 * to choose between global and per-building versions.
 */
#include "engine/content/__ZLVDataType.h"

std::string __ZLVDataTypeToString(__ZLVDataType type) {
    switch (type) {
    case __ZLVDataType::Poi:
        return "Poi";
    case __ZLVDataType::Beacons:
        return "Beacons";
    case __ZLVDataType::Obstacles:
        return "Obstacles";
    case __ZLVDataType::Configuration:
        return "Configuration";
    case __ZLVDataType::Zone:
        return "Zone";
    case __ZLVDataType::Graph:
        return "Graph";
    case __ZLVDataType::Versions:
        return "Versions";
    case __ZLVDataType::Geofence:
        return "Geofence";
    case __ZLVDataType::Codec:
        return "Codec";
    case __ZLVDataType::Sites:
        return "Sites";
    case __ZLVDataType::FeatureType:
        return "FeatureType";
    }
    // Reached only by a value outside the enumerators, such as 5 cast from a number; with no
    // default label, a compiler can warn when a new enumerator lacks a case.
    return "Unknown";
}

namespace ZLV {

// Built on the first call and kept until the program exits, so callers may hold the reference.
const std::set<__ZLVDataType>& globalDataTypes() {
    static const std::set<__ZLVDataType> types = {__ZLVDataType::Beacons,  __ZLVDataType::Configuration,
                                                  __ZLVDataType::Geofence, __ZLVDataType::Codec,
                                                  __ZLVDataType::Sites,    __ZLVDataType::FeatureType};
    return types;
}

const std::set<__ZLVDataType>& siteDataTypes() {
    static const std::set<__ZLVDataType> types = {__ZLVDataType::Poi, __ZLVDataType::Obstacles,
                                                  __ZLVDataType::Graph, __ZLVDataType::Geofence};
    return types;
}

} // namespace ZLV
