#pragma once

#include <cstdint>

// The stored type codes of records held through pointers: a pointer's serialized form carries the code
// of the object's class, and the reader makes an empty object of that class from it (see
// ZLVSerializedTypeRegistry.h). Codes are stored, so they never change; codes missing here are unused.
enum class __ZLVSerializedType : int32_t {
    None = 0,
    Poi = 2,
    MappedBeacon = 4,
    NetworkPackage = 5,
    ApiRequest = 6,
    GraphNeighbor = 11,
    GraphNode = 12,
    SiteGraph = 14,
    AnalyticsData = 17,
    AnalyticsSearchData = 18,
    TranslationData = 19,
    Geofence = 20,
    GeofenceEvent = 22,
    BeaconCodecInterface = 33,
    BeaconCodec = 34,
    JsonBeaconCodec = 35,
    BeaconCodecEncryption = 36,
    BeaconCodecScramble = 37,
    BeaconCodecField = 38,
    BeaconCodecMappedField = 39,
    BeaconCodecOperation = 40,
    Value = 41,
    ConfigurationSection = 42,
    Configuration = 43,
    PoiGroup = 44,
    PoiContainer = 45,
    Location = 46,
    Site = 47,
    Building = 48,
    Level = 49,
    CalculatedLocation = 53,
    AnalyticsPathFindingData = 54,
    // 55: a record of four fields (text, __ZLVUuid, text, ordered map from text to text); its class
    // adds its enumerator here when it is written.
    FeatureType = 56,
    Geometry = 57,
    GeoPoint = 58,
    GeoPolygon = 59,
    GeoMultiPolygon = 60,
    GeoCircle = 61,
    Feature = 62, // also the code of __ZLVObstacle
    PathNode = 63,
    Path = 64,
    ARPath = 65,
    ARPathNode = 66,
    PathDirection = 67,
    GeoLineString = 68,
    GeoMultiLineString = 69,
    GeoMultiPoint = 70,
    GeometryCollection = 71,
};
