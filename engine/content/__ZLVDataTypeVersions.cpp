/*
 * Keeps content versions and compares two records to find which content types must be brought up
 * to date. A record has global versions by type and, for each building, versions by type;
 * ZLV::kUnset means there is no version. needsUpdate judges one type, typesToUpdate asks it about
 * the types of both sets, and mergeVersion copies a single type's versions from one record into
 * another. hasVersion and isReady tell whether a record already covers given types.
 */
#include "engine/content/__ZLVDataTypeVersions.h"

#include <sstream>

#include "engine/core/ZLVTextFormatting.h"
#include "engine/core/__ZLVRecordSerializer.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kDataTypeVersionsVersionWord = ZLV::versionWord("__ZLVDataTypeVersions", 5);

bool dataTypeVersionsIsGlobal(__ZLVDataType type) {
    return ZLV::globalDataTypes().count(type) != 0;
}

bool dataTypeVersionsIsSite(__ZLVDataType type) {
    return ZLV::siteDataTypes().count(type) != 0;
}

} // namespace

void __ZLVDataTypeVersions::setBuildingVersions(int32_t buildingId, const __ZLVBuildingVersions& versions) {
    _buildingVersions.insert_or_assign(buildingId, versions);
}

int32_t __ZLVDataTypeVersions::getGlobalVersion(__ZLVDataType type) const {
    const auto found = _globalVersions.find(type);
    return found == _globalVersions.end() ? ZLV::kUnset : found->second;
}

void __ZLVDataTypeVersions::setGlobalVersion(__ZLVDataType type, int32_t version) {
    _globalVersions.insert_or_assign(type, version);
}

std::string __ZLVDataTypeVersions::toString() const {
    std::ostringstream stream;
    stream << "{__ZLVDataTypeVersions: ";
    ZLV::printField(stream, _siteId, "_siteId", true);
    stream << "buildingVersions={";
    bool first = true;
    for (const auto& [buildingId, versions] : _buildingVersions) {
        stream << (first ? "" : ", ") << buildingId << ": " << versions.toString();
        first = false;
    }
    stream << "}, globalVersions={";
    // Reset so that the second list also starts without a separator.
    first = true;
    for (const auto& [type, version] : _globalVersions) {
        stream << (first ? "" : ", ") << __ZLVDataTypeToString(type) << ": " << version;
        first = false;
    }
    stream << "}, ";
    ZLV::printField(stream, _cdnUrl, "_cdnUrl", false);
    stream << "}";
    return stream.str();
}

bool __ZLVDataTypeVersions::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kDataTypeVersionsVersionWord);
    // One chain serves both operations, so the order of the fields is part of the stored form. The
    // first failing step ends it, and end() runs only after the fields before it succeeded.
    return record.begin() && record.field("_siteId", _siteId) &&
           record.field("_buildingVersions", _buildingVersions) &&
           record.field("_globalVersions", _globalVersions) && record.field("_cdnUrl", _cdnUrl) &&
           record.end();
}

namespace ZLV {

bool hasVersion(const __ZLVDataTypeVersions& versions, __ZLVDataType type) {
    if (dataTypeVersionsIsGlobal(type)) {
        return versions.getGlobalVersion(type) != kUnset;
    }
    const auto buildings = versions.getBuildingVersions();
    if (buildings.empty()) {
        return false;
    }
    // One building without the version is enough to fail: with Poi at 4 in building 1 and unset in
    // building 2, the answer is false.
    for (const auto& [buildingId, building] : buildings) {
        if (building.getVersion(type) == kUnset) {
            return false;
        }
    }
    return true;
}

bool isReady(const __ZLVDataTypeVersions& versions, const std::set<__ZLVDataType>& types) {
    for (const __ZLVDataType type : types) {
        // Types outside the site set are passed over, so {Beacons} gives true even for an empty
        // record.
        if (type != __ZLVDataType::Versions && dataTypeVersionsIsSite(type) && !hasVersion(versions, type)) {
            return false;
        }
    }
    return true;
}

bool needsUpdate(const __ZLVDataTypeVersions& current, const __ZLVDataTypeVersions& incoming,
                 __ZLVDataType type) {
    if (incoming.getSiteId() == kUnset) {
        const int32_t version = incoming.getGlobalVersion(type);
        if (version == kUnset) {
            return false;
        }
        const int32_t stored = current.getGlobalVersion(type);
        // Equal versions need no update: stored 5 against incoming 5 gives false, against incoming
        // 6 true.
        return stored == kUnset || stored < version;
    }
    const auto stored = current.getBuildingVersions();
    // Only the incoming record's buildings count. One that is not stored yet or is behind is
    // enough; stored buildings absent from the incoming record are ignored.
    for (const auto& [buildingId, building] : incoming.getBuildingVersions()) {
        const int32_t version = building.getVersion(type);
        if (version == kUnset) {
            continue;
        }
        const auto found = stored.find(buildingId);
        if (found == stored.end() || found->second.getVersion(type) < version) {
            return true;
        }
    }
    return false;
}

std::set<__ZLVDataType> typesToUpdate(const __ZLVDataTypeVersions& current,
                                      const __ZLVDataTypeVersions& incoming) {
    // Copied because the returned set is shared and const. Geofence, a member of both sets, is
    // kept once.
    std::set<__ZLVDataType> candidates = globalDataTypes();
    candidates.insert(siteDataTypes().begin(), siteDataTypes().end());
    std::set<__ZLVDataType> types;
    for (const __ZLVDataType type : candidates) {
        if (needsUpdate(current, incoming, type)) {
            types.insert(type);
        }
    }
    return types;
}

void mergeVersion(__ZLVDataTypeVersions& target, const __ZLVDataTypeVersions& source, __ZLVDataType type) {
    target.setSiteId(source.getSiteId());
    target.setCdnUrl(source.getCdnUrl());
    // A site record carries its geofence versions per building, like the other site types.
    const bool perBuilding =
        type == __ZLVDataType::Geofence ? source.getSiteId() != kUnset : !dataTypeVersionsIsGlobal(type);
    if (!perBuilding) {
        // An unset source version is copied too and replaces the target's, whereas the building
        // loop below skips unset versions and leaves the target's in place.
        target.setGlobalVersion(type, source.getGlobalVersion(type));
        return;
    }
    // This is a copy, so a changed entry reaches the target only through setBuildingVersions.
    // Other types stay as they were: a target building with Poi 3 and Graph 2, merged for Poi with
    // a source at 5, ends with Poi 5 and Graph 2.
    auto buildings = target.getBuildingVersions();
    for (const auto& [buildingId, building] : source.getBuildingVersions()) {
        const int32_t version = building.getVersion(type);
        if (version == kUnset) {
            continue;
        }
        auto found = buildings.find(buildingId);
        if (found == buildings.end()) {
            __ZLVBuildingVersions added;
            added.setSiteId(source.getSiteId());
            added.setBuildingId(buildingId);
            added.setVersion(type, version);
            target.setBuildingVersions(buildingId, added);
        } else {
            found->second.setVersion(type, version);
            target.setBuildingVersions(buildingId, found->second);
        }
    }
}

} // namespace ZLV
