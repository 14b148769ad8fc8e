#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/content/__ZLVDataTypeVersions.h"
#include "engine/content/json/__ZLVJsonBaseConverter.h"

// Reads a versions document into one version record per site: the global versions and content base
// address ("cdnUrl") under ZLV::kUnset, and per site its content base address and the versions of each
// of its buildings. A record is created, empty, the first time its site is touched. For the Geofence
// version the last of "outdoorGeofence", "geofence" and "globalGeofence" in the document counts.
class __ZLVJsonToVersionConverter : public __ZLVJsonBaseConverter {
public:
    using VersionMap = std::unordered_map<int32_t, __ZLVDataTypeVersions>;

    __ZLVJsonToVersionConverter() : __ZLVJsonBaseConverter("Versions") {}

    bool parseGlobalData(const JsonValue& value) override;
    bool parseSiteData(const JsonValue& site, int32_t siteId) override;
    bool parseBuildingData(const JsonValue& data, int32_t siteId, int32_t buildingId) override;
    // The "cdnUrl" of an object (and, for ZLV::kUnset, the global versions); throws when `value` is not
    // an object or its "cdnUrl" is not a string.
    bool parseDataWithSiteId(const JsonValue& value, int32_t siteId);
    bool parseGlobalVersions(const JsonValue& value);
    VersionMap getSiteVersions() const { return _versions; }

private:
    VersionMap _versions;
};
