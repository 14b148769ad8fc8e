#pragma once

#include <cstdint>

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
