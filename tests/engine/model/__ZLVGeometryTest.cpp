/*
 * Checks the factory that turns GeoJSON text into the matching geometry class, and the ways back:
 * JSON, compact text and the binary stored form. One table of examples feeds both round-trip
 * tests, so a kind added there is covered by both. Other tests pin down how the type name is
 * matched, which inputs give null and which throw, and what counts as equal. A Point with a radius
 * is read as a circle, so the class does not follow from the type name alone.
 */
#include "engine/model/__ZLVGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/content/__ZLVJsonDataError.h"
#include "engine/core/ZLVSerialization.h"
#include "engine/model/__ZLVGeoCircle.h"
#include "engine/model/__ZLVGeoLineString.h"
#include "engine/model/__ZLVGeoPolygon.h"
#include "support/LogCapture.h"

namespace {

// The geometry examples of RFC 7946, Appendix A, as written there.
struct Example {
    const char* name;
    // What getType has to report after reading, which shows that the factory chose the right kind.
    __ZLVGeometryType type;
    const char* text;
};
// The order matters: the check of the exact text output takes the entry at index 1 and expects the
// LineString there.
const Example kRfc7946Examples[] = {
    {"A.1 Point", __ZLVGeometryType::Point, R"({"type": "Point", "coordinates": [100.0, 0.0]})"},
    {"A.2 LineString", __ZLVGeometryType::LineString,
     R"({"type": "LineString", "coordinates": [[100.0, 0.0], [101.0, 1.0]]})"},
    {"A.3 Polygon without holes", __ZLVGeometryType::Polygon,
     R"({"type": "Polygon", "coordinates": [[[100.0, 0.0], [101.0, 0.0], [101.0, 1.0], [100.0, 1.0], [100.0, 0.0]]]})"},
    {"A.3 Polygon with holes", __ZLVGeometryType::Polygon, R"({"type": "Polygon", "coordinates": [
        [[100.0, 0.0], [101.0, 0.0], [101.0, 1.0], [100.0, 1.0], [100.0, 0.0]],
        [[100.8, 0.8], [100.8, 0.2], [100.2, 0.2], [100.2, 0.8], [100.8, 0.8]]]})"},
    {"A.4 MultiPoint", __ZLVGeometryType::MultiPoint,
     R"({"type": "MultiPoint", "coordinates": [[100.0, 0.0], [101.0, 1.0]]})"},
    {"A.5 MultiLineString", __ZLVGeometryType::MultiLineString,
     R"({"type": "MultiLineString", "coordinates": [
        [[100.0, 0.0], [101.0, 1.0]], [[102.0, 2.0], [103.0, 3.0]]]})"},
    {"A.6 MultiPolygon", __ZLVGeometryType::MultiPolygon, R"({"type": "MultiPolygon", "coordinates": [
        [[[102.0, 2.0], [103.0, 2.0], [103.0, 3.0], [102.0, 3.0], [102.0, 2.0]]],
        [[[100.0, 0.0], [101.0, 0.0], [101.0, 1.0], [100.0, 1.0], [100.0, 0.0]],
         [[100.2, 0.2], [100.2, 0.8], [100.8, 0.8], [100.8, 0.2], [100.2, 0.2]]]]})"},
    {"A.7 GeometryCollection", __ZLVGeometryType::GeometryCollection,
     R"({"type": "GeometryCollection", "geometries": [
        {"type": "Point", "coordinates": [100.0, 0.0]},
        {"type": "LineString", "coordinates": [[101.0, 0.0], [102.0, 1.0]]}]})"},
};

// Same structure, same texts, numbers within a rounding step (the engine's reader does not round
// decimal numbers correctly in every last bit).
void expectSameJson(const nlohmann::json& actual, const nlohmann::json& expected, const std::string& where) {
    // type_name returns a C string, so one side is wrapped in std::string to compare the
    // characters and not the pointers. Integers and floating-point values are both called
    // "number", so 100 and 100.0 pass as the same type. A failing ASSERT leaves only this call;
    // the callers carry on.
    ASSERT_EQ(actual.type_name(), std::string(expected.type_name())) << where;
    if (expected.is_number()) {
        EXPECT_NEAR(actual.get<double>(), expected.get<double>(), 1e-12) << where;
    } else if (expected.is_array()) {
        ASSERT_EQ(actual.size(), expected.size()) << where;
        for (size_t i = 0; i < expected.size(); ++i) {
            expectSameJson(actual[i], expected[i], where + "[" + std::to_string(i) + "]");
        }
    } else if (expected.is_object()) {
        // Equal sizes together with every expected key being present mean that neither side has an
        // extra key.
        ASSERT_EQ(actual.size(), expected.size()) << where;
        for (const auto& [key, value] : expected.items()) {
            // This has to come before the lookup: operator[] on a const JSON object requires the
            // key to exist.
            ASSERT_TRUE(actual.contains(key)) << where << "." << key;
            expectSameJson(actual[key], value, where + "." + key);
        }
    } else {
        // Strings, booleans and null are compared exactly.
        EXPECT_EQ(actual, expected) << where;
    }
}

TEST(GeometryTest, RfcExamplesReadIntoTheirClassesAndWriteBack) {
    for (const Example& example : kRfc7946Examples) {
        const std::shared_ptr<__ZLVGeometry> geometry = __ZLVGeometry::fromJson(example.text);
        ASSERT_TRUE(geometry) << example.name;
        EXPECT_EQ(geometry->getType(), example.type) << example.name;
        // Compared with the example as parsed by nlohmann, not with the engine's own reading, so
        // an error made alike in reading and writing is still seen.
        expectSameJson(geometry->toJson(), nlohmann::json::parse(example.text), example.name);
        // Compact, members sorted: the text reads back as the same geometry.
        const std::string text = geometry->toString();
        EXPECT_EQ(text.find_first_of(" \n"), std::string::npos) << text;
        const char* members =
            example.type == __ZLVGeometryType::GeometryCollection ? "\"geometries\":" : "\"coordinates\":";
        // Sorted by name, "coordinates" and "geometries" both come before "type". For a collection
        // the first "type" found belongs to a member, which also stands after the opening
        // "geometries".
        EXPECT_LT(text.find(members), text.find("\"type\":")) << text;
        EXPECT_TRUE(__ZLVGeometry::isEqual(__ZLVGeometry::fromJson(text), geometry)) << example.name;
    }
    // Whole numbers keep their decimal part, 100.0 and not 100.
    EXPECT_EQ(__ZLVGeometry::fromJson(kRfc7946Examples[1].text)->toString(),
              R"({"coordinates":[[100.0,0.0],[101.0,1.0]],"type":"LineString"})");
}

TEST(GeometryTest, EveryKindRoundTripsThroughItsStoredForm) {
    std::vector<std::shared_ptr<__ZLVGeometry>> geometries;
    for (const Example& example : kRfc7946Examples) {
        geometries.push_back(__ZLVGeometry::fromJson(example.text));
    }
    // The table has no circle, so one is added here, and after it a null, which the stored list
    // has to carry as well.
    geometries.push_back(
        __ZLVGeometry::fromJson(R"({"type": "Point", "coordinates": [14.5, 46.0], "radius": 25})"));
    geometries.push_back(nullptr);

    std::stringstream stream;
    ASSERT_TRUE(ZLV::serialize(stream, geometries));
    std::vector<std::shared_ptr<__ZLVGeometry>> read;
    ASSERT_TRUE(ZLV::deserialize(stream, read));
    ASSERT_EQ(read.size(), geometries.size());
    for (size_t i = 0; i < geometries.size(); ++i) {
        EXPECT_TRUE(__ZLVGeometry::isEqual(read[i], geometries[i])) << i;
        // For the null entry the isEqual above is the whole check; there is no object to ask for
        // its type.
        if (geometries[i]) {
            // Reading goes through base-class pointers, so this makes sure that the concrete class
            // came back too.
            EXPECT_EQ(read[i]->getSerializedType(), geometries[i]->getSerializedType()) << i;
        }
    }
}

TEST(GeometryTest, FactoryChoosesTheClassByType) {
    struct Case {
        const char* text;
        bool made;
        __ZLVGeometryType type;
        const char* line;
    };
    // Letter case is ignored in the type name, and the key is matched despite its case and
    // surrounding blanks. The name itself is not trimmed, so " Point" is refused, and the whole
    // name has to match, so "Polygonal" is not a Polygon. A missing type is reported as an empty
    // name, and the number 12 is turned into the text 12.000000 before it is looked up.
    const Case cases[] = {
        {R"({"type": "point", "coordinates": [1, 2]})", true, __ZLVGeometryType::Point, nullptr},
        {R"({" TYPE ": "Point", "coordinates": [1, 2]})", true, __ZLVGeometryType::Point, nullptr},
        {R"({"type": "Point", "coordinates": [14.5, 46.0], "radius": 25})", true, __ZLVGeometryType::Circle,
         nullptr},
        {R"({"type": " Point", "coordinates": [1, 2]})", false, {}, "Unsupported geometry type  Point"},
        {R"({"type": "Polygonal", "coordinates": []})", false, {}, "Unsupported geometry type Polygonal"},
        {R"({"coordinates": [1, 2]})", false, {}, "Unsupported geometry type "},
        {R"({"type": 12, "coordinates": [1, 2]})", false, {}, "Unsupported geometry type 12.000000"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a line logged by an earlier one cannot satisfy this
        // check.
        LogCapture log;
        const std::shared_ptr<__ZLVGeometry> geometry = __ZLVGeometry::fromJson(c.text);
        ASSERT_EQ(geometry != nullptr, c.made) << c.text;
        if (c.made) {
            EXPECT_EQ(geometry->getType(), c.type) << c.text;
        } else {
            EXPECT_TRUE(log.contains(c.line)) << c.text;
        }
    }
    // The cast succeeds only if the object really is a circle, which getType alone would not
    // prove.
    const auto circle = std::dynamic_pointer_cast<__ZLVGeoCircle>(
        __ZLVGeometry::fromJson(R"({"type": "Point", "coordinates": [14.5, 46.0], "radius": 25})"));
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->getRadius(), 25);
    EXPECT_EQ(circle->getCenter(), __ZLVGeoPoint(46.0, 14.5));
}

// Two kinds of refusal: empty or unparsable text gives null and a log line, while text that is
// valid JSON but has the wrong structure throws. Callers have to handle both.
TEST(GeometryTest, FactoryRefusals) {
    LogCapture log;
    EXPECT_EQ(__ZLVGeometry::fromJson(std::string()), nullptr);
    EXPECT_TRUE(log.contains("Empty string passed, cannot convert geoJson to geometry"));
    EXPECT_EQ(__ZLVGeometry::fromJson(std::string("{\"type\": ")), nullptr);
    EXPECT_TRUE(log.contains("Given GeoJSON is not OK! {\"type\": "));
    // Structural errors throw, also through the text form.
    EXPECT_THROW(__ZLVGeometry::fromJson(std::string("[1, 2]")), __ZLVJsonDataError);
    EXPECT_TRUE(log.contains("Not dictionary, cannot parse"));
    // An array as type throws, unlike the number 12 above, which only gives null.
    EXPECT_THROW(__ZLVGeometry::fromJson(std::string(R"({"type": ["Point"]})")), __ZLVJsonDataError);
    // A radius given as text is an error; the input is not quietly read as a plain point.
    EXPECT_THROW(
        __ZLVGeometry::fromJson(std::string(R"({"type": "Point", "radius": "25", "coordinates": [1, 2]})")),
        __ZLVJsonDataError);
}

TEST(GeometryTest, EqualityComparesContentNotJustKind) {
    const auto a = __ZLVGeometry::fromJson(R"({"type": "Point", "coordinates": [1, 2]})");
    const auto b = __ZLVGeometry::fromJson(R"({"type": "Point", "coordinates": [1, 2]})");
    const auto elsewhere = __ZLVGeometry::fromJson(R"({"type": "Point", "coordinates": [3, 4]})");
    // The same position with radius 0 is still a circle, so it differs from the point even though
    // both cover the same spot.
    const auto circle = __ZLVGeometry::fromJson(R"({"type": "Point", "coordinates": [1, 2], "radius": 0})");
    EXPECT_TRUE(*a == *b);
    EXPECT_FALSE(*a == *elsewhere);
    EXPECT_FALSE(*a == *circle);
    EXPECT_TRUE(__ZLVGeometry::isEqual(a, b));
    EXPECT_FALSE(__ZLVGeometry::isEqual(a, elsewhere));
    // Two nulls are equal, and a null on either side alone is not; the static form exists beside
    // operator== for pointers that may be null.
    EXPECT_TRUE(__ZLVGeometry::isEqual(nullptr, nullptr));
    EXPECT_FALSE(__ZLVGeometry::isEqual(a, nullptr));
    EXPECT_FALSE(__ZLVGeometry::isEqual(nullptr, a));
    // The stored-record comparison of any geometry (code 57) is the same equality.
    EXPECT_TRUE(ZLV::serializedTypeIsEqual<__ZLVGeometry>(__ZLVSerializedType::Geometry, a.get(), b.get()));
    EXPECT_FALSE(
        ZLV::serializedTypeIsEqual<__ZLVGeometry>(__ZLVSerializedType::Geometry, a.get(), elsewhere.get()));
    // The code of the concrete point class also accepts base-class pointers and finds the two
    // points equal.
    EXPECT_TRUE(ZLV::serializedTypeIsEqual<__ZLVGeometry>(__ZLVSerializedType::GeoPoint, a.get(), b.get()));
}

} // namespace
