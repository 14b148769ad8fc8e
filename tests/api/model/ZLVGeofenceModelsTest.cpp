// The geofence models over the sample mall's geofences and hand-made records: enclosing circles against a
// brute-force oracle, equality, events, and region crossings through the engine value and back.
#include "api/model/ZLVGeofence.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "api/model/ZLVGeoCircle.h"
#include "api/model/ZLVGeoPoint.h"
#include "api/model/ZLVGeofenceEvent.h"
#include "api/model/ZLVGeofenceServiceEvent.h"
#include "engine/core/JsonReader.h"
#include "engine/model/__ZLVGeometry.h"
#include "engine/services/__ZLVGeofence.h"
#include "engine/services/__ZLVGeofenceEvent.h"
#include "engine/services/__ZLVGeofenceServiceEvent.h"
#include "platform/location/ZLVCircularRegion.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/SampleMallGeofences.h"

namespace {

// The smallest circle around planar points, by trying every circle through two or three of them: slow,
// obviously right, and independent of the engine's algorithm.
struct OracleCircle {
    // A negative radius marks that no circle has been accepted yet.
    double x = 0, y = 0, r = -1;
};

// The smallest enclosing circle is fixed either by two points as its diameter or by three points
// on its edge, so trying all pairs and triples must meet it. Candidates grow with the cube of the
// point count and each is checked against all points, which suits only short outlines. With fewer
// than two points the loops propose nothing and the radius stays -1.
OracleCircle oracleEnclosingCircle(const std::vector<std::pair<double, double>>& points) {
    OracleCircle best;
    // Drops a candidate as soon as one point lies outside it, and otherwise keeps it if it is the
    // first or the smallest so far.
    const auto consider = [&](double x, double y, double r) {
        for (const auto& [px, py] : points) {
            // The small slack keeps rounding from rejecting a circle because of the very points it
            // was drawn through.
            if (std::hypot(px - x, py - y) > r + 1e-6) {
                return;
            }
        }
        if (best.r < 0 || r < best.r) {
            best = {x, y, r};
        }
    };
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            const auto [ax, ay] = points[i];
            const auto [bx, by] = points[j];
            // The pair as a diameter: the centre is the midpoint and the radius half the distance.
            consider((ax + bx) / 2, (ay + by) / 2, std::hypot(ax - bx, ay - by) / 2);
            for (size_t k = j + 1; k < n; ++k) {
                const auto [cx, cy] = points[k];
                // This is four times the signed area of the triangle. It is near zero when the
                // points lie on a line, where no circle passes through all three and the division
                // below would blow up; the pair of outer points already covers that case.
                const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
                if (std::abs(d) < 1e-9) {
                    continue;
                }
                // The centre is the point equally far from all three. For (0,0), (4,0) and (0,3),
                // d is 24 and the squared lengths are 0, 16 and 9, which gives ux = 48/24 = 2, uy
                // = 36/24 = 1.5 and a radius of 2.5. That is the same circle as the one on the
                // pair (4,0) and (0,3), as expected for a right triangle.
                const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
                const double ux = (a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d;
                const double uy = (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d;
                consider(ux, uy, std::hypot(ax - ux, ay - uy));
            }
        }
    }
    return best;
}

// Metres per degree of latitude on the mean Earth sphere.
constexpr double kModelsMetresPerDegree = 6371008.8 * std::numbers::pi / 180;

// The outer ring's vertices of a polygon feature's GeoJSON text, as (longitude, latitude).
std::vector<std::pair<double, double>> outerRing(const __ZLVGeofence& geofence) {
    const nlohmann::json coordinates = geofence.getGeometry()->toJson()["coordinates"][0];
    std::vector<std::pair<double, double>> ring;
    // Writing the bound as i + 1 also keeps an empty array from wrapping the unsigned size around.
    // Five stored positions give four vertices.
    for (size_t i = 0; i + 1 < coordinates.size(); ++i) { // the last vertex repeats the first
        ring.emplace_back(coordinates[i][0].get<double>(), coordinates[i][1].get<double>());
    }
    return ring;
}

std::shared_ptr<__ZLVGeofence> readGeofence(const std::string& text) {
    const JsonDocument document(text);
    EXPECT_TRUE(document.ok()) << text;
    return std::make_shared<__ZLVGeofence>(document.root());
}

const char* const kSquareId = "0e6f5a4b-3c2d-4e1f-8a9b-0c1d2e3f4a5b";

// A square of about 111 m a side around (46.05, 14.5), global (no indoor place).
std::shared_ptr<__ZLVGeofence> squareGeofence(const std::string& name) {
    // The sides are 0.0010 degrees of latitude, about 111 m, and 0.0014 degrees of longitude,
    // which at this latitude is about 108 m. The identifier is the same for each name, so two
    // squares with different names differ in title alone.
    return readGeofence(std::string(R"({"type": "Feature", "geometry": {"type": "Polygon", "coordinates":
        [[[14.4993, 46.0495], [14.5007, 46.0495], [14.5007, 46.0505], [14.4993, 46.0505], [14.4993, 46.0495]]]},
        "properties": {"fid": ")") +
                        kSquareId + R"(", "typeCode": "geofence", "name": ")" + name + R"("}})");
}

TEST(ZLVGeofenceTest, SampleMallPolygonsReportTheirSmallestEnclosingCircleNotTheirBoxes) {
    auto records = sample_mall::globalGeofences();
    const auto site = sample_mall::siteGeofences();
    // The loop below takes index 0 to be the one global geofence and the rest to be level ones, so
    // there must be exactly one global record and it must come first.
    ASSERT_EQ(records.size(), 1u);
    ASSERT_FALSE(site.empty());
    records.insert(records.end(), site.begin(), site.end());
    for (size_t i = 0; i < records.size(); ++i) {
        const auto model = ZLVGeofence::initWithGeofence(records[i]);
        ASSERT_TRUE(model);
        // Names the outline in failure messages, as the same checks run for each geofence.
        SCOPED_TRACE(model->title());
        EXPECT_EQ(model->type(), i == 0 ? ZLVGeofenceTypeGlobal : ZLVGeofenceTypeLevel);

        // The oracle works in a local plane (east, north metres) around the first vertex.
        const auto ring = outerRing(*records[i]);
        const double lon0 = ring[0].first, lat0 = ring[0].second;
        // A degree of longitude shrinks with the cosine of the latitude, so the two axes need
        // different scales. Measuring from the first vertex also keeps the numbers small, which
        // helps the oracle's squared terms keep their precision.
        const double east = kModelsMetresPerDegree * std::cos(lat0 * std::numbers::pi / 180);
        std::vector<std::pair<double, double>> plane;
        // The starting bounds are far outside any real distance, so the first vertex replaces all
        // four.
        double minX = 1e18, maxX = -1e18, minY = 1e18, maxY = -1e18;
        for (const auto& [lon, lat] : ring) {
            plane.emplace_back((lon - lon0) * east, (lat - lat0) * kModelsMetresPerDegree);
            minX = std::min(minX, plane.back().first);
            maxX = std::max(maxX, plane.back().first);
            minY = std::min(minY, plane.back().second);
            maxY = std::max(maxY, plane.back().second);
        }
        const OracleCircle oracle = oracleEnclosingCircle(plane);
        const ZLVCoordinate centre = model->coordinate();
        // The model's centre is moved into the same plane before it is compared with the oracle's.
        const double dx = (centre.longitude - lon0) * east - oracle.x;
        const double dy = (centre.latitude - lat0) * kModelsMetresPerDegree - oracle.y;
        // The sphere and the engine's ellipsoid differ by a few parts in a thousand.
        EXPECT_LT(std::hypot(dx, dy), 0.005 * oracle.r + 0.05);
        // The tolerance grows with the circle: for a radius of 50 m it is 0.005 * 50 + 0.05 = 0.30
        // m.
        EXPECT_NEAR(model->radius(), oracle.r, 0.005 * oracle.r + 0.05);
        // The circle around the bounding box is clearly larger on every one of these outlines.
        EXPECT_LT(model->radius(), std::hypot(maxX - minX, maxY - minY) / 2 - 1.0);
    }
}

TEST(ZLVGeofenceTest, ContainmentIsTheGeometrysAndEqualityFollowsIdentifierTitleAndCircle) {
    const auto record = squareGeofence("Plaza");
    EXPECT_EQ(ZLVGeofence::initWithGeofence(nullptr), nullptr);
    const auto model = ZLVGeofence::initWithGeofence(record);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->type(), ZLVGeofenceTypeGlobal);
    EXPECT_EQ(model->title(), "Plaza");
    EXPECT_EQ(model->title(), model->title());
    // The centre is inside. The next point lies about 5.6 m beyond the north edge, some 61 m from
    // the centre, while the enclosing circle has a radius of about 77 m; a test against the circle
    // would wrongly accept it.
    EXPECT_TRUE(model->containsCoordinate({46.05, 14.5}));
    // Inside the enclosing circle, outside the square.
    EXPECT_FALSE(model->containsCoordinate({46.0505 + 0.00005, 14.5}));
    // About 1.1 km north of the centre, so outside the circle as well as the square.
    EXPECT_FALSE(model->containsCoordinate({46.06, 14.5}));
    EXPECT_EQ(model->description(),
              std::string("ZLVGeofence: identifier (") + kSquareId + ") |title (Plaza)");

    // Two views of one record, and a view of a copy of it, are equal and hash alike; another title is not.
    const auto again = ZLVGeofence::initWithGeofence(record);
    const auto copy = ZLVGeofence::initWithGeofence(std::make_shared<__ZLVGeofence>(*record));
    const auto renamed = ZLVGeofence::initWithGeofence(squareGeofence("Market"));
    // The views are separate objects, so the equalities below can't come from comparing addresses.
    EXPECT_NE(again.get(), model.get());
    EXPECT_TRUE(*model == *again);
    EXPECT_TRUE(*model == *copy);
    EXPECT_EQ(model->hash(), copy->hash());
    EXPECT_FALSE(*model == *renamed);
    // The set uses both the hash and equality: the first three collapse into one entry, and the
    // renamed one adds the second.
    const std::unordered_set<ZLVGeofence> set{*model, *again, *copy, *renamed};
    EXPECT_EQ(set.size(), 2u);
}

TEST(ZLVGeofenceEventTest, TypesTheGeofenceAndTheDate) {
    struct Case {
        int32_t engineType;
        int32_t publicType;
    };
    // Only engine type 0 is an entry. The values 7 and -3 have no name of their own and still come
    // out as an exit.
    const Case cases[] = {{0, ZLVGeofenceEventTypeEnter}, {1, ZLVGeofenceEventTypeExit}, {7, 1}, {-3, 1}};
    const auto record = squareGeofence("Plaza");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.engineType);
        const auto event = ZLVGeofenceEvent::initWithGeofenceEvent(std::make_shared<__ZLVGeofenceEvent>(
            record, static_cast<__ZLVGeofenceEventType>(c.engineType), 1'700'000'123));
        ASSERT_TRUE(event);
        EXPECT_EQ(event->type(), c.publicType);
        // The date is a floating-point count of seconds; a whole number of this size is held
        // exactly, so no tolerance is needed.
        EXPECT_EQ(event->date(), 1'700'000'123.0);
    }
    EXPECT_EQ(ZLVGeofenceEvent::initWithGeofenceEvent(nullptr), nullptr);

    const auto entry = ZLVGeofenceEvent::initWithGeofenceEvent(
        std::make_shared<__ZLVGeofenceEvent>(record, __ZLVGeofenceEventType::Enter, 10));
    // Differs from the entry above only in its time, and the two must still be equal: the date
    // takes no part in equality or in the hash.
    const auto laterEntry = ZLVGeofenceEvent::initWithGeofenceEvent(
        std::make_shared<__ZLVGeofenceEvent>(record, __ZLVGeofenceEventType::Enter, 20));
    const auto exit = ZLVGeofenceEvent::initWithGeofenceEvent(
        std::make_shared<__ZLVGeofenceEvent>(record, __ZLVGeofenceEventType::Exit, 10));
    // A new geofence view on every call, equal to the last.
    EXPECT_NE(entry->geofence().get(), entry->geofence().get());
    EXPECT_TRUE(*entry->geofence() == *ZLVGeofence::initWithGeofence(record));
    EXPECT_TRUE(*entry == *laterEntry);
    EXPECT_EQ(entry->hash(), laterEntry->hash());
    EXPECT_FALSE(*entry == *exit);
    EXPECT_EQ(entry->description(),
              "ZLVGeofenceEvent: geofence (" + entry->geofence()->description() + ") || type (0)");
    // Has the same type and time as the exit event, so only the absent geofence can make them
    // unequal; the comparison has to cope with a null on one side.
    const auto orphan = ZLVGeofenceEvent::initWithGeofenceEvent(
        std::make_shared<__ZLVGeofenceEvent>(nullptr, __ZLVGeofenceEventType::Exit, 10));
    EXPECT_EQ(orphan->geofence(), nullptr);
    EXPECT_FALSE(*orphan == *exit);
}

TEST(ZLVGeofenceServiceEventTest, OnlyATextStartingWithThePrefixNamesOneOfOurRegions) {
    struct Case {
        const char* text;
        bool ours;
    };
    // The prefix counts only at the very start, in lower case and with its final dash. The prefix
    // alone is accepted too, and leaves an empty identifier.
    const Case cases[] = {
        {"zlv-geofence-0e6f5a4b-3c2d-4e1f-8a9b-0c1d2e3f4a5b", true},
        {"zlv-geofence-", true},
        {"other-zlv-geofence-0e6f5a4b-3c2d-4e1f-8a9b-0c1d2e3f4a5b", false},
        {"zlv-geofence", false},
        {"ZLV-GEOFENCE-0e6f5a4b", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ZLVGeofenceServiceEvent::isZelvorGeofenceIdentifier(c.text), c.ours);
        // A region of someone else keeps its whole identifier.
        const ZLVCircularRegion region{c.text, 46.05, 14.5, 80};
        const auto event = ZLVGeofenceServiceEvent::initWithCircularRegion(&region, 0);
        ASSERT_TRUE(event);
        // The prefix is 13 characters long, and it is cut off only where the text was recognised
        // as ours.
        EXPECT_EQ(event->identifier(), c.ours ? std::string(c.text).substr(13) : std::string(c.text));
    }
    EXPECT_EQ(ZLVGeofenceServiceEvent::initWithCircularRegion(nullptr, 0), nullptr);
}

TEST(ZLVGeofenceServiceEventTest, ARegionCrossingKeepsItsFieldsThroughTheEngineValueAndBack) {
    // The clock counts microseconds and must be set before the event is built, which takes its
    // timestamp from it. The remaining 987654 microseconds are cut off, not rounded up to the next
    // second.
    ManualClock clock(1'700'000'123'987'654);
    const ZLVCircularRegion region{std::string("zlv-geofence-") + kSquareId, 46.05, 14.5, 80};
    const auto exit = ZLVGeofenceServiceEvent::initWithCircularRegion(&region, ZLVGeofenceEventTypeExit);
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->identifier(), kSquareId);
    // The getter for the full text puts the prefix back, so it matches the region's own identifier
    // again.
    EXPECT_EQ(exit->getZelvorGeofenceIdentifier(), region.identifier);
    EXPECT_EQ(exit->type(), 1);
    EXPECT_EQ(exit->timestamp(), 1'700'000'123); // whole seconds
    // The extra parentheses are needed because the preprocessor does not treat braces as grouping
    // and would split the macro's arguments at the comma.
    EXPECT_EQ(exit->geoCircle()->center()->coordinate(), (ZLVCoordinate{46.05, 14.5}));
    EXPECT_EQ(exit->geoCircle()->radius(), 80);

    // Here the identifier text is parsed into the engine's uuid type and the public type number
    // into the engine's enum.
    const __ZLVGeofenceServiceEvent engine = exit->cpp();
    EXPECT_EQ(engine.identifier.toString(), kSquareId);
    EXPECT_EQ(engine.type, __ZLVGeofenceEventType::Exit);
    EXPECT_EQ(engine.geoCircle.getCenter().getLat(), 46.05);
    EXPECT_EQ(engine.geoCircle.getCenter().getLon(), 14.5);
    EXPECT_EQ(engine.geoCircle.getRadius(), 80);
    EXPECT_EQ(engine.timestamp, 1'700'000'123);
    const auto back = ZLVGeofenceServiceEvent::initWithGeofenceServiceEvent(engine);
    // The way back restores enough for equality, hash and description to match the original event.
    EXPECT_TRUE(*back == *exit);
    EXPECT_EQ(back->hash(), exit->hash());
    EXPECT_EQ(back->description(), "ZLVGeofenceServiceEvent: identifier (" + std::string(kSquareId) +
                                       ") |geo circle (" + exit->geoCircle()->description() +
                                       ") | type (1) | timestamp (1700000123)");

    // The engine's text form is lower case; a public type other than 0 is an exit; an engine type other
    // than 0 comes back as 1.
    const ZLVCircularRegion upper{"zlv-geofence-0E6F5A4B-3C2D-4E1F-8A9B-0C1D2E3F4A5B", 46.05, 14.5, 80};
    const auto odd = ZLVGeofenceServiceEvent::initWithCircularRegion(&upper, 5);
    // The public object keeps the odd number as given; it is narrowed only on conversion, so a
    // trip through the engine would turn 5 into 1.
    EXPECT_EQ(odd->type(), 5);
    EXPECT_EQ(odd->cpp().type, __ZLVGeofenceEventType::Exit);
    EXPECT_EQ(ZLVGeofenceServiceEvent::initWithGeofenceServiceEvent(odd->cpp())->identifier(), kSquareId);
    // Changes a copy, so only the type differs from the engine value already checked above.
    __ZLVGeofenceServiceEvent seven = engine;
    seven.type = static_cast<__ZLVGeofenceEventType>(7);
    EXPECT_EQ(ZLVGeofenceServiceEvent::initWithGeofenceServiceEvent(seven)->type(), 1);

    // An identifier that is not one becomes the all-zero identifier, with the engine's warning.
    const ZLVCircularRegion foreign{"gate 4", 46.05, 14.5, 80};
    // Must be in place before the conversion on the next line, which is where the text is parsed
    // and the warning written.
    LogCapture log;
    EXPECT_EQ(ZLVGeofenceServiceEvent::initWithCircularRegion(&foreign, 0)->cpp().identifier, __ZLVUuid());
    EXPECT_TRUE(log.contains("Trying to parse invalid uuid `gate 4`"));
}

} // namespace
