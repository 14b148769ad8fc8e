#pragma once

#include <cstdint>
#include <iosfwd>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/content/__ZLVBuildingVersions.h"
#include "engine/content/__ZLVDataType.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVSerializationOperation.h"

// The versions of the content stored for one site (per building, the versions of the site types) or
// for the client as a whole (the "global" record, site unset: the version of each global type), with
// the content base address announced beside them. A plain value: the data manager and its updater
// work on copies.
class __ZLVDataTypeVersions {
public:
    using BuildingVersionsMap = std::unordered_map<int32_t, __ZLVBuildingVersions>;
    using GlobalVersions = std::unordered_map<__ZLVDataType, int32_t>;

    // Site unset, no content base address, no versions.
    __ZLVDataTypeVersions() = default;

    int32_t getSiteId() const { return _siteId; }
    void setSiteId(int32_t siteId) { _siteId = siteId; }
    std::string getCdnUrl() const { return _cdnUrl; }
    void setCdnUrl(const std::string& cdnUrl) { _cdnUrl = cdnUrl; }
    // A copy of the versions of every building, by building identifier.
    BuildingVersionsMap getBuildingVersions() const { return _buildingVersions; }
    // Inserts or replaces the versions of one building.
    void setBuildingVersions(int32_t buildingId, const __ZLVBuildingVersions& versions);
    // The global version of `type`; unset when there is none.
    int32_t getGlobalVersion(__ZLVDataType type) const;
    // Inserts or replaces; an unset version is stored as it is.
    void setGlobalVersion(__ZLVDataType type, int32_t version);

    bool operator==(const __ZLVDataTypeVersions& other) const = default;

    // {__ZLVDataTypeVersions: siteId=3, buildingVersions={12: <building text>}, globalVersions={Codec: 4},
    //  cdnUrl=https://...}
    std::string toString() const;
    // Version word ("__ZLVDataTypeVersions", 5), then _siteId, _buildingVersions (building identifier,
    // then that building's record), _globalVersions (type code, then version) and _cdnUrl. Reading adds
    // to the maps held.
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream);

private:
    int32_t _siteId = ZLV::kUnset; // unset: the record of the global versions
    std::string _cdnUrl;
    BuildingVersionsMap _buildingVersions;
    GlobalVersions _globalVersions;
};

namespace ZLV {

// Whether `versions` holds a version of `type`: for a global type (Geofence included), its global
// version; for a site type, every building has one (false when there is no building).
bool hasVersion(const __ZLVDataTypeVersions& versions, __ZLVDataType type);
// Whether the site content of `types` is usable: every site type among them (Versions skipped) has a
// version. Other types never make it false.
bool isReady(const __ZLVDataTypeVersions& versions, const std::set<__ZLVDataType>& types);
// Whether `incoming` (just retrieved) holds a newer version of `type` than `current` (stored). A global
// record (site unset) is judged by its global version: unset never needs an update; a stored version
// that is unset or lower does. A site record is judged per building: a building with a version of the
// type that `current` lacks, or holds lower, needs an update.
bool needsUpdate(const __ZLVDataTypeVersions& current, const __ZLVDataTypeVersions& incoming,
                 __ZLVDataType type);
// The types of both sets, in ascending order, for which needsUpdate holds.
std::set<__ZLVDataType> typesToUpdate(const __ZLVDataTypeVersions& current,
                                      const __ZLVDataTypeVersions& incoming);
// After `type` has been stored: takes the site and content base address of `source`, and its versions
// of `type` into `target`: the global version for a global type, each building's version (buildings
// `target` lacks are added) for a site type. Geofence, in both sets, is merged the way `source` holds
// it: per building from a site record, globally from the global record, so that a site's geofences
// are not found newer again at every cycle.
void mergeVersion(__ZLVDataTypeVersions& target, const __ZLVDataTypeVersions& source, __ZLVDataType type);

} // namespace ZLV
