/*
 * Presents an engine feature to the application and converts attributes between the engine's
 * values and the public ones. Reading runs from attributesFromAttributes through
 * objectFromCppValue, and writing from cppAttributesFromAttributes through cppValueFromObject;
 * both recurse into lists. The two directions are not mirror images: reading drops values without
 * a public counterpart, while writing keeps their place with an empty value. The views returned by
 * the getters are built anew on each call.
 */
#include "api/model/ZLVFeature.h"

#include <functional>
#include <vector>

#include "api/model/ZLVGeometry.h"
#include "api/model/ZLVLocation.h"
#include "api/model/ZLVModelText.h"
#include "engine/core/__ZLVUuid.h"
#include "engine/core/__ZLVValue.h"
#include "engine/model/__ZLVFeature.h"

ZLVFeature::ZLVFeature(const std::shared_ptr<__ZLVFeature>& feature)
    : ZLVLocationAware(feature), _feature(feature) {}

std::shared_ptr<ZLVFeature> ZLVFeature::initWithFeature(const std::shared_ptr<__ZLVFeature>& feature) {
    if (!feature) {
        return nullptr;
    }
    return std::shared_ptr<ZLVFeature>(new ZLVFeature(feature));
}

std::shared_ptr<ZLVFeature> ZLVFeature::initWithTypeCode(const std::string& typeCode,
                                                         const std::shared_ptr<ZLVGeometry>& geometry,
                                                         const std::shared_ptr<ZLVLocation>& location,
                                                         const std::optional<std::string>& externalId,
                                                         const std::optional<ZLVAttributes>& attributes) {
    // The location is required because its record is dereferenced below; a missing geometry,
    // external identifier or attribute map is accepted.
    if (!location) {
        return nullptr;
    }
    // The identifier is random, so two features made from the same arguments are never meant to be
    // equal.
    return initWithFeature(std::make_shared<__ZLVFeature>(
        __ZLVUuid::random(), typeCode, geometry ? geometry->cpp() : nullptr, *location->cppLocation(),
        externalId.value_or(""),
        attributes ? cppAttributesFromAttributes(*attributes) : __ZLVFeature::PropertyMap()));
}

std::shared_ptr<ZLVFeature> ZLVFeature::initWithGeoJson(const std::string& text) {
    // An empty parse result passes through initWithFeature and comes back as an empty pointer, not
    // as a view over nothing.
    return initWithFeature(__ZLVFeature::fromJson(text));
}

std::string ZLVFeature::identifier() const {
    return _feature->getFid().toString();
}

std::string ZLVFeature::externalId() const {
    return _feature->getEid();
}

std::string ZLVFeature::typeCode() const {
    return _feature->getTypeCode();
}

std::shared_ptr<ZLVGeometry> ZLVFeature::geometry() const {
    const std::shared_ptr<__ZLVGeometry> record = _feature->getGeometry();
    if (!record) {
        return nullptr;
    }
    // Only the listed kinds reach modelForGeometry. Since isEqual and hash call geometry() too,
    // adding a kind here also changes how such features compare and hash.
    switch (record->getType()) {
    case __ZLVGeometryType::Circle:
    case __ZLVGeometryType::Point:
    case __ZLVGeometryType::Polygon:
    case __ZLVGeometryType::MultiPolygon:
    case __ZLVGeometryType::LineString:
        return ZLVGeometry::modelForGeometry(record);
    default:
        // Multi-points, multi-line strings and collections have never been shown on a feature.
        return nullptr;
    }
}

std::shared_ptr<ZLVLocation> ZLVFeature::location() const {
    // Wraps a new location record made from the feature's, so the returned view does not share the
    // feature's own.
    return ZLVLocation::initWithLocation(std::make_shared<__ZLVLocation>(_feature->getLocation()));
}

ZLVAttributes ZLVFeature::attributes() const {
    return attributesFromAttributes(_feature->getProperties());
}

ZLVAttributes ZLVFeature::extraData() const {
    return attributesFromAttributes(_feature->getExtraData());
}

std::optional<ZLVAttributeValue> ZLVFeature::attributeForKey(const std::string& key) const {
    return objectFromCppValue(_feature->getProperty(key));
}

bool ZLVFeature::isEqual(const ZLVLocationAware& other) const {
    // The parameter is the base type, so another kind of location-aware object fails the cast and
    // is unequal.
    const auto* theirs = dynamic_cast<const ZLVFeature*>(&other);
    if (!theirs || identifier() != theirs->identifier() || externalId() != theirs->externalId() ||
        typeCode() != theirs->typeCode()) {
        return false;
    }
    // Geometries come last because each call builds a view; differing texts have already returned
    // by now. Location and attributes take no part.
    const auto myGeometry = geometry();
    const auto theirGeometry = theirs->geometry();
    return myGeometry && theirGeometry && myGeometry->isEqual(*theirGeometry);
}

size_t ZLVFeature::hash() const {
    const std::hash<std::string> hashText;
    const auto myGeometry = geometry();
    // Uses the same four parts as isEqual, and the two must change together, or equal features
    // could land in different hash buckets.
    return hashText(identifier()) ^ hashText(externalId()) ^ hashText(typeCode()) ^
           (myGeometry ? myGeometry->hash() : 0);
}

std::string ZLVFeature::description() const {
    return ZLVModelText::format("ZLVFeature id<%s> typeCode<%s>", identifier().c_str(), typeCode().c_str());
}

std::optional<ZLVAttributeValue> ZLVFeature::objectFromCppValue(const __ZLVValue& value) {
    switch (value.getType()) {
    case __ZLVValue::Integer:
        return ZLVAttributeValue(value.getInteger());
    case __ZLVValue::Real:
        return ZLVAttributeValue(value.getReal());
    case __ZLVValue::String:
        return ZLVAttributeValue(value.getString());
    case __ZLVValue::Array:
        return ZLVAttributeValue(arrayFromCppArray(value));
    // Null and other kinds without a public counterpart give nothing, which the list and map
    // conversions below take as a sign to skip the entry.
    default:
        return std::nullopt;
    }
}

ZLVAttributeValue::List ZLVFeature::arrayFromCppArray(const __ZLVValue& array) {
    ZLVAttributeValue::List list;
    for (const auto& element : array.getArray()) {
        // Skipping closes the gap, so positions can shift: an engine array of 1, null and "a" is
        // returned as the two values 1 and "a".
        if (auto converted = objectFromCppValue(*element)) {
            list.push_back(std::move(*converted));
        }
    }
    return list;
}

ZLVAttributes
ZLVFeature::attributesFromAttributes(const std::unordered_map<std::string, __ZLVValue>& properties) {
    ZLVAttributes attributes;
    for (const auto& [key, value] : properties) {
        if (auto converted = objectFromCppValue(value)) {
            attributes.emplace(key, std::move(*converted));
        }
    }
    return attributes;
}

__ZLVValue ZLVFeature::cppValueFromObject(const ZLVAttributeValue& value) {
    // Integers, reals and booleans all go through double: true becomes 1.0, and whole numbers are
    // exact up to 2^53, so 9007199254740993 would be stored as 9007199254740992.
    if (value.isNumber()) {
        return cppValueFromNumber(value.numberValue());
    }
    if (value.isText()) {
        return cppValueFromString(value.textValue());
    }
    if (value.isList()) {
        return cppValueFromArray(value.listValue());
    }
    // Reached by maps, which become an empty value instead of an error.
    return __ZLVValue();
}

__ZLVValue ZLVFeature::cppValueFromNumber(double number) {
    return __ZLVValue(number);
}

__ZLVValue ZLVFeature::cppValueFromString(const std::string& text) {
    return __ZLVValue(text);
}

__ZLVValue ZLVFeature::cppValueFromArray(const ZLVAttributeValue::List& list) {
    std::vector<__ZLVValue> elements;
    elements.reserve(list.size());
    for (const auto& element : list) {
        // Every element adds exactly one entry, so the engine array keeps the list's length and
        // positions even where an element is a map.
        elements.push_back(cppValueFromObject(element));
    }
    return __ZLVValue(elements);
}

std::unordered_map<std::string, __ZLVValue>
ZLVFeature::cppAttributesFromAttributes(const ZLVAttributes& attributes) {
    std::unordered_map<std::string, __ZLVValue> properties;
    for (const auto& [key, value] : attributes) {
        // The key is kept even when its value converts to an empty one; attributes() then leaves
        // that key out when reading back.
        properties.insert_or_assign(key, cppValueFromObject(value));
    }
    return properties;
}
