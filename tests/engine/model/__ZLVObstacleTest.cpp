/*
 * Checks that building an obstacle from JSON demands a Polygon geometry and throws
 * __ZLVJsonDataError for the other kinds tried. The demand belongs to that constructor: an
 * obstacle made empty or read from a stored record may lack a polygon, and getPolygon then answers
 * an empty one. Its stored form is the plain feature record, so features and obstacles can be read
 * from each other's bytes.
 */
#include "engine/model/__ZLVObstacle.h"

#include <gtest/gtest.h>

#include <string>

#include "RecordBytes.h"
#include "engine/content/__ZLVJsonDataError.h"
#include "engine/core/JsonReader.h"
#include "support/LogCapture.h"

namespace {

// The geometry goes in unquoted as a JSON value, so the argument must be complete JSON by itself.
std::string obstacleText(const std::string& geometry) {
    return R"({"type": "Feature", "geometry": )" + geometry +
           R"(, "properties": {"fid": "0b8f1d2e-3c4a-4b5c-9d6e-7f8091a2b3c4", "typeCode": "wall", "lvl": 0}})";
}

// The first vertex is repeated to close the ring, which is why the outer ring is expected to have
// five points for four corners.
const char* kSquare =
    R"({"type": "Polygon", "coordinates": [[[14.5, 46.05], [14.5001, 46.05], [14.5001, 46.0501], [14.5, 46.0501], [14.5, 46.05]]]})";

TEST(ObstacleTest, OnlyAPolygonMakesAnObstacle) {
    struct Case {
        const char* name;
        std::string geometry;
        bool made;
    };
    const Case cases[] = {
        {"polygon", kSquare, true},
        {"point", R"({"type": "Point", "coordinates": [14.5, 46.05]})", false},
        {"circle", R"({"type": "Point", "coordinates": [14.5, 46.05], "radius": 3})", false},
        {"multipolygon",
         std::string(R"({"type": "MultiPolygon", "coordinates": [)") +
             R"([[[14.5, 46.05], [14.5001, 46.05], [14.5001, 46.0501], [14.5, 46.05]]]]})",
         false},
        {"line string", R"({"type": "LineString", "coordinates": [[14.5, 46.05], [14.5001, 46.05]]})", false},
    };
    for (const Case& c : cases) {
        LogCapture log;
        const JsonDocument document(obstacleText(c.geometry));
        ASSERT_TRUE(document.ok()) << c.name;
        if (c.made) {
            const __ZLVObstacle obstacle(document.root());
            EXPECT_EQ(obstacle.getPolygon().getOuter().size(), 5u) << c.name;
            EXPECT_TRUE(obstacle.getPolygon() ==
                        *std::dynamic_pointer_cast<__ZLVGeoPolygon>(obstacle.getGeometry()));
            continue;
        }
        try {
            // The throw has to come from this constructor, since the document itself was already
            // found to be well formed.
            const __ZLVObstacle obstacle(document.root());
            ADD_FAILURE() << c.name << ": made";
        } catch (const __ZLVJsonDataError& error) {
            EXPECT_STREQ(error.what(), "Obstacle should have Polygon geometry") << c.name;
        }
    }
}

TEST(ObstacleTest, PolygonTextAndStoredForm) {
    const JsonDocument document(obstacleText(kSquare));
    const __ZLVObstacle obstacle(document.root());
    // The qualified call skips the obstacle's override and gives the text of the feature inside
    // it.
    EXPECT_EQ(obstacle.toString(), "{__ZLVObstacle:  / " + obstacle.__ZLVFeature::toString() + "}");

    // An obstacle is stored as its feature record, under the feature's code.
    EXPECT_EQ(obstacle.getSerializedType(), __ZLVSerializedType::Feature);
    __ZLVObstacle back;
    EXPECT_TRUE(back.getPolygon().getOuter().empty()) << "no geometry gives an empty polygon";
    ASSERT_TRUE(record_bytes::read(record_bytes::write(obstacle), back));
    EXPECT_TRUE(back == obstacle);
    EXPECT_TRUE(back.getPolygon() == obstacle.getPolygon());

    // A feature holding another geometry answers an empty polygon.
    const __ZLVFeature pointFeature(obstacle.getFid(), "wall", std::make_shared<__ZLVGeoPoint>(46.05, 14.5),
                                    obstacle.getLocation(), "", {});
    __ZLVObstacle fromPoint;
    // Reading succeeds although the geometry is a point, so code that loads stored obstacles has
    // to expect an empty polygon.
    ASSERT_TRUE(record_bytes::read(record_bytes::write(pointFeature), fromPoint));
    EXPECT_TRUE(fromPoint.getPolygon().getOuter().empty());
}

} // namespace
