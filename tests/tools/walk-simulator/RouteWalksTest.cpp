// Walks along the library's own routes over the sample mall: the walker keeps to the pathfinder's drawn
// route and changes level exactly at its portal nodes, climbs stairs at the stairs pace and rides lifts
// standing still while the altimeter follows, hears the beacons of the level it is passing, and the
// position manager, fed all of it, follows the walker onto the arrival level.
#include "tools/walk-simulator/RouteWalks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/__ZLVConversionHelper.h"
#include "engine/input/__ZLVStepDetector.h"
#include "engine/routing/__ZLVPathfinderHelper.h"
#include "support/PositionWalkRun.h"
#include "support/TempFolder.h"
#include "tools/walk-simulator/PacedClock.h"

namespace {

using walk_simulator::PortalKind;

// The mall and its pathfinder are read and prepared once for the whole program: the slow part.
const walk_simulator::Mall& routeWalksMall() {
    static const walk_simulator::Mall mall;
    return mall;
}

walk_simulator::RouteWalks& routeWalks() {
    static walk_simulator::RouteWalks walks(routeWalksMall());
    return walks;
}

// Distance (m) from `p` to the segment from `a` to `b`.
double routeWalksSegmentDistance(const __ZLVPoint& p, const __ZLVPoint& a, const __ZLVPoint& b) {
    const double dx = b.getX() - a.getX();
    const double dy = b.getY() - a.getY();
    const double lengthSquared = dx * dx + dy * dy;
    double f = 0.0;
    if (lengthSquared > 0.0) {
        f = std::clamp(((p.getX() - a.getX()) * dx + (p.getY() - a.getY()) * dy) / lengthSquared, 0.0, 1.0);
    }
    return std::hypot(p.getX() - (a.getX() + f * dx), p.getY() - (a.getY() + f * dy));
}

// A walk's point in the pathfinder's frame (about the routing's centre), through its geographic point.
__ZLVPoint routeWalksRoutingPoint(const __ZLVPoint& walkPoint) {
    const __ZLVGeoPoint geo =
        __ZLVConversionHelper::toExternalCoordinates(walkPoint, routeWalksMall().reference());
    return __ZLVConversionHelper::toInternalCoordinates(geo, routeWalks().routing().centre);
}

// The moments (s into the walk) at which the engine's step detector, fed the walk's motion samples,
// counted a step.
std::vector<double> routeWalksStepTimes(const walk_simulator::Walk& walk) {
    __ZLVStepDetector detector(nullptr);
    std::vector<double> times;
    const __ZLVTime::TimePoint start{std::chrono::seconds(1'700'000'000)};
    for (const auto& sample : walk.inertial) {
        const auto data = sample.toInertialData(start + __ZLVTime::toDuration(sample.seconds));
        const double before = detector.getDistance();
        detector.processSample(data.getAccelerometer(), data.getOrientation(), data.getTimestamp());
        if (detector.getDistance() > before) {
            times.push_back(sample.seconds);
        }
    }
    return times;
}

size_t routeWalksCountBetween(const std::vector<double>& times, double from, double to) {
    return static_cast<size_t>(
        std::count_if(times.begin(), times.end(), [&](double t) { return t > from && t <= to; }));
}

// The altimeter's mean relative altitude over [from, to].
double routeWalksMeanAltitude(const walk_simulator::Walk& walk, double from, double to) {
    double sum = 0.0;
    int count = 0;
    for (const auto& sample : walk.barometer) {
        if (sample.seconds >= from && sample.seconds <= to) {
            sum += sample.relativeAltitude;
            ++count;
        }
    }
    EXPECT_GT(count, 0) << "no altimeter sample in [" << from << ", " << to << "]";
    return count > 0 ? sum / count : 0.0;
}

TEST(RouteWalksTest, AWalkFromAShopOnF1ToAShopOnF3KeepsToTheRouteAndChangesLevelAtItsPortalNodes) {
    struct Case {
        const char* from;
        const char* to;
        size_t changes; // as the route takes them: a lift straight up, or two flights of stairs
    };
    for (const Case& c : {Case{"TOMMY HILFIGER", "kangpule", 1}, Case{"bishengke", "kangpule", 2}}) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        const auto result = routeWalks().walk(21, c.from, c.to);
        ASSERT_TRUE(result.found) << result.reason;
        const auto& walk = result.walk;
        const auto nodes = result.route->getNodes();
        ASSERT_GE(nodes.size(), 2u);
        EXPECT_EQ(nodes.front().getPosition().getLevelIndex(), 1);
        EXPECT_EQ(nodes.back().getPosition().getLevelIndex(), 3);
        EXPECT_EQ(walk.level, 1);
        EXPECT_EQ(walk.levelAt(walk.seconds), 3);

        // On the route at every second, on a stretch of the level the walker is on.
        for (double t = 0.0; t <= walk.seconds + 1.0; t += 1.0) {
            SCOPED_TRACE(t);
            const double at = std::min(t, walk.seconds);
            const __ZLVPoint p = routeWalksRoutingPoint(walk.positionAt(at));
            const int32_t level = walk.levelAt(at);
            double nearest = 1e9;
            for (size_t i = 0; i + 1 < nodes.size(); ++i) {
                const auto& a = nodes[i].getPosition();
                const auto& b = nodes[i + 1].getPosition();
                if (a.getLevelIndex() == level || b.getLevelIndex() == level) {
                    nearest = std::min(nearest, routeWalksSegmentDistance(p, a.getPoint(), b.getPoint()));
                }
            }
            EXPECT_LT(nearest, 0.01);
        }
        // The route's whole drawn length, walked; the length the route reports is taken along its
        // simplified nodes, a little shorter.
        const double drawn = __ZLVPathfinderHelper::getPathLength(nodes);
        EXPECT_NEAR(walk.distanceAt(walk.seconds), drawn, 0.01);
        EXPECT_NEAR(walk.distanceAt(walk.seconds), result.route->getWalkingDistance(), 0.02 * drawn);
        EXPECT_NEAR(
            routeWalksRoutingPoint(walk.positionAt(0.0)).distanceTo(nodes.front().getPosition().getPoint()),
            0.0, 0.01);
        EXPECT_NEAR(routeWalksRoutingPoint(walk.positionAt(walk.seconds))
                        .distanceTo(nodes.back().getPosition().getPoint()),
                    0.0, 0.01);

        // Each level change at a pair of the route's portal nodes, by the kind they name.
        size_t k = 0;
        for (size_t i = 0; i + 1 < nodes.size(); ++i) {
            const auto& a = nodes[i];
            const auto& b = nodes[i + 1];
            if (a.getPosition().getLevelIndex() == b.getPosition().getLevelIndex()) {
                continue;
            }
            ASSERT_LT(k, walk.levelChanges.size());
            const auto& change = walk.levelChanges[k++];
            EXPECT_TRUE(a.isPortal() && b.isPortal());
            EXPECT_EQ(a.getPortalGroupId(), b.getPortalGroupId());
            EXPECT_EQ(change.fromLevel, a.getPosition().getLevelIndex());
            EXPECT_EQ(change.toLevel, b.getPosition().getLevelIndex());
            EXPECT_EQ(change.kind, a.getTypeCode().find("lift") != std::string::npos ? PortalKind::Lift
                                                                                     : PortalKind::Stairs)
                << a.getTypeCode();
            EXPECT_LT(
                routeWalksRoutingPoint(walk.positionAt(change.timeIn)).distanceTo(a.getPosition().getPoint()),
                0.01);
            EXPECT_LT(routeWalksRoutingPoint(walk.positionAt(change.timeOut))
                          .distanceTo(b.getPosition().getPoint()),
                      0.01);
            EXPECT_EQ(walk.levelAt(change.timeOut - 0.01), change.fromLevel);
            EXPECT_EQ(walk.levelAt(change.timeOut), change.toLevel);
            EXPECT_NEAR(walk.heightAt(change.timeOut) - walk.heightAt(change.timeIn),
                        (change.toLevel - change.fromLevel) * walk_simulator::kLevelHeight, 1e-9)
                << "F1, F2 and F3 follow one another";
        }
        EXPECT_EQ(k, c.changes);
        EXPECT_EQ(walk.levelChanges.size(), c.changes);
    }
}

TEST(RouteWalksTest, OnStairsTheStepsSlowAndTheAltitudeRisesByALevelHeight) {
    const auto result = routeWalks().walk(4, "hellokitty", "GXG");
    ASSERT_TRUE(result.found) << result.reason;
    const auto& walk = result.walk;
    ASSERT_EQ(walk.levelChanges.size(), 1u);
    const auto& flight = walk.levelChanges.front();
    ASSERT_EQ(flight.kind, PortalKind::Stairs);
    ASSERT_EQ(flight.fromLevel, 1);
    ASSERT_EQ(flight.toLevel, 2);
    ASSERT_GT(flight.timeIn, 12.0);

    // The altitude: a level height between before and after the flight, within the altimeter's noise.
    const double before = routeWalksMeanAltitude(walk, flight.timeIn - 4.0, flight.timeIn);
    const double after = routeWalksMeanAltitude(walk, flight.timeOut + 1.0, flight.timeOut + 5.0);
    EXPECT_NEAR(after - before, walk_simulator::kLevelHeight, 0.3);

    // The engine's step detector: the flat pace before the stairs, the stairs pace on them.
    const auto steps = routeWalksStepTimes(walk);
    const double flightSeconds = flight.timeOut - flight.timeIn;
    EXPECT_NEAR(static_cast<double>(routeWalksCountBetween(steps, flight.timeIn - 10.0, flight.timeIn)),
                10.0 * walk_simulator::kStepFrequency, 2.0);
    EXPECT_NEAR(static_cast<double>(routeWalksCountBetween(steps, flight.timeIn + 1.0, flight.timeOut + 1.0)),
                flightSeconds * walk_simulator::kStairStepFrequency, 2.0);
    EXPECT_NEAR(flightSeconds * walk_simulator::kStairStepFrequency,
                walk_simulator::kLevelHeight / walk_simulator::kStairRise, 0.5);
}

TEST(RouteWalksTest, InALiftThePhoneTakesNoStepWhileTheAltitudeChangesAtTheLiftsSpeed) {
    const auto result = routeWalks().walk(4, "TOMMY HILFIGER", "kangpule");
    ASSERT_TRUE(result.found) << result.reason;
    const auto& walk = result.walk;
    ASSERT_EQ(walk.levelChanges.size(), 1u);
    const auto& ride = walk.levelChanges.front();
    ASSERT_EQ(ride.kind, PortalKind::Lift);
    ASSERT_EQ(ride.toLevel, 3);
    EXPECT_NEAR(ride.departure - ride.timeIn, walk_simulator::kLiftWait, 1e-9);

    const auto steps = routeWalksStepTimes(walk);
    EXPECT_GT(routeWalksCountBetween(steps, ride.timeIn - 10.0, ride.timeIn), 12u);
    EXPECT_EQ(routeWalksCountBetween(steps, ride.timeIn + 1.0, ride.timeOut), 0u) << "waiting and riding";
    EXPECT_GT(routeWalksCountBetween(steps, ride.timeOut + 1.0, ride.timeOut + 11.0), 12u) << "stepping out";

    // At full speed the altitude climbs at kLiftSpeed (the ramps last speed / acceleration).
    const double ramp = walk_simulator::kLiftSpeed / walk_simulator::kLiftAcceleration;
    const double from = std::ceil(ride.departure + ramp);
    const double to = std::floor(ride.timeOut - ramp);
    ASSERT_GE(to - from, 4.0);
    const double climbed = routeWalksMeanAltitude(walk, to, to) - routeWalksMeanAltitude(walk, from, from);
    EXPECT_NEAR(climbed / (to - from), walk_simulator::kLiftSpeed, 0.1);
    const double before = routeWalksMeanAltitude(walk, ride.timeIn, ride.departure);
    const double after = routeWalksMeanAltitude(walk, ride.timeOut + 1.0, ride.timeOut + 5.0);
    EXPECT_NEAR(after - before, 2.0 * walk_simulator::kLevelHeight, 0.3);

    // The accelerometer feels the cabin start and brake.
    double starting = 0.0, braking = 0.0;
    int startingCount = 0, brakingCount = 0;
    for (const auto& sample : walk.inertial) {
        if (sample.seconds > ride.departure && sample.seconds < ride.departure + ramp) {
            starting += sample.az;
            ++startingCount;
        } else if (sample.seconds > ride.timeOut - ramp && sample.seconds < ride.timeOut) {
            braking += sample.az;
            ++brakingCount;
        }
    }
    ASSERT_GT(startingCount, 10);
    ASSERT_GT(brakingCount, 10);
    EXPECT_NEAR(starting / startingCount, walk_simulator::kGravity + walk_simulator::kLiftAcceleration, 0.05);
    EXPECT_NEAR(braking / brakingCount, walk_simulator::kGravity - walk_simulator::kLiftAcceleration, 0.05);
}

TEST(RouteWalksTest, TheRangingHearsTheLevelsTheLiftPasses) {
    const auto result = routeWalks().walk(4, "TOMMY HILFIGER", "kangpule");
    ASSERT_TRUE(result.found) << result.reason;
    const auto& walk = result.walk;
    const auto& ride = walk.levelChanges.front();
    const auto levelsHeard = [&](double from, double to) {
        std::set<int32_t> levels;
        for (const auto& second : walk.ranging) {
            if (second.second >= from && second.second <= to) {
                for (const auto& reading : second.readings) {
                    levels.insert(reading.beacon->location.getLevelIndex());
                }
            }
        }
        return levels;
    };
    // Beacons more than one floor away are not heard: F1 and F2 below, F2 to F4 above, F3 on the way.
    EXPECT_EQ(levelsHeard(0.0, ride.departure), (std::set<int32_t>{1, 2}));
    EXPECT_EQ(levelsHeard(ride.timeOut, walk.seconds), (std::set<int32_t>{2, 3, 4}));
    EXPECT_TRUE(levelsHeard(ride.departure + 1.0, ride.timeOut - 1.0).count(3)) << "F3 comes within a floor";
}

TEST(RouteWalksTest, TheSameSeedGivesTheSameRouteWalk) {
    const auto a = routeWalks().seededWalk(9);
    const auto b = routeWalks().seededWalk(9);
    ASSERT_TRUE(a.found) << a.reason;
    ASSERT_TRUE(b.found) << b.reason;
    ASSERT_FALSE(a.walk.levelChanges.empty()) << "two places on different levels";
    EXPECT_NE(a.walk.level, a.walk.levelAt(a.walk.seconds));
    ASSERT_EQ(a.walk.path.size(), b.walk.path.size());
    for (size_t i = 0; i < a.walk.path.size(); ++i) {
        EXPECT_EQ(a.walk.path[i], b.walk.path[i]);
    }
    EXPECT_EQ(a.walk.seconds, b.walk.seconds);
    ASSERT_EQ(a.walk.inertial.size(), b.walk.inertial.size());
    for (size_t i = 0; i < a.walk.inertial.size(); ++i) {
        EXPECT_EQ(a.walk.inertial[i].az, b.walk.inertial[i].az);
        EXPECT_EQ(a.walk.inertial[i].gz, b.walk.inertial[i].gz);
    }
    ASSERT_EQ(a.walk.ranging.size(), b.walk.ranging.size());
    for (size_t i = 0; i < a.walk.ranging.size(); ++i) {
        ASSERT_EQ(a.walk.ranging[i].readings.size(), b.walk.ranging[i].readings.size());
        for (size_t j = 0; j < a.walk.ranging[i].readings.size(); ++j) {
            EXPECT_EQ(a.walk.ranging[i].readings[j].rssi, b.walk.ranging[i].readings[j].rssi);
        }
    }
    ASSERT_EQ(a.walk.barometer.size(), b.walk.barometer.size());
    for (size_t i = 0; i < a.walk.barometer.size(); ++i) {
        EXPECT_EQ(a.walk.barometer[i].relativeAltitude, b.walk.barometer[i].relativeAltitude);
    }
}

TEST(RouteWalksTest, PlacesWithoutARouteGiveNoWalkAndSayWhy) {
    const auto unknown = routeWalks().walk(1, "STARBUCKS COFFEE", "no such shop");
    EXPECT_FALSE(unknown.found);
    EXPECT_NE(unknown.reason.find("no such shop"), std::string::npos) << unknown.reason;

    // A level the mall's graph does not reach.
    const __ZLVLocation from = routeWalks().routing().locationOf("STARBUCKS COFFEE");
    const __ZLVLocation nowhere(from.getGeoPoint(), 9, from.getSiteId(), from.getBuildingId());
    const auto none = routeWalks().walk(1, from, nowhere);
    EXPECT_FALSE(none.found);
    EXPECT_NE(none.reason.find("no route"), std::string::npos) << none.reason;
    EXPECT_TRUE(none.walk.inertial.empty());

    const auto same = routeWalks().walk(1, from, from);
    EXPECT_FALSE(same.found);
    EXPECT_FALSE(same.reason.empty());
}

// The position manager, fed the ranging, motion and altimeter of a walk by the stairs from F1 to F2 and
// of one by the lift from F1 to F3 (fusion on), publishes positions on the arrival level before the
// walk ends.
TEST(RouteWalksTest, ThePositionManagerFollowsAWalkOntoItsArrivalLevel) {
    struct Case {
        const char* from;
        const char* to;
        PortalKind kind;
        int32_t arrival;
    };
    for (const Case& c : {Case{"bishengke", "GXG", PortalKind::Stairs, 2},
                          Case{"TOMMY HILFIGER", "kangpule", PortalKind::Lift, 3}}) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        const auto route = routeWalks().walk(7, c.from, c.to);
        ASSERT_TRUE(route.found) << route.reason;
        ASSERT_FALSE(route.walk.levelChanges.empty());
        EXPECT_EQ(route.walk.levelChanges.front().kind, c.kind);
        const double arrived = route.walk.levelChanges.back().timeOut;
        ASSERT_EQ(route.walk.levelChanges.back().toLevel, c.arrival);

        TempFolder folder;
        walk_simulator::PacedClock clock;
        const auto result = walk_simulator::runWalk(
            routeWalksMall(), route.walk, true, [&](int64_t microseconds) { clock.advance(microseconds); },
            folder.file("zelvor-route-walk.sqlite3"));
        ASSERT_GT(result.published(), 0u);
        size_t onArrivalLevel = 0;
        for (size_t i = 0; i < result.estimates.size(); ++i) {
            if (result.estimates[i].first >= arrived && result.levels[i] == c.arrival) {
                ++onArrivalLevel;
            }
        }
        EXPECT_GT(onArrivalLevel, 0u) << "nothing published on level " << c.arrival << " after arriving at "
                                      << arrived << " s of " << route.walk.seconds << " s";
    }
}

} // namespace
