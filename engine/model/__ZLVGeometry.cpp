/*
 * Turns GeoJSON into concrete geometry objects and holds the reading, comparing and text helpers
 * that the family shares. fromJson looks through an object's members for its type, then hands the
 * same JSON value to the constructor of the matching class. readGeoJson is the walk for such
 * constructors and calls back with the list it finds; for a collection that callback leads to
 * fromJson again, so nested collections recurse. An unreadable text or unsupported type ends in a
 * null pointer and a log line, a malformed structure in a thrown __ZLVJsonDataError.
 */
#include "engine/model/__ZLVGeometry.h"

#include <nlohmann/json.hpp>

#include "engine/content/__ZLVJsonDataError.h"
#include "engine/content/__ZLVJsonHelper.h"
#include "engine/core/JsonReader.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVStringHelper.h"
#include "engine/model/__ZLVGeoCircle.h"
#include "engine/model/__ZLVGeoLineString.h"
#include "engine/model/__ZLVGeoMultiLineString.h"
#include "engine/model/__ZLVGeoMultiPoint.h"
#include "engine/model/__ZLVGeoMultiPolygon.h"
#include "engine/model/__ZLVGeoPolygon.h"
#include "engine/model/__ZLVGeometryCollection.h"

bool __ZLVGeometry::isMember(const JsonEntry& member, const char* name) {
    return __ZLVStringHelper::isContentKey(member.key, name);
}

bool __ZLVGeometry::containsWithTolerance(const __ZLVGeoPoint& point, double tolerance) const {
    const __ZLVGeoCircle circle = getEnclosingCircle();
    if (!circle.isValid()) {
        return false;
    }
    // With radius 100 and tolerance 0.5 the limit is 50 + 100 = 150 m, and a point at exactly 150
    // m is outside. With radius 0 the limit is 0 whatever the tolerance, so not even the centre
    // itself passes.
    return circle.getRadius() * tolerance + circle.getRadius() > circle.getCenter().distanceTo(point);
}

namespace {

// Both geometries are known to be of class T (their kinds are equal and each kind is one class).
template <class T> bool equalAs(const __ZLVGeometry& first, const __ZLVGeometry& second) {
    // The casts select the concrete class's own operator==; comparing the base references here
    // would lead back into the base operator without end. They are unchecked, so T must match the
    // real class.
    return static_cast<const T&>(first) == static_cast<const T&>(second);
}

} // namespace

bool __ZLVGeometry::operator==(const __ZLVGeometry& other) const {
    if (getType() != other.getType()) {
        return false;
    }
    switch (getType()) {
    case __ZLVGeometryType::Point:
        return equalAs<__ZLVGeoPoint>(*this, other);
    case __ZLVGeometryType::Polygon:
        return equalAs<__ZLVGeoPolygon>(*this, other);
    case __ZLVGeometryType::MultiPolygon:
        return equalAs<__ZLVGeoMultiPolygon>(*this, other);
    case __ZLVGeometryType::Circle:
        return equalAs<__ZLVGeoCircle>(*this, other);
    case __ZLVGeometryType::LineString:
        return equalAs<__ZLVGeoLineString>(*this, other);
    case __ZLVGeometryType::MultiPoint:
        return equalAs<__ZLVGeoMultiPoint>(*this, other);
    case __ZLVGeometryType::MultiLineString:
        return equalAs<__ZLVGeoMultiLineString>(*this, other);
    case __ZLVGeometryType::GeometryCollection:
        return equalAs<__ZLVGeometryCollection>(*this, other);
    }
    // Reached only by a kind that has no case above: a new enumerator left out of the switch would
    // make its geometries unequal even to themselves.
    return false;
}

bool __ZLVGeometry::isEqual(const std::shared_ptr<__ZLVGeometry>& first,
                            const std::shared_ptr<__ZLVGeometry>& second) {
    if (!first || !second) {
        return !first && !second;
    }
    return *first == *second;
}

std::shared_ptr<__ZLVGeometry> __ZLVGeometry::fromJson(const std::string& text) {
    if (text.empty()) {
        ZLV_LOG_ERROR("Empty string passed, cannot convert geoJson to geometry");
        return nullptr;
    }
    const JsonDocument document(text);
    if (!document.ok()) {
        ZLV_LOG_ERROR("Given GeoJSON is not OK! %s", text.c_str());
        return nullptr;
    }
    return fromJson(document.root());
}

std::shared_ptr<__ZLVGeometry> __ZLVGeometry::fromJson(const JsonValue& value) {
    // Inside a collection this throw abandons the whole parse, whereas a member of an unsupported
    // type only yields a null pointer.
    if (value.getTag() != JSON_OBJECT) {
        ZLV_LOG_ERROR("Not dictionary, cannot parse");
        throw __ZLVJsonDataError();
    }
    std::string type;
    bool hasRadius = false;
    // All members are visited before a class is chosen, because JSON fixes no order and "radius"
    // may stand before or after "type". Its presence alone counts here, not its value.
    for (const JsonEntry* member = value.toNode(); member; member = member->next) {
        if (isMember(*member, "type")) {
            __ZLVJsonHelper::parseString(member->value, type, "type");
        } else if (isMember(*member, "radius")) {
            hasRadius = true;
        }
    }
    // The type text is compared without case but not trimmed: " Point" is not a point.
    auto is = [&type](const char* name) { return __ZLVStringHelper::isEqual(type, name, false); };
    if (is("Point")) {
        // A radius matters for "Point" only: with one the object becomes a circle, without one a
        // point. The first branch is converted explicitly because the two pointer types have no
        // common type for the conditional operator.
        return hasRadius ? std::shared_ptr<__ZLVGeometry>(std::make_shared<__ZLVGeoCircle>(value))
                         : std::make_shared<__ZLVGeoPoint>(value);
    }
    if (is("Polygon")) {
        return std::make_shared<__ZLVGeoPolygon>(value);
    }
    if (is("MultiPolygon")) {
        return std::make_shared<__ZLVGeoMultiPolygon>(value);
    }
    if (is("LineString")) {
        return std::make_shared<__ZLVGeoLineString>(value);
    }
    if (is("MultiPoint")) {
        return std::make_shared<__ZLVGeoMultiPoint>(value);
    }
    if (is("MultiLineString")) {
        return std::make_shared<__ZLVGeoMultiLineString>(value);
    }
    if (is("GeometryCollection")) {
        return std::make_shared<__ZLVGeometryCollection>(value);
    }
    ZLV_LOG_WARNING("Unsupported geometry type %s", type.c_str());
    return nullptr;
}

void __ZLVGeometry::readGeoJson(const JsonValue& value, const char* typeName, const char* listKey,
                                const char* hierarchyMessage,
                                const std::function<void(const JsonValue&)>& parseList) {
    // A bare array carries no type to check, so the caller's choice of class is taken as it is.
    if (value.getTag() == JSON_ARRAY) {
        parseList(value);
        return;
    }
    if (value.getTag() != JSON_OBJECT) {
        ZLV_LOG_WARNING("%s", hierarchyMessage);
        throw __ZLVJsonDataError();
    }
    // parseList runs as soon as its key is met, so a wrong "type" further on throws after the list
    // has been parsed. A missing "type" is accepted, a missing list means parseList is not called,
    // and a repeated list key calls it again.
    for (const JsonEntry* member = value.toNode(); member; member = member->next) {
        if (isMember(*member, "type")) {
            // A type that is not a text is as wrong as a type of another kind.
            const bool isText = member->value.getTag() == JSON_STRING;
            if (!isText || !__ZLVStringHelper::isEqual(member->value.toString(), typeName, false)) {
                ZLV_LOG_WARNING("Tried to parse %s from different type: %s", typeName,
                                isText ? member->value.toString() : "(not a text)");
                throw __ZLVJsonDataError();
            }
        } else if (isMember(*member, listKey)) {
            parseList(member->value);
        }
    }
}

void __ZLVGeometry::forEachElement(const JsonValue& value, const char* notArrayMessage,
                                   const std::function<void(const JsonValue&)>& read) {
    if (value.getTag() != JSON_ARRAY) {
        ZLV_LOG_WARNING("%s", notArrayMessage);
        throw __ZLVJsonDataError();
    }
    // An exception from `read` ends the walk, and whatever it stored for earlier elements stays
    // with the caller.
    for (const JsonEntry* element = value.toNode(); element; element = element->next) {
        read(element->value);
    }
}

std::string __ZLVGeometry::compactText(const nlohmann::json& json) {
    // Indent -1 gives a single line, and `false` leaves non-ASCII characters unescaped. The strict
    // handler throws on a string that is not valid UTF-8 instead of replacing the bad bytes.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
}
