#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <unordered_map>

#include "engine/content/__ZLVDataType.h"
#include "engine/core/JsonValue.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVSerializationOperation.h"

// The version of each kind of building-level content (points of interest, graph, geofences,
// obstacles) that the backend publishes for one building of one site. A plain value, copied freely.
class __ZLVBuildingVersions {
public:
    using TypeVersions = std::unordered_map<__ZLVDataType, int32_t>;

    // Both identifiers unset, no versions.
    __ZLVBuildingVersions() = default;
    // A building's object of the versions document: "poi", "graph", "obstacle" and the five geofence
    // keys ("geofence", "indoorGeofence", "outdoorGeofence", "globalGeofence", "levelGeofence", which
    // share the Geofence version: the last one in the object wins). Numbers are truncated toward zero;
    // a value that is not a number logs "%s version is not a number", one beyond 32 bits "%s version is
    // out of range", and either sets nothing; other keys are ignored. Throws __ZLVJsonDataError
    // ("err_json_format") when the value is not an object.
    __ZLVBuildingVersions(const JsonValue& value, int32_t siteId, int32_t buildingId);

    int32_t getSiteId() const { return _siteId; }
    int32_t getBuildingId() const { return _buildingId; }
    void setSiteId(int32_t siteId) { _siteId = siteId; }
    void setBuildingId(int32_t buildingId) { _buildingId = buildingId; }
    // The version of `type`; unset when there is none.
    int32_t getVersion(__ZLVDataType type) const;
    void setVersion(__ZLVDataType type, int32_t version);
    TypeVersions getTypeVersions() const { return _typeVersions; }

    bool operator==(const __ZLVBuildingVersions& other) const = default;

    // {__ZLVBuildingVersions: siteId=1, buildingId=2, typeVersions={Poi: 3, Graph: 5}}
    std::string toString() const;
    // Version word ("__ZLVBuildingVersions", 7), then _siteId, _buildingId and _typeVersions (a map of
    // type code to version). Reading adds to the versions held.
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream);

private:
    int32_t _siteId = ZLV::kUnset;
    int32_t _buildingId = ZLV::kUnset;
    TypeVersions _typeVersions;
};
