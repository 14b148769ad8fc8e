// Geofence records: kind, title, entry decisions with suppression, location quality, events, text and
// stored forms.
#include "engine/services/__ZLVGeofence.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "engine/core/JsonReader.h"
#include "engine/core/ZLVSerialization.h"
#include "engine/services/__ZLVGeofenceManagerConfiguration.h"
#include "support/LogCapture.h"

namespace {

// A square of about 22 m around (14.5, 46.05).
const char* kSquare = R"({"type": "Polygon", "coordinates": [[[14.4999, 46.0499], [14.5001, 46.0499],
    [14.5001, 46.0501], [14.4999, 46.0501], [14.4999, 46.0499]]]})";

// Both string arguments are pasted into the JSON as they are, so each must be empty or begin with
// a comma. The identifier is the same for all geofences made here. EXPECT is used because ASSERT
// cannot be used in a function that returns a value.
std::shared_ptr<__ZLVGeofence> geofence(const std::string& location, const std::string& properties = "",
                                        const char* geometry = kSquare) {
    const std::string text =
        std::string(R"({"type": "Feature", "geometry": )") + geometry +
        R"(, "properties": {"fid": "5b8f1d2e-3c4a-4b5c-9d6e-7f8091a2b3c4", "typeCode": "zone")" + location +
        properties + "}}";
    const JsonDocument document(text);
    EXPECT_TRUE(document.ok()) << text;
    return std::make_shared<__ZLVGeofence>(document.root());
}

// Site, building and level together make a level geofence; leaving out the building, as one case
// below does, makes it global.
const std::string kLevel = R"(, "sid": 12, "bid": 3, "lvl": 1)";

const __ZLVGeofenceManagerConfiguration& defaults() {
    static const __ZLVGeofenceManagerConfiguration configuration(false);
    return configuration;
}

TEST(GeofenceTest, KindAndTitle) {
    EXPECT_EQ(geofence(kLevel)->getType(), __ZLVGeofence::kLevelGeofence);
    // A site and a level without a building are not enough.
    EXPECT_EQ(geofence(R"(, "sid": 12, "lvl": 1)")->getType(), __ZLVGeofence::kGlobalGeofence);
    EXPECT_EQ(geofence("")->getType(), __ZLVGeofence::kGlobalGeofence);

    EXPECT_EQ(geofence(kLevel, R"(, "name": "Food court", "title": "x")")->getTitle(), "Food court");
    // An empty name gives way to the title.
    EXPECT_EQ(geofence(kLevel, R"(, "name": "", "title": "Hall")")->getTitle(), "Hall");
    // A name of the wrong type reads as empty text and does not fall back to the title.
    EXPECT_EQ(geofence(kLevel, R"(, "name": 5, "title": "Hall")")->getTitle(), "");
    EXPECT_EQ(geofence(kLevel)->getTitle(), "");

    const __ZLVGeoCircle circle = geofence(kLevel)->getGeoCircle();
    EXPECT_NEAR(circle.getCenter().getLat(), 46.05, 1e-6);
    // At this latitude 0.0001 degrees is about 11.1 m north and 7.7 m east, so the corners lie
    // about 13.5 m from the centre.
    EXPECT_NEAR(circle.getRadius(), 13.0, 1.5);
}

// A change that comes soon after the last one is held back until it has lasted: 20 s is too short
// and 30 s is enough. The exit seen at 1010 is therefore reported at 1040. The entry at 1050 comes
// 40 s after that change and counts at once.
TEST(GeofenceTest, EntriesAndExitsWithSuppression) {
    const auto zone = geofence(kLevel);
    auto events = zone->applyInsideState(true, 1000, defaults());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].getType(), __ZLVGeofenceEventType::Enter);
    EXPECT_EQ(events[0].getTimestamp(), 1000);
    EXPECT_EQ(events[0].getGeofence(), zone);
    EXPECT_EQ(zone->getState(), __ZLVGeofenceStateData(1000, 1000, true));
    EXPECT_TRUE(zone->isInside());

    // observation time, inside, expected event (-1: none)
    const struct {
        int64_t time;
        bool inside;
        int event;
    } steps[] = {{1010, false, -1},
                 {1030, false, -1},
                 {1040, false, 1},
                 {1041, false, -1},
                 // a change long after the last one counts at once
                 {1050, true, 0},
                 {1060, false, -1},
                 {1070, true, -1},
                 {1080, false, -1},
                 {1100, false, -1},
                 {1110, false, 1}};
    // Steps build on each other, since the geofence keeps its state between calls. Going back
    // inside at 1070 cancels the exit pending since 1060 without an event, and the wait starts
    // anew at 1080, so 1100 is still too early and 1110 reports the exit.
    for (const auto& step : steps) {
        events = zone->applyInsideState(step.inside, step.time, defaults());
        if (step.event < 0) {
            EXPECT_TRUE(events.empty()) << step.time;
        } else {
            ASSERT_EQ(events.size(), 1u) << step.time;
            EXPECT_EQ(static_cast<int>(events[0].getType()), step.event) << step.time;
        }
    }
    // After the exit the entry time is cleared, while the trigger time stays at 1080, when the
    // change was first seen, and not at 1110, when it was reported.
    EXPECT_EQ(zone->getState(), __ZLVGeofenceStateData(0, 1080, false));
}

TEST(GeofenceTest, PolygonTimelineFromLocations) {
    const auto zone = geofence(kLevel);
    const __ZLVLocation inside(__ZLVGeoPoint(46.05, 14.5), 1, 12, 3);
    // This point is 0.0003 degrees, about 33 m, north of the centre and so some 22 m beyond the
    // edge of the square.
    const __ZLVLocation outside(__ZLVGeoPoint(46.0503, 14.5), 1, 12, 3);
    // time, location, expected event (-1: none)
    const struct {
        int64_t time;
        // A reference, so both locations must be declared before the table and outlive it.
        const __ZLVLocation& location;
        int event;
    } steps[] = {{1000, inside, 0}, {1010, outside, -1}, {1030, outside, -1}, {1040, outside, 1}};
    for (const auto& step : steps) {
        const auto events = zone->evaluateLocation(step.location, step.time, defaults());
        if (step.event < 0) {
            EXPECT_TRUE(events.empty()) << step.time;
        } else {
            ASSERT_EQ(events.size(), 1u) << step.time;
            EXPECT_EQ(static_cast<int>(events[0].getType()), step.event) << step.time;
            // An event carries the time of the observation that released it, 1040 for the exit and
            // not 1010.
            EXPECT_EQ(events[0].getTimestamp(), step.time);
        }
    }
}

TEST(GeofenceTest, ObservedByLocationsAndServiceEvents) {
    const auto zone = geofence(kLevel);
    const __ZLVGeoPoint centre(46.05, 14.5);
    // The right coordinates on another level do not count as inside. This leaves no pending change
    // behind, as the same point on level 1 enters at the same time.
    EXPECT_TRUE(zone->evaluateLocation(__ZLVLocation(centre, 2, 12, 3), 1000, defaults()).empty());
    EXPECT_EQ(zone->evaluateLocation(__ZLVLocation(centre, 1, 12, 3), 1000, defaults()).size(), 1u);

    // A global geofence is entered within 2.5 times its radius and left beyond 4 times it (by default),
    // so a user between the two stays where they were instead of flapping in and out.
    const auto global = geofence("");
    const __ZLVGeoCircle circle = global->getGeoCircle();
    // The factor 3.25 lies between the two limits. A degree of latitude is about 111195 m, and
    // moving due north avoids the shrinking of longitude.
    const auto between = __ZLVLocation(__ZLVGeoPoint(
        circle.getCenter().getLat() + 3.25 * circle.getRadius() / 111195.0, circle.getCenter().getLon()));
    // Makes sure that the conversion from metres to degrees is good to 0.1 m before the results
    // below rely on it.
    ASSERT_NEAR(between.distanceTo(__ZLVLocation(circle.getCenter())), 3.25 * circle.getRadius(), 0.1);
    EXPECT_TRUE(global->evaluateLocation(between, 900, defaults()).empty()) << "not entered from outside";
    __ZLVGeofenceServiceEvent event;
    event.type = __ZLVGeofenceEventType::Exit;
    // An exit from a geofence that was never entered yields no event.
    EXPECT_TRUE(global->evaluateServiceEvent(event, 1000, defaults()).empty());
    event.type = __ZLVGeofenceEventType::Enter;
    // The event's identifier is still the default and the entry counts all the same, so choosing
    // the geofence an event belongs to is up to the caller.
    EXPECT_EQ(global->evaluateServiceEvent(event, 1000, defaults()).size(), 1u);
    EXPECT_TRUE(global->evaluateLocation(between, 1100, defaults()).empty()) << "not left from inside";
    // About 1.1 km north is far beyond four radii of roughly 13.5 m, and 200 s after the entry
    // nothing is held back.
    EXPECT_EQ(global->evaluateLocation(__ZLVLocation(__ZLVGeoPoint(46.06, 14.5)), 1200, defaults()).size(),
              1u);
}

TEST(GeofenceTest, LocationQualityOfAGlobalGeofence) {
    // A circle of radius 20 m: 130 m away with 100 m accuracy is not enough, 110 m is.
    const auto global = geofence("", "", R"({"type": "Point", "coordinates": [14.5, 46.05], "radius": 20})");
    const __ZLVGeoCircle circle = global->getGeoCircle();
    ASSERT_DOUBLE_EQ(circle.getRadius(), 20);
    const auto at = [](double metresNorth) {
        return __ZLVLocation(__ZLVGeoPoint(46.05 + metresNorth / 111195.0, 14.5));
    };
    // The results fit a limit of radius plus accuracy, 20 + 100 = 120 m, with 130 m beyond it and
    // 110 m within.
    EXPECT_FALSE(global->isLocationGoodEnough(at(130), 100));
    EXPECT_TRUE(global->isLocationGoodEnough(at(110), 100));
    // Once the user is inside, distance no longer decides but accuracy does: 40 m passes even 500
    // m away, while 41 m fails at the very centre.
    global->setState(__ZLVGeofenceStateData(1000, 1000, true));
    EXPECT_TRUE(global->isLocationGoodEnough(at(500), 40));
    EXPECT_FALSE(global->isLocationGoodEnough(at(0), 41));

    // A level geofence sets no such limits on distance or accuracy, but a default-constructed
    // location is still refused.
    EXPECT_TRUE(geofence(kLevel)->isLocationGoodEnough(at(5000), 1e9));
    EXPECT_FALSE(geofence(kLevel)->isLocationGoodEnough(__ZLVLocation(), 1));
}

TEST(GeofenceTest, EventsCompareByGeofenceObject) {
    // Two records read from the same text are equal in value yet remain separate objects, which is
    // what the event comparisons below depend on.
    const auto a = geofence(kLevel);
    const auto b = geofence(kLevel);
    EXPECT_TRUE(*a == *b);
    EXPECT_TRUE(__ZLVGeofenceEvent(a, __ZLVGeofenceEventType::Enter, 1) ==
                __ZLVGeofenceEvent(a, __ZLVGeofenceEventType::Enter, 2));
    EXPECT_FALSE(__ZLVGeofenceEvent(a, __ZLVGeofenceEventType::Enter, 1) ==
                 __ZLVGeofenceEvent(b, __ZLVGeofenceEventType::Enter, 1));
    // A missing geofence and a type outside the enumeration still give readable text.
    EXPECT_EQ(__ZLVGeofenceEvent(nullptr, static_cast<__ZLVGeofenceEventType>(7), 5).toString(),
              "{__ZLVGeofenceEvent: geofence=null, type=N/A, timestamp=5, }");

    __ZLVGeofenceServiceEvent one;
    one.identifier = a->getFid();
    one.geoCircle = a->getGeoCircle();
    one.timestamp = 1;
    __ZLVGeofenceServiceEvent two = one;
    two.timestamp = 2;
    // The time does not take part in the comparison, but the type does.
    EXPECT_TRUE(one == two);
    two.type = __ZLVGeofenceEventType::Exit;
    EXPECT_FALSE(one == two);
}

TEST(GeofenceTest, StoredWithoutItsState) {
    const auto zone = geofence(kLevel, R"(, "name": "Food court")");
    // Entering first gives the geofence a state that differs from the default, without which the
    // check of the state read back would prove nothing.
    zone->applyInsideState(true, 1000, defaults());
    std::stringstream stream;
    ASSERT_TRUE(ZLV::serialize(stream, zone));
    std::shared_ptr<__ZLVGeofence> back;
    ASSERT_TRUE(ZLV::deserialize(stream, back));
    ASSERT_TRUE(back);
    // Equality leaves the state out: one of the two is inside and the other is not.
    EXPECT_TRUE(*back == *zone);
    EXPECT_EQ(back->getState(), __ZLVGeofenceStateData());
    // Read back, it is owned by the pointer and can make events.
    EXPECT_EQ(back->applyInsideState(true, 1000, defaults()).at(0).getGeofence(), back);

    const std::string text = zone->toString();
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(text.rfind("{__ZLVGeofence:  / {__ZLVFeature: ", 0), 0u);
    EXPECT_NE(
        text.find("state={__ZLVGeofenceStateData: timeEntered=1000, timeTriggered=1000, wasInside=1}, }"),
        std::string::npos);
}

} // namespace
