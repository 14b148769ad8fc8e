/*
 * Converts GeoJSON into map features and map features back into GeoJSON. Reading parses the text
 * into a JSON tree, then walks it with a reader object made for that one call, going from
 * collections to features, geometries, rings and positions. A failure on the way down comes back
 * up as an empty result, and the reader keeps the first message for the caller. Writing picks the
 * JSON form from the feature's kind and walks its members. Properties and identifiers go through a
 * separate pair of value converters, one for each direction.
 */
#include "platform/map/ZLVMapGeoJson.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <utility>

namespace {

// Deepest level still accepted, counting the outermost value as 0: the checks use >, so level 64
// passes and level 65 fails. The bound also limits how far the recursive readers below can use up
// the stack.
constexpr int kGeoJsonMaximumDepth = 64;

using GeoJsonRing = ZLVMapFeature::Ring;

// The "type" member of an object; empty when missing or not a text.
std::string geoJsonType(const nlohmann::json& json) {
    const auto found = json.find("type");
    // The kind is tested before get, which throws when the value is not a string. A "type" of 5
    // therefore reads as empty and ends in an ordinary failure message.
    return found != json.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Reads one GeoJSON object; the first failure is kept in `error`.
class GeoJsonReader {
public:
    std::string error;

    std::optional<ZLVMapFeature> object(const nlohmann::json& json, int depth);

private:
    // Returns false so that the bool readers can end with `return fail(...)`. Only the first
    // message is stored, and the innermost reader fails first, so the precise cause survives when
    // outer readers add their more general messages on the way back.
    bool fail(const std::string& message) {
        if (error.empty()) {
            error = message;
        }
        return false;
    }
    bool position(const nlohmann::json& json, ZLVLocationCoordinate2D& coordinate);
    bool positions(const nlohmann::json& json, GeoJsonRing& ring);
    bool rings(const nlohmann::json& json, std::vector<GeoJsonRing>& rings);
    // A polygon of its rings' coordinates: the outer ring, then the holes.
    std::optional<ZLVMapFeature> polygon(const nlohmann::json& json);
    std::optional<ZLVMapFeature> geometry(const nlohmann::json& json, int depth);
    std::optional<ZLVMapFeature> feature(const nlohmann::json& json, int depth);
};

bool GeoJsonReader::position(const nlohmann::json& json, ZLVLocationCoordinate2D& coordinate) {
    if (!json.is_array() || json.size() < 2 || !json[0].is_number() || !json[1].is_number()) {
        return fail("a position is not an array of two numbers");
    }
    // The order is swapped here: GeoJSON puts longitude first, the coordinate type takes latitude
    // first. [13.4, 52.5] becomes latitude 52.5 and longitude 13.4. Elements after the second are
    // not looked at.
    coordinate = {json[1].get<double>(), json[0].get<double>()};
    // A JSON tree handed to fromJson may have been built in memory and can hold NaN or infinity as
    // a number, so the kind test above is not enough.
    if (!std::isfinite(coordinate.latitude) || !std::isfinite(coordinate.longitude)) {
        return fail("a position is not finite");
    }
    return true;
}

// Appends the positions of one array to `ring`. An empty array succeeds and adds nothing. On
// failure `ring` keeps the positions read so far, so callers must drop it, as those here do.
bool GeoJsonReader::positions(const nlohmann::json& json, GeoJsonRing& ring) {
    if (!json.is_array()) {
        return fail("coordinates are not an array of positions");
    }
    ring.reserve(json.size());
    for (const auto& item : json) {
        ZLVLocationCoordinate2D coordinate;
        if (!position(item, coordinate)) {
            return false;
        }
        ring.push_back(coordinate);
    }
    return true;
}

// Reads an array of position arrays, the form shared by a Polygon and a MultiLineString. An empty
// array is accepted here; the polygon reader adds its own demand for at least one ring.
bool GeoJsonReader::rings(const nlohmann::json& json, std::vector<GeoJsonRing>& rings) {
    if (!json.is_array()) {
        return fail("coordinates are not an array of rings");
    }
    for (const auto& item : json) {
        GeoJsonRing ring;
        if (!positions(item, ring)) {
            return false;
        }
        rings.push_back(std::move(ring));
    }
    return true;
}

std::optional<ZLVMapFeature> GeoJsonReader::polygon(const nlohmann::json& json) {
    std::vector<GeoJsonRing> parts;
    if (!rings(json, parts)) {
        return std::nullopt;
    }
    // Must come before front(), which is undefined on an empty vector.
    if (parts.empty()) {
        fail("a polygon has no ring");
        return std::nullopt;
    }
    // The first ring is moved out before its emptied slot is erased, which leaves just the holes
    // in `parts`. Three rings in the JSON give one outer ring and two holes.
    GeoJsonRing outer = std::move(parts.front());
    parts.erase(parts.begin());
    return ZLVMapFeature::polygon(std::move(outer), std::move(parts));
}

// Reads a geometry object and calls itself for the members of a GeometryCollection, one level
// deeper each time. Callers have already checked that `json` is an object. An empty result comes
// with a message in `error`.
std::optional<ZLVMapFeature> GeoJsonReader::geometry(const nlohmann::json& json, int depth) {
    if (depth > kGeoJsonMaximumDepth) {
        fail("GeoJSON nested too deep");
        return std::nullopt;
    }
    const std::string type = geoJsonType(json);
    if (type == "GeometryCollection") {
        const auto found = json.find("geometries");
        if (found == json.end() || !found->is_array()) {
            fail("a GeometryCollection has no geometries array");
            return std::nullopt;
        }
        std::vector<ZLVMapFeature> members;
        for (const auto& item : *found) {
            // A member that is not an object gives an empty result with no message of its own, so
            // the failure text below applies to it. When the nested call failed, its earlier
            // message is the one kept.
            auto member = item.is_object() ? geometry(item, depth + 1) : std::nullopt;
            if (!member) {
                fail("a member of a GeometryCollection is not a geometry");
                return std::nullopt;
            }
            members.push_back(std::move(*member));
        }
        return ZLVMapFeature::shapeCollection(std::move(members));
    }
    // Looked up before the type is matched, since the types below share this member. An unknown
    // type without coordinates is thus reported as lacking coordinates, and the unknown type
    // message is reached only when they are present.
    const auto coordinates = json.find("coordinates");
    if (coordinates == json.end()) {
        fail(type.empty() ? "an object has no type" : "a " + type + " has no coordinates");
        return std::nullopt;
    }
    if (type == "Point") {
        ZLVLocationCoordinate2D coordinate;
        return position(*coordinates, coordinate) ? std::optional(ZLVMapFeature::point(coordinate))
                                                  : std::nullopt;
    }
    // Both types carry the same plain array of positions and differ only in the feature built from
    // it.
    if (type == "LineString" || type == "MultiPoint") {
        GeoJsonRing ring;
        if (!positions(*coordinates, ring)) {
            return std::nullopt;
        }
        return type == "LineString" ? ZLVMapFeature::polyline(std::move(ring))
                                    : ZLVMapFeature::pointCollection(std::move(ring));
    }
    if (type == "Polygon") {
        return polygon(*coordinates);
    }
    if (type == "MultiLineString") {
        // Each ring read here becomes a polyline of its own. An empty coordinates array gives a
        // multi-polyline without members.
        std::vector<GeoJsonRing> parts;
        if (!rings(*coordinates, parts)) {
            return std::nullopt;
        }
        std::vector<ZLVMapFeature> lines;
        for (auto& part : parts) {
            lines.push_back(ZLVMapFeature::polyline(std::move(part)));
        }
        return ZLVMapFeature::multiPolyline(std::move(lines));
    }
    if (type == "MultiPolygon") {
        if (!coordinates->is_array()) {
            fail("a MultiPolygon's coordinates are not an array");
            return std::nullopt;
        }
        std::vector<ZLVMapFeature> polygons;
        for (const auto& item : *coordinates) {
            // The polygon reader has already recorded the reason when it fails, so nothing is
            // added here. One bad polygon fails the whole geometry.
            auto member = polygon(item);
            if (!member) {
                return std::nullopt;
            }
            polygons.push_back(std::move(*member));
        }
        return ZLVMapFeature::multiPolygon(std::move(polygons));
    }
    fail("unknown geometry type \"" + type + "\"");
    return std::nullopt;
}

// Builds the feature from its geometry first, then attaches the identifier and attributes to it. A
// null geometry fails here, so a lone Feature without a shape is an error, while a
// FeatureCollection skips such a member before calling this.
std::optional<ZLVMapFeature> GeoJsonReader::feature(const nlohmann::json& json, int depth) {
    const auto geometryJson = json.find("geometry");
    if (geometryJson == json.end() || !geometryJson->is_object()) {
        fail("a Feature has no geometry object");
        return std::nullopt;
    }
    auto feature = geometry(*geometryJson, depth + 1);
    if (!feature) {
        return std::nullopt;
    }
    // A missing "id" leaves the identifier unset, but one that is present must be text or a
    // number: an explicit null is refused.
    const auto identifier = json.find("id");
    if (identifier != json.end()) {
        if (!identifier->is_string() && !identifier->is_number()) {
            fail("a Feature's id is neither text nor number");
            return std::nullopt;
        }
        // Dereferencing without a test holds because of the check above: text and numbers convert
        // at level 0, and the converter returns empty only for nesting beyond the limit.
        feature->setIdentifier(*ZLVMapGeoJson::valueFromJson(*identifier));
    }
    const auto properties = json.find("properties");
    if (properties != json.end() && !properties->is_null()) {
        // Both an unsuitable kind, such as an array, and nesting that is too deep end as an empty
        // value, which is why one message covers the two. The level count starts again at 0 for
        // properties, however deep the Feature itself lies.
        const auto value = properties->is_object() ? ZLVMapGeoJson::valueFromJson(*properties) : std::nullopt;
        if (!value) {
            fail("a Feature's properties are not an object of at most 64 levels");
            return std::nullopt;
        }
        feature->setAttributes(value->dictionaryValue());
    }
    return feature;
}

// Entry point of the reader, and the only place where FeatureCollection and Feature are
// recognised. Neither can therefore appear inside a GeometryCollection, whose members go straight
// to the geometry reader.
std::optional<ZLVMapFeature> GeoJsonReader::object(const nlohmann::json& json, int depth) {
    if (depth > kGeoJsonMaximumDepth) {
        fail("GeoJSON nested too deep");
        return std::nullopt;
    }
    if (!json.is_object()) {
        fail("GeoJSON is not an object");
        return std::nullopt;
    }
    const std::string type = geoJsonType(json);
    if (type == "FeatureCollection") {
        const auto found = json.find("features");
        if (found == json.end() || !found->is_array()) {
            fail("a FeatureCollection has no features array");
            return std::nullopt;
        }
        std::vector<ZLVMapFeature> members;
        // An upper bound, as members with a null geometry are skipped.
        members.reserve(found->size());
        for (const auto& item : *found) {
            if (!item.is_object() || geoJsonType(item) != "Feature") {
                fail("a member of a FeatureCollection is not a Feature");
                return std::nullopt;
            }
            const auto geometryJson = item.find("geometry");
            // Only an explicit null is skipped, and before the id and properties are looked at, so
            // errors in those do not matter for such a member. A Feature with no "geometry" member
            // at all goes on and fails.
            if (geometryJson != item.end() && geometryJson->is_null()) {
                continue; // nothing to draw
            }
            auto member = feature(item, depth + 1);
            if (!member) {
                return std::nullopt;
            }
            members.push_back(std::move(*member));
        }
        return ZLVMapFeature::shapeCollection(std::move(members));
    }
    if (type == "Feature") {
        return feature(json, depth);
    }
    // Every other type goes here, including a missing or unknown one, for which the geometry
    // reader produces the message.
    return geometry(json, depth);
}

// Converts a JSON value recursively. An empty optional means nesting beyond the limit and nothing
// else; a JSON null is a success that holds a null attribute value. Callers must keep the two
// apart.
std::optional<ZLVMapAttributeValue> geoJsonValue(const nlohmann::json& json, int depth) {
    if (depth > kGeoJsonMaximumDepth) {
        return std::nullopt;
    }
    switch (json.type()) {
    case nlohmann::json::value_t::boolean:
        return ZLVMapAttributeValue(json.get<bool>());
    case nlohmann::json::value_t::number_integer:
        return ZLVMapAttributeValue(json.get<int64_t>());
    // The JSON parser stores non-negative integers as unsigned, so an ordinary 5 arrives here and
    // not in the signed case above.
    case nlohmann::json::value_t::number_unsigned: {
        const auto number = json.get<uint64_t>();
        // 9223372036854775807 still fits and stays an integer. 9223372036854775808 would not fit
        // in int64_t, so it becomes a real, which may round large values.
        if (number > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            return ZLVMapAttributeValue(static_cast<double>(number));
        }
        return ZLVMapAttributeValue(static_cast<int64_t>(number));
    }
    case nlohmann::json::value_t::number_float:
        return ZLVMapAttributeValue(json.get<double>());
    case nlohmann::json::value_t::string:
        return ZLVMapAttributeValue(json.get<std::string>());
    case nlohmann::json::value_t::array: {
        ZLVMapAttributeValue::List list;
        list.reserve(json.size());
        for (const auto& item : json) {
            auto value = geoJsonValue(item, depth + 1);
            // One item nested too deep empties the whole result, so a list is never returned with
            // items missing.
            if (!value) {
                return std::nullopt;
            }
            list.push_back(std::move(*value));
        }
        return ZLVMapAttributeValue(std::move(list));
    }
    case nlohmann::json::value_t::object: {
        ZLVMapAttributes dictionary;
        for (const auto& [key, item] : json.items()) {
            auto value = geoJsonValue(item, depth + 1);
            if (!value) {
                return std::nullopt;
            }
            dictionary.emplace(key, std::move(*value));
        }
        return ZLVMapAttributeValue(std::move(dictionary));
    }
    default:
        return ZLVMapAttributeValue();
    }
}

// Puts longitude first again, undoing the swap made when a position is read.
nlohmann::json geoJsonPosition(const ZLVLocationCoordinate2D& coordinate) {
    return nlohmann::json::array({coordinate.longitude, coordinate.latitude});
}

nlohmann::json geoJsonPositions(const GeoJsonRing& ring) {
    auto positions = nlohmann::json::array();
    for (const auto& coordinate : ring) {
        positions.push_back(geoJsonPosition(coordinate));
    }
    return positions;
}

// Writes the outer ring first and the holes after it, the order the polygon reader relies on. A
// polygon with one hole gives an array of two rings.
nlohmann::json geoJsonPolygonRings(const ZLVMapFeature& polygon) {
    auto rings = nlohmann::json::array({geoJsonPositions(polygon.coordinates())});
    for (const auto& ring : polygon.interiorRings()) {
        rings.push_back(geoJsonPositions(ring));
    }
    return rings;
}

// Writes the shape alone. Identifiers and attributes of members are not carried into a
// multi-geometry or GeometryCollection; those of the outermost feature are added by toJson. In the
// returned braces, pairs that start with a string make the JSON library build an object.
nlohmann::json geoJsonGeometry(const ZLVMapFeature& feature) {
    using Kind = ZLVMapFeature::Kind;
    switch (feature.kind()) {
    case Kind::point:
        return {{"type", "Point"}, {"coordinates", geoJsonPosition(feature.coordinate())}};
    case Kind::polyline:
        return {{"type", "LineString"}, {"coordinates", geoJsonPositions(feature.coordinates())}};
    case Kind::pointCollection:
        return {{"type", "MultiPoint"}, {"coordinates", geoJsonPositions(feature.coordinates())}};
    case Kind::polygon:
        return {{"type", "Polygon"}, {"coordinates", geoJsonPolygonRings(feature)}};
    case Kind::multiPolyline: {
        auto lines = nlohmann::json::array();
        for (const auto& member : feature.members()) {
            lines.push_back(geoJsonPositions(member.coordinates()));
        }
        return {{"type", "MultiLineString"}, {"coordinates", lines}};
    }
    case Kind::multiPolygon: {
        auto polygons = nlohmann::json::array();
        for (const auto& member : feature.members()) {
            polygons.push_back(geoJsonPolygonRings(member));
        }
        return {{"type", "MultiPolygon"}, {"coordinates", polygons}};
    }
    case Kind::shapeCollection: {
        auto geometries = nlohmann::json::array();
        for (const auto& member : feature.members()) {
            // Nested shape collections recurse here and become nested GeometryCollections.
            geometries.push_back(geoJsonGeometry(member));
        }
        return {{"type", "GeometryCollection"}, {"geometries", geometries}};
    }
    }
    return nullptr;
}

} // namespace

std::optional<ZLVMapFeature> ZLVMapGeoJson::read(std::string_view text, std::string* error) {
    // The last argument turns exceptions off: malformed text yields a discarded value, which has
    // to be tested before the tree is used.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        if (error) {
            *error = "not a JSON text";
        }
        return std::nullopt;
    }
    return fromJson(json, error);
}

std::optional<ZLVMapFeature> ZLVMapGeoJson::fromJson(const nlohmann::json& json, std::string* error) {
    // A fresh reader for each call keeps an earlier message from showing up in a later one and
    // leaves no state shared between calls.
    GeoJsonReader reader;
    auto feature = reader.object(json, 0);
    // `error` is written only on failure; after a success it still holds whatever the caller had
    // in it.
    if (!feature && error) {
        *error = reader.error;
    }
    return feature;
}

std::string ZLVMapGeoJson::write(const ZLVMapFeature& feature) {
    return toJson(feature).dump();
}

nlohmann::json ZLVMapGeoJson::toJson(const ZLVMapFeature& feature) {
    // The FeatureCollection form written here has no place for an id or properties, so a
    // collection that has either takes the Feature form below, with a GeometryCollection as its
    // geometry. A bare GeometryCollection that is read and written again comes out as a
    // FeatureCollection.
    if (feature.kind() == ZLVMapFeature::Kind::shapeCollection && feature.identifier().isNull() &&
        feature.attributes().empty()) {
        auto features = nlohmann::json::array();
        for (const auto& member : feature.members()) {
            features.push_back(toJson(member));
        }
        return {{"type", "FeatureCollection"}, {"features", features}};
    }
    nlohmann::json json = {{"type", "Feature"},
                           {"geometry", geoJsonGeometry(feature)},
                           {"properties", valueToJson(ZLVMapAttributeValue(feature.attributes()))}};
    // The member is left out when there is no identifier, because the reader refuses an "id" of
    // null.
    if (!feature.identifier().isNull()) {
        json["id"] = valueToJson(feature.identifier());
    }
    return json;
}

std::optional<ZLVMapAttributeValue> ZLVMapGeoJson::valueFromJson(const nlohmann::json& json) {
    return geoJsonValue(json, 0);
}

// The reverse of valueFromJson, recursing through lists and dictionaries with no level limit of
// its own.
nlohmann::json ZLVMapGeoJson::valueToJson(const ZLVMapAttributeValue& value) {
    using Kind = ZLVMapAttributeValue::Kind;
    switch (value.kind()) {
    case Kind::null:
        return nullptr;
    case Kind::boolean:
        return value.booleanValue();
    case Kind::integer:
        return value.integerValue();
    case Kind::real:
        return value.numberValue();
    case Kind::text:
        return value.textValue();
    case Kind::list: {
        // Starting from an explicit array makes an empty list come out as [], where a default JSON
        // value would be null. The dictionary case does the same to get {}.
        auto list = nlohmann::json::array();
        for (const auto& member : value.listValue()) {
            list.push_back(valueToJson(member));
        }
        return list;
    }
    case Kind::dictionary: {
        auto dictionary = nlohmann::json::object();
        for (const auto& [key, member] : value.dictionaryValue()) {
            dictionary[key] = valueToJson(member);
        }
        return dictionary;
    }
    }
    return nullptr;
}
