#pragma once

#include <cstdint>
#include <set>
#include <string>

// The kinds of content that the data manager brings up to date and the data storage keeps. The
// numbers are those of the backend's version records and are stored, so they never change.
enum class __ZLVDataType : int32_t {
    Poi = 0,
    Beacons = 1,
    Obstacles = 2,
    Configuration = 3,
    Zone = 4,
    Graph = 6,
    Versions = 7,
    Geofence = 8,
    Codec = 9,
    Sites = 10,
    FeatureType = 12,
};

// The name of a type as log lines and version texts show it ("Poi", "Beacons", ...); "Unknown" for a
// number that names no type (5, 11, negative numbers, anything above 12).
std::string __ZLVDataTypeToString(__ZLVDataType type);

namespace ZLV {

// Content of the client as a whole, versioned in a record's global versions: Beacons, Configuration,
// Geofence, Codec, Sites, FeatureType.
const std::set<__ZLVDataType>& globalDataTypes();
// Content versioned per building of a site: Poi, Obstacles, Graph, Geofence. Geofence is in both sets;
// where one test must choose, the global set is asked first.
const std::set<__ZLVDataType>& siteDataTypes();

} // namespace ZLV
