/*
 * Reads GeoJSON features, answers queries on their properties, and writes them back as JSON, text
 * or a stored record. Reading goes from the text through the location, which also delivers the
 * geometry, to the "properties" object, and ends with a validity check that throws. Construction
 * from content, setting a property and deserialising each draw a new number from one process-wide
 * counter, by which derived records can tell that content changed. Properties sit in a short list
 * that turns into a hash map when it outgrows its limit; lookup, visiting and storing work on
 * either form.
 */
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
    // A function-local static is initialised on first use and in a thread-safe way, so a feature
    // built during static initialisation elsewhere finds the counter ready.
    static std::atomic<uint64_t> latest{0};
    return latest;
}

uint64_t featureNextRevision() {
    // The increment is atomic and yields its own result, so two threads cannot receive the same
    // number. The first one handed out is 1, which leaves 0 to the empty record.
    return ++featureRevisionCounter();
}

// Up to this many properties a feature keeps a list searched from the start; past it (a rare feature
// with many names) a hash map, so reading one stays linear in its size.
constexpr size_t kFeaturePropertyListLimit = 16;

// "fid", "typeCode" and "eid": the members of "properties" a feature reads into fields of its own.
bool featureIsOwnMember(const char* key) {
    return __ZLVStringHelper::isContentKey(key, "fid") || __ZLVStringHelper::isContentKey(key, "typeCode") ||
           __ZLVStringHelper::isContentKey(key, "eid");
}

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kFeatureVersionWord = ZLV::versionWord("__ZLVFeature", 3);

} // namespace

// `_geometry` is declared before `_location` in the class, and this order matters: the location's
// constructor writes into `_geometry`, which must already exist. Were the two declarations
// swapped, the later default initialisation of `_geometry` would wipe what was read.
__ZLVFeature::__ZLVFeature(const JsonValue& value)
    : _location(value, _geometry), _revision(featureNextRevision()) {
    // The location has refused anything but an object, and has read the geometry (it throws when any
    // "geometry" fails to read, so the one it hands back is the last one).
    for (const JsonEntry* member = value.toNode(); member; member = member->next) {
        // The loop does not stop at the first match. A second "properties" object is read into the
        // same feature, and its value wins where a free property has the same name.
        if (__ZLVStringHelper::isContentKey(member->key, "properties")) {
            parseProperties(member->value);
        }
    }
    if (!isValid()) {
        ZLV_LOG_WARNING("Parsed Feature is invalid, will discard");
        throw __ZLVJsonDataError("err_json_format");
    }
}

// Properties given as a map are held in map form whatever their number, even two or three.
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
    // The list made at its size: the members less the three read apart.
    size_t count = 0;
    // Repeated names are counted each time, so the count may exceed what is finally held; it
    // merely sizes the list. For "fid", "typeCode", "bid" and "lvl" it is 2.
    for (const JsonEntry* member = value.toNode(); member; member = member->next) {
        count += featureIsOwnMember(member->key) ? 0 : 1;
    }
    _properties.reserve(count);
    for (const JsonEntry* member = value.toNode(); member; member = member->next) {
        if (__ZLVStringHelper::isContentKey(member->key, "fid")) {
            __ZLVJsonHelper::parseUuid(member->value, _fid, "fid");
        } else if (__ZLVStringHelper::isContentKey(member->key, "typeCode")) {
            __ZLVJsonHelper::parseString(member->value, _typeCode, "typeCode");
        } else if (__ZLVStringHelper::isContentKey(member->key, "eid")) {
            __ZLVJsonHelper::parseString(member->value, _eid, "eid");
        } else {
            // "sid", "bid" and "lvl" come through here as well and stay ordinary properties, which
            // toJson relies on when it writes them back.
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
    // Just the content error is turned into a null result; other exceptions, such as a failed
    // allocation, pass on to the caller.
    try {
        return std::make_shared<__ZLVFeature>(document.root());
    } catch (const __ZLVJsonDataError& error) {
        ZLV_LOG_ERROR("An exception occurred while parsing json data: %s", error.what());
        return nullptr;
    }
}

__ZLVValue __ZLVFeature::getProperty(const std::string& key) const {
    const __ZLVValue* found = _properties.find(key);
    return found == nullptr ? __ZLVValue() : *found;
}

__ZLVFeature::PropertyMap __ZLVFeature::getExtraData() const {
    PropertyMap extraData;
    const __ZLVValue* found = _properties.find("extra");
    if (found == nullptr || found->getType() != __ZLVValue::Map) {
        return extraData;
    }
    for (const auto& [name, value] : found->getMap()) {
        // The map value holds its members through pointers, so each is dereferenced and copied
        // into the result.
        extraData.emplace(name, *value);
    }
    return extraData;
}

void __ZLVFeature::setProperty(const std::string& key, const __ZLVValue& value) {
    _properties.insert_or_assign(key, value);
    // A new number is drawn even when the value set equals the old one; a derived record is then
    // rebuilt without need, but cannot go stale.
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
    // A missing property reaches the predicate as the null value, so each predicate decides for
    // itself whether absence is acceptable.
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
    // The revision is left out: two features read separately from the same text are equal though
    // their numbers differ.
    if (_fid != other._fid || _typeCode != other._typeCode ||
        !__ZLVGeometry::isEqual(_geometry, other._geometry) || !(_location == other._location) ||
        _eid != other._eid || _properties.size() != other._properties.size()) {
        return false;
    }
    bool equal = true;
    // With equal sizes and names unique within each side, finding every name of this one in the
    // other with an equal value proves the sets equal, even if one side is a list and the other a
    // map. The visit cannot be broken off, so after a mismatch `equal` merely skips the remaining
    // lookups and stays false.
    _properties.forEach([&](const std::string& name, const __ZLVValue& value) {
        const __ZLVValue* found = equal ? other._properties.find(name) : nullptr;
        equal = found != nullptr && *found == value;
    });
    return equal;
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
    // The revision is not renewed, since filling the cached objects leaves the content that
    // derived records were made from as it was.
    manager.populateLocation(_location);
}

std::string __ZLVFeature::toString() const {
    std::ostringstream stream;
    stream << "{__ZLVFeature: ";
    ZLV::printField(stream, _fid, "_fid", true);
    ZLV::printField(stream, _typeCode, "_typeCode", true);
    ZLV::printField(stream, _geometry, "_geometry", true);
    ZLV::printField(stream, _location, "_location", true);
    // Printed through toMap, so the order does not reveal whether a list or a map is behind it.
    ZLV::printField(stream, _properties.toMap(), "_properties", true);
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
    // Written last so that a property replaces the member of the same name: if the location's
    // level index is 1 and a property "lvl" holds 2, the output has 2.
    _properties.forEach([&](const std::string& name, const __ZLVValue& value) { properties[name] = value; });
    // The library makes an object of this list because each element is a pair that starts with a
    // string. The explicit json(nullptr) gives both branches of the conditional the same type.
    return nlohmann::json{{"type", "Feature"},
                          {"geometry", _geometry ? _geometry->toJson() : nlohmann::json(nullptr)},
                          {"properties", std::move(properties)}};
}

void __ZLVFeature::populateLocation(const std::shared_ptr<__ZLVSiteBuildingManager>& manager) {
    if (manager) {
        manager->populateLocation(_location);
    }
}

// ---- Properties ----

__ZLVFeature::Properties::Properties(const Properties& other)
    : _list(other._list), _map(other._map ? std::make_unique<PropertyMap>(*other._map) : nullptr) {}

// The copy is completed in a temporary and then moved in, so a copy that throws leaves the target
// unchanged.
__ZLVFeature::Properties& __ZLVFeature::Properties::operator=(const Properties& other) {
    if (this != &other) {
        *this = Properties(other);
    }
    return *this;
}

__ZLVFeature::PropertyMap __ZLVFeature::Properties::toMap() const {
    if (_map) {
        return *_map;
    }
    // Replayed into an empty map in arrival order (no reserve, which would change the bucket count):
    // the map that inserting them one by one built.
    PropertyMap map;
    for (const auto& [name, value] : _list) {
        map.insert_or_assign(name, value);
    }
    return map;
}

// The pointer refers into the list or map itself. Use it before the next insertion, which may
// reallocate the list or move its entries into a map.
const __ZLVValue* __ZLVFeature::Properties::find(const std::string& key) const {
    if (_map) {
        const auto found = _map->find(key);
        return found == _map->end() ? nullptr : &found->second;
    }
    for (const auto& [name, value] : _list) {
        if (name == key) {
            return &value;
        }
    }
    return nullptr;
}

void __ZLVFeature::Properties::insert_or_assign(std::string key, __ZLVValue value) {
    if (!_map) {
        for (auto& [name, held] : _list) {
            if (name == key) {
                held = std::move(value);
                return;
            }
        }
        // Reached for a new name alone, as a repeated one has been replaced above. With the limit
        // of 16, the sixteenth distinct name still joins the list, and the seventeenth finds the
        // size at 16 and causes the change to a map.
        if (_list.size() < kFeaturePropertyListLimit) {
            _list.emplace_back(std::move(key), std::move(value));
            return;
        }
        // The map the list stands for, then the new name into it, as if it had been a map all along.
        auto map = std::make_unique<PropertyMap>();
        for (auto& [name, held] : _list) {
            map->insert_or_assign(std::move(name), std::move(held));
        }
        _list.clear();
        _list.shrink_to_fit();
        _map = std::move(map);
    }
    // Serves both a map that existed before and one just made from the list; insertion does not
    // lead back from map to list.
    _map->insert_or_assign(std::move(key), std::move(value));
}

void __ZLVFeature::Properties::reserve(size_t count) {
    // Beyond the limit nothing is reserved, because the list would be given up for a map anyway: a
    // count of 4 on an empty list reserves 4 places, a count of 20 none.
    if (!_map && _list.size() + count <= kFeaturePropertyListLimit) {
        _list.reserve(_list.size() + count);
    }
}

bool __ZLVFeature::Properties::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    namespace detail = ZLV::serialization_detail;
    if (operation == __ZLVSerializationOperation::Serialize) {
        // A list is stored by way of toMap, so the entries go out in the map's iteration order,
        // not the list's.
        return _map ? ZLV::serialize(stream, *_map) : ZLV::serialize(stream, toMap());
    }
    // The entries are not read when the version word is refused.
    const bool read = detail::readVersionWord(stream, ZLV::kMapVersionWord, __PRETTY_FUNCTION__, __LINE__) &&
                      detail::readEntries(stream, *this, __PRETTY_FUNCTION__, __LINE__);
    // The list grew by doubling as the entries came; the record is kept as read.
    _list.shrink_to_fit();
    return read;
}
