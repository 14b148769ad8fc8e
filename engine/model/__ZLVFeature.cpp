#include "engine/model/__ZLVFeature.h"
#include "engine/core/ZLVUnset.h"

#include <atomic>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/content/__ZLVJsonDataError.h"
#include "engine/content/__ZLVJsonHelper.h"
#include "engine/content/__ZLVJsonWriters.h"
#include "engine/core/JsonReader.h"
#include "engine/core/ZLVTextFormatting.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVRecordSerializer.h"
#include "engine/core/__ZLVStringHelper.h"
#include "engine/model/__ZLVSiteBuildingManager.h"

namespace {

// The next record revision; shared by every feature so that two contents never share a number.
std::atomic<uint64_t>& featureRevisionCounter() {
    static std::atomic<uint64_t> latest{0};
    return latest;
}

uint64_t featureNextRevision() {
    return ++featureRevisionCounter();
}

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kFeatureVersionWord = ZLV::versionWord("__ZLVFeature", 3);

} // namespace

__ZLVFeature::__ZLVFeature(const JsonValue& value)
    : _location(value, _geometry), _revision(featureNextRevision()) {
    // The location has refused anything but an object, and has read the geometry (it throws when any
    // "geometry" fails to read, so the one it hands back is the last one).
    for (const JsonEntry* member = value.toNode(); member; member = member->next) {
        if (__ZLVStringHelper::isContentKey(member->key, "properties")) {
            parseProperties(member->value);
        }
    }
    if (!isValid()) {
        ZLV_LOG_WARNING("Parsed Feature is invalid, will discard");
        throw __ZLVJsonDataError("err_json_format");
    }
}

__ZLVFeature::__ZLVFeature(const __ZLVUuid& fid, const std::string& typeCode,
                           const std::shared_ptr<__ZLVGeometry>& geometry, const __ZLVLocation& location,
                           const std::string& eid, const PropertyMap& properties)
    : _fid(fid), _typeCode(typeCode), _geometry(geometry), _location(location), _eid(eid),
      _properties(properties), _revision(featureNextRevision()) {}

void __ZLVFeature::parseProperties(const JsonValue& value) {
    if (value.getTag() != JSON_OBJECT) {
        ZLV_LOG_WARNING("Not a JSON object, cannot parse Feature properties");
        throw __ZLVJsonDataError("err_json_format");
    }
    for (const JsonEntry* member = value.toNode(); member; member = member->next) {
        if (__ZLVStringHelper::isContentKey(member->key, "fid")) {
            __ZLVJsonHelper::parseUuid(member->value, _fid, "fid");
        } else if (__ZLVStringHelper::isContentKey(member->key, "typeCode")) {
            __ZLVJsonHelper::parseString(member->value, _typeCode, "typeCode");
        } else if (__ZLVStringHelper::isContentKey(member->key, "eid")) {
            __ZLVJsonHelper::parseString(member->value, _eid, "eid");
        } else {
            _properties.insert_or_assign(member->key, __ZLVValue(member->value));
        }
    }
}

std::shared_ptr<__ZLVFeature> __ZLVFeature::fromJson(const std::string& text) {
    if (text.empty()) {
        ZLV_LOG_ERROR("Empty string passed, cannot convert geoJson to Feature");
        return nullptr;
    }
    const JsonDocument document(text);
    if (!document.ok()) {
        ZLV_LOG_ERROR("Given GeoJSON is not OK! %s", text.c_str());
        return nullptr;
    }
    try {
        return std::make_shared<__ZLVFeature>(document.root());
    } catch (const __ZLVJsonDataError& error) {
        ZLV_LOG_ERROR("An exception occurred while parsing json data: %s", error.what());
        return nullptr;
    }
}

__ZLVValue __ZLVFeature::getProperty(const std::string& key) const {
    const auto found = _properties.find(key);
    return found == _properties.end() ? __ZLVValue() : found->second;
}

__ZLVFeature::PropertyMap __ZLVFeature::getExtraData() const {
    PropertyMap extraData;
    const auto found = _properties.find("extra");
    if (found == _properties.end() || found->second.getType() != __ZLVValue::Map) {
        return extraData;
    }
    for (const auto& [name, value] : found->second.getMap()) {
        extraData.emplace(name, *value);
    }
    return extraData;
}

void __ZLVFeature::setProperty(const std::string& key, const __ZLVValue& value) {
    _properties.insert_or_assign(key, value);
    _revision = featureNextRevision();
}

uint64_t __ZLVFeature::getLatestRevision() {
    return featureRevisionCounter().load();
}

bool __ZLVFeature::isValid() const {
    return _fid.isValid() && !_typeCode.empty() && _geometry != nullptr && _location.isGeoValid();
}

bool __ZLVFeature::validateProperty(const std::string& key,
                                    const std::function<bool(const __ZLVValue&)>& predicate,
                                    const std::string& message, bool raise) const {
    const __ZLVValue value = getProperty(key);
    if (predicate(value)) {
        return true;
    }
    ZLV_LOG_WARNING("Property %s of %s (value= %s) failed validation: %s", key.c_str(), _typeCode.c_str(),
                    value.toString().c_str(), message.c_str());
    if (raise) {
        throw __ZLVJsonDataError("err_json_format");
    }
    return false;
}

bool __ZLVFeature::validatePropertyUuid(const std::string& key, bool raise) const {
    return validateProperty(
        key, [](const __ZLVValue& value) { return value.getType() == __ZLVValue::Uuid; }, "is not valid UUID",
        raise);
}

bool __ZLVFeature::validatePropertyUuidOptional(const std::string& key, bool raise) const {
    return validateProperty(
        key, [](const __ZLVValue& value) { return !value.isTruthy() || value.getType() == __ZLVValue::Uuid; },
        "is set but is not valid UUID", raise);
}

bool __ZLVFeature::operator==(const __ZLVFeature& other) const {
    if (_fid != other._fid || _typeCode != other._typeCode ||
        !__ZLVGeometry::isEqual(_geometry, other._geometry) || !(_location == other._location) ||
        _eid != other._eid || _properties.size() != other._properties.size()) {
        return false;
    }
    for (const auto& [name, value] : _properties) {
        const auto found = other._properties.find(name);
        if (found == other._properties.end() || found->second != value) {
            return false;
        }
    }
    return true;
}

bool __ZLVFeature::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    if (operation == __ZLVSerializationOperation::Deserialize) {
        // Reading may replace any part, even when it fails half-way.
        _revision = featureNextRevision();
    }
    __ZLVRecordSerializer record(operation, stream, kFeatureVersionWord);
    return record.begin() && record.field("_fid", _fid) && record.field("_typeCode", _typeCode) &&
           record.field("_geometry", _geometry) && record.field("_location", _location) &&
           record.field("_eid", _eid) && record.field("_properties", _properties) && record.end();
}

void __ZLVFeature::populateLocation(__ZLVSiteBuildingManager& manager) {
    manager.populateLocation(_location);
}

std::string __ZLVFeature::toString() const {
    std::ostringstream stream;
    stream << "{__ZLVFeature: ";
    ZLV::printField(stream, _fid, "_fid", true);
    ZLV::printField(stream, _typeCode, "_typeCode", true);
    ZLV::printField(stream, _geometry, "_geometry", true);
    ZLV::printField(stream, _location, "_location", true);
    ZLV::printField(stream, _properties, "_properties", true);
    ZLV::printField(stream, _eid, "_eid", false);
    stream << "}";
    return stream.str();
}

nlohmann::json __ZLVFeature::toJson() const {
    nlohmann::json properties = nlohmann::json::object();
    properties["fid"] = _fid.toString();
    properties["typeCode"] = _typeCode;
    properties["eid"] = _eid;
    if (_location.getSiteId() != ZLV::kUnset) {
        properties["sid"] = _location.getSiteId();
    }
    if (_location.getBuildingId() != ZLV::kUnset) {
        properties["bid"] = _location.getBuildingId();
    }
    if (_location.getLevelIndex() != ZLV::kUnset) {
        properties["lvl"] = _location.getLevelIndex();
    }
    for (const auto& [name, value] : _properties) {
        properties[name] = value;
    }
    return nlohmann::json{{"type", "Feature"},
                          {"geometry", _geometry ? _geometry->toJson() : nlohmann::json(nullptr)},
                          {"properties", std::move(properties)}};
}

void __ZLVFeature::populateLocation(const std::shared_ptr<__ZLVSiteBuildingManager>& manager) {
    if (manager) {
        manager->populateLocation(_location);
    }
}
