/*
 * Turns the version object of one building into a map from content type to version, and prints,
 * looks up and stores that map. Reading is tolerant entry by entry: a bad or foreign entry is
 * skipped and the others still count, while a value that is no object fails the whole
 * construction.
 */
#include "engine/content/__ZLVBuildingVersions.h"

#include <sstream>
#include <unordered_map>

#include "engine/content/__ZLVJsonDataError.h"
#include "engine/content/__ZLVJsonHelper.h"
#include "engine/core/ZLVTextFormatting.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVRecordSerializer.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kBuildingVersionsVersionWord = ZLV::versionWord("__ZLVBuildingVersions", 7);

// The keys of a building's version object and the content type each one versions.
const std::unordered_map<std::string, __ZLVDataType>& buildingVersionsKeys() {
    // Built on the first call and shared by the later ones; the language makes that first
    // construction thread-safe.
    static const std::unordered_map<std::string, __ZLVDataType> keys = {
        {"poi", __ZLVDataType::Poi},
        {"graph", __ZLVDataType::Graph},
        {"geofence", __ZLVDataType::Geofence},
        {"indoorGeofence", __ZLVDataType::Geofence},
        {"outdoorGeofence", __ZLVDataType::Geofence},
        {"globalGeofence", __ZLVDataType::Geofence},
        {"levelGeofence", __ZLVDataType::Geofence},
        {"obstacle", __ZLVDataType::Obstacles},
    };
    return keys;
}

} // namespace

__ZLVBuildingVersions::__ZLVBuildingVersions(const JsonValue& value, int32_t siteId, int32_t buildingId)
    : _siteId(siteId), _buildingId(buildingId) {
    if (value.getTag() != JSON_OBJECT) {
        ZLV_LOG_WARNING("Version JSON is not a object, cannot parse");
        throw __ZLVJsonDataError("err_json_format");
    }
    const auto& keys = buildingVersionsKeys();
    for (const JsonEntry* member = value.toNode(); member; member = member->next) {
        const auto key = keys.find(member->key);
        if (key == keys.end()) {
            continue;
        }
        // Checked before parseInt so that a wrong kind of value gets its own warning, apart from
        // that of a number out of range.
        if (member->value.getTag() != JSON_NUMBER) {
            ZLV_LOG_WARNING("%s version is not a number", __ZLVDataTypeToString(key->second).c_str());
            continue;
        }
        // Parsed into a local, so a failed parse leaves the version held for this type as it was.
        int32_t version = ZLV::kUnset;
        try {
            __ZLVJsonHelper::parseInt(member->value, version, member->key);
        } catch (const __ZLVJsonDataError&) {
            ZLV_LOG_WARNING("%s version is out of range", __ZLVDataTypeToString(key->second).c_str());
            continue;
        }
        // Assigns over an earlier entry, which makes the last geofence key win: "geofence": 3
        // followed by "levelGeofence": 5 leaves Geofence at 5.
        _typeVersions.insert_or_assign(key->second, version);
    }
}

int32_t __ZLVBuildingVersions::getVersion(__ZLVDataType type) const {
    const auto found = _typeVersions.find(type);
    return found == _typeVersions.end() ? ZLV::kUnset : found->second;
}

void __ZLVBuildingVersions::setVersion(__ZLVDataType type, int32_t version) {
    _typeVersions.insert_or_assign(type, version);
}

std::string __ZLVBuildingVersions::toString() const {
    std::ostringstream stream;
    stream << "{__ZLVBuildingVersions: ";
    ZLV::printField(stream, _siteId, "_siteId", true);
    ZLV::printField(stream, _buildingId, "_buildingId", true);
    stream << "typeVersions={";
    bool first = true;
    // The map is unordered, so the order of the types in the text is not fixed; don't compare two
    // values by their texts.
    for (const auto& [type, version] : _typeVersions) {
        stream << (first ? "" : ", ") << __ZLVDataTypeToString(type) << ": " << version;
        first = false;
    }
    stream << "}}";
    return stream.str();
}

bool __ZLVBuildingVersions::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kBuildingVersionsVersionWord);
    // The same chain serves both directions, so the order of the fields is the stored layout. The
    // first step that fails ends it, and the result is then false.
    return record.begin() && record.field("_siteId", _siteId) && record.field("_buildingId", _buildingId) &&
           record.field("_typeVersions", _typeVersions) && record.end();
}
