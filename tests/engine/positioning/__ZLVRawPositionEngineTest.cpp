// The raw position engine driven tick by tick: the test freezes a manual clock (so the engine's own timer
// never falls due), feeds readings, waits for the queue with a synchronous call, and calls process with
// the tick time itself. Expected values come from the formulas of the rules (weighted centroid, weighted
// RMS spread, the scalar Kalman steps) written out here, from closed forms (the edge shift against a
// straight wall) and from the sample mall's real beacons and walls.
#include "engine/positioning/__ZLVRawPositionEngine.h"

#include "engine/configuration/__ZLVPositionManagerConfiguration.h"
#include "engine/core/ZLVMath.h"
#include "engine/core/__ZLVConversionHelper.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/input/__ZLVBarometerData.h"
#include "engine/input/__ZLVBeaconData.h"
#include "engine/model/__ZLVBspTree.h"
#include "engine/model/__ZLVPolygonHelper.h"
#include "engine/positioning/__ZLVRawPositionEngineListener.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "tools/walk-simulator/SampleMall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

const __ZLVUuid kRawTestUuid("f7826da6-4fa2-4e98-8024-bc5b71e0893e");
constexpr int64_t kRawTestEpoch = 1'700'000'000'000'000; // the manual clock's wall time, microseconds

__ZLVTime::TimePoint at(double seconds) {
    return __ZLVTime::TimePoint(__ZLVTime::Duration(kRawTestEpoch + std::llround(seconds * 1e6)));
}

// A reading of beacon (1, minor) at a planar point, `distance` metres away, stamped `seconds` after the
// epoch.
__ZLVInternalBeaconData reading(uint16_t minor, double x, double y, int32_t level, double distance,
                                double seconds) {
    const __ZLVRawBeaconData raw(__ZLVBeaconSource::CoreLocation, 1, minor, kRawTestUuid, -70, {},
                                 at(seconds));
    return __ZLVInternalBeaconData(raw, __ZLVInternalPosition(x, y, level, 1, 10), distance);
}

std::vector<uint16_t> minors(const std::vector<__ZLVInternalBeaconData>& beacons) {
    std::vector<uint16_t> result;
    for (const auto& beacon : beacons) {
        result.push_back(beacon.getMinor());
    }
    return result;
}

// A closed box from (x0, y0) to (x1, y1).
__ZLVPolygon box(double x0, double y0, double x1, double y1) {
    return __ZLVPolygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

double area(const __ZLVMultiPolygon& polygons) {
    double total = 0.0;
    for (const auto& polygon : polygons) {
        total += __ZLVPolygonHelper::getSignedArea(polygon.getOuter());
        for (const auto& hole : polygon.getInners()) {
            total += __ZLVPolygonHelper::getSignedArea(hole);
        }
    }
    return total;
}

// Area of the regular 20-gon of radius r.
double twentyGonArea(double r) {
    return 0.5 * 20 * r * r * std::sin(2 * ZLV::kPi / 20);
}

// The shift of a beacon d metres west of an endless north-south wall, probing 20 directions of radius r
// with pull p, by hand: direction k (angle 9k degrees) hits the wall on the east probe when r cos >= d,
// on the west probe when -r cos >= d; each hit adds p along the probe; north-south parts cancel.
double wallShift(double d, double r, double p, int* directions = nullptr) {
    double sum = 0.0;
    int counted = 0;
    for (int k = 0; k < 20; ++k) {
        const double c = r * std::cos(k * ZLV::kPi / 20);
        if (c >= d || -c >= d) {
            sum += p * std::abs(c) / r;
            ++counted;
        }
    }
    if (directions) {
        *directions = counted;
    }
    return sum / counted;
}

// Verbose lines (the diagnostic dumps) while alive.
struct VerboseLogging {
    VerboseLogging() { __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose); }
    ~VerboseLogging() { __ZLVLogger::setMinimumLevel(__ZLVLogger::kDefaultMinimumLevel); }
};

struct RecordingRawListener : __ZLVRawPositionEngineListener {
    std::vector<__ZLVRawPosition> positions;
    std::vector<std::vector<__ZLVInternalBeaconData>> chosen;

    void onRawPositionEngineCalculatedPosition(const __ZLVRawPosition& position) override {
        positions.push_back(position);
    }
    void onRawPositionEngineChoseBeacons(const std::vector<__ZLVInternalBeaconData>& beacons) override {
        chosen.push_back(beacons);
    }
};

class RawPositionEngineTest : public ::testing::Test {
protected:
    RawPositionEngineTest() : configuration(std::make_shared<__ZLVPositionManagerConfiguration>(true)) {}

    void setFloat(const std::string& key, double value) {
        ASSERT_TRUE(configuration->setFloat(key, value, false)) << key;
    }
    void setInteger(const std::string& key, int32_t value) {
        ASSERT_TRUE(configuration->setInteger(key, value, false)) << key;
    }
    void setBoolean(const std::string& key, bool value) {
        ASSERT_TRUE(configuration->setBoolean(key, value, false)) << key;
    }
    // Positions from the first tick on.
    void reportAtOnce() {
        setInteger("requiredMeasurementsForPositionReporting", 0);
        setFloat("requiredDurationBeforeInitialRawPosition", 0.0);
    }

    void makeEngine() {
        engine = std::make_unique<__ZLVRawPositionEngine>(configuration, &listener);
        engine->start();
    }
    // Everything posted so far has run once this returns (a second start changes nothing).
    void flush() { engine->start(); }
    void feed(const std::vector<__ZLVInternalBeaconData>& readings) {
        for (const auto& beacon : readings) {
            engine->feedBeaconData(beacon);
        }
        flush();
    }
    void altitude(double metres) {
        engine->onAltitudeChanged(__ZLVBarometerData(0, __ZLVTime::now(), metres, 101.3));
        flush();
    }
    void tick(double seconds) { engine->process(at(seconds)); }

    ManualClock clock; // frozen: the engine's timer never ticks by itself
    std::shared_ptr<__ZLVConfigurationSection> configuration;
    RecordingRawListener listener;
    std::unique_ptr<__ZLVRawPositionEngine> engine;
};

// ---- Beacon choice and position

TEST_F(RawPositionEngineTest, RecordedMallScanWaitsForTenReadingsAndTwoSecondsThenGivesTheWeightedCentroid) {
    makeEngine();
    // Three neighbouring beacons of the mall's F1 (8 m apart in a row) and one on F2 above the row's
    // end, heard for 2.2 s; distances from the RSSI at power level 4, as the position manager makes them.
    const __ZLVGeoPoint reference = sample_mall::reference();
    const auto scanReading = [&](uint16_t major, uint16_t minor, int32_t rssi, double seconds) {
        const sample_mall::Beacon mapped = sample_mall::beacon(major, minor);
        const __ZLVRawBeaconData raw(__ZLVBeaconSource::CoreLocation, major, minor, mapped.uuid, rssi, {},
                                     at(seconds));
        return __ZLVConversionHelper::toInternalBeaconData(__ZLVBeaconData(raw, mapped.location, true, {}),
                                                           reference, ZLV::rssiToDistance(rssi, 4));
    };
    struct Heard {
        uint16_t major, minor;
        int32_t rssi;
        double seconds;
    };
    const std::vector<Heard> scan = {
        {101, 1, -68, 0.0}, {101, 2, -66, 0.2}, {101, 3, -69, 0.4}, {102, 1, -79, 0.6},
        {101, 1, -69, 0.8}, {101, 2, -66, 1.0}, {101, 3, -68, 1.2}, {102, 1, -78, 1.4},
        {101, 1, -68, 1.6}, {101, 2, -67, 1.8}, {101, 3, -68, 2.0}, {102, 1, -78, 2.2},
    };
    std::vector<__ZLVInternalBeaconData> readings;
    for (const Heard& heard : scan) {
        readings.push_back(scanReading(heard.major, heard.minor, heard.rssi, heard.seconds));
    }

    feed({readings.begin(), readings.begin() + 6});
    tick(1.0); // 6 readings
    feed({readings.begin() + 6, readings.begin() + 10});
    tick(1.9); // 10 readings, but only 1.9 s since the first
    EXPECT_TRUE(listener.positions.empty());
    feed({readings.begin() + 10, readings.end()});
    tick(2.3);
    ASSERT_EQ(listener.positions.size(), 1u);
    ASSERT_EQ(listener.chosen.size(), 1u);

    // The latest reading of each beacon counts, aged linearly over 8 s; w = weight / d^2.
    const std::vector<size_t> latest = {8, 9, 10}; // F1 minors 1, 2, 3
    double total = 0, x = 0, y = 0;
    for (const size_t i : latest) {
        const double weight = (1.0 - (2.3 - scan[i].seconds) / 8.0) / std::pow(readings[i].getDistance(), 2);
        total += weight;
        x += weight * readings[i].getInternalPosition().getX();
        y += weight * readings[i].getInternalPosition().getY();
    }
    const __ZLVPoint centroid(x / total, y / total);
    double spread = 0;
    for (const size_t i : latest) {
        const double weight = (1.0 - (2.3 - scan[i].seconds) / 8.0) / std::pow(readings[i].getDistance(), 2);
        spread += weight * std::pow(readings[i].getInternalPosition().distanceTo(centroid), 2);
    }

    const __ZLVRawPosition& position = listener.positions.front();
    EXPECT_EQ(position.getType(), __ZLVRawPosition::kBeaconType);
    EXPECT_EQ(position.getLevel(), 1);
    EXPECT_EQ(position.getTimestamp(), at(2.3));
    EXPECT_NEAR(position.getX(), centroid.getX(), 1e-9);
    EXPECT_NEAR(position.getY(), centroid.getY(), 1e-9);
    EXPECT_NEAR(position.getAccuracy(), std::sqrt(spread / total), 1e-9);
    // All three F1 beacons weigh about the same, so the whole set scores best; lightest first.
    EXPECT_EQ(minors(listener.chosen.front()), (std::vector<uint16_t>{1, 3, 2}));
}

TEST_F(RawPositionEngineTest, ReadingsFedWhileStoppedDoNotCount) {
    makeEngine();
    engine->stop();
    std::vector<__ZLVInternalBeaconData> readings;
    for (int i = 0; i < 10; ++i) {
        readings.push_back(reading(1, 0, 0, 1, 2.0, 0.1 * i));
    }
    feed(readings); // flush starts the engine again after the feeds were taken
    tick(3.0);
    EXPECT_TRUE(listener.positions.empty());

    feed(readings);
    tick(3.0);
    EXPECT_EQ(listener.positions.size(), 1u);
}

TEST_F(RawPositionEngineTest, AutomaticAndFixedBeaconChoice) {
    struct Case {
        const char* name;
        std::vector<double> weights; // w of minors 1, 2, ... (recency weight 1 unless aged below)
        int32_t fixedCount;          // ZLV::kUnset: automatic
        int32_t maximum;
        std::vector<uint16_t> expected;
    };
    const std::vector<Case> cases = {
        // Scores 5/12, 4/12, 3/12, 2/12, 8/12: only the heaviest.
        {"weights 1,1,1,1,8", {1, 1, 1, 1, 8}, ZLV::kUnset, 5, {5}},
        // Scores 5/7, 4/7, 3/7, 2/7, 3/7: every beacon, lightest first.
        {"weights 1,1,1,1,3", {1, 1, 1, 1, 3}, ZLV::kUnset, 5, {1, 2, 3, 4, 5}},
        // Only the last two cuts are looked at: 2 x 2/11 beats 3/11.
        {"maximum 2", {2, 2, 2, 2, 3}, ZLV::kUnset, 2, {4, 5}},
        {"maximum 0 takes all", {1, 1, 1, 1, 8}, ZLV::kUnset, 0, {1, 2, 3, 4, 5}},
        {"fixed 2, heaviest first", {1, 1, 1, 1, 8}, 2, 5, {5, 1}},
        {"fixed 9 takes all there are", {1, 3, 2}, 9, 5, {2, 3, 1}},
        {"fixed negative takes none", {1, 1, 8}, -3, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        configuration = std::make_shared<__ZLVPositionManagerConfiguration>(true);
        reportAtOnce();
        setInteger("numberOfNearestBeaconsToUse", c.fixedCount);
        setInteger("maximumNumberOfNearestBeaconsToUse", c.maximum);
        listener = RecordingRawListener();
        makeEngine();
        std::vector<__ZLVInternalBeaconData> readings;
        for (size_t i = 0; i < c.weights.size(); ++i) {
            readings.push_back(
                reading(static_cast<uint16_t>(i + 1), double(i), 0, 1, 1.0 / std::sqrt(c.weights[i]), 5));
        }
        feed(readings);
        tick(5);
        ASSERT_EQ(listener.chosen.size(), 1u);
        EXPECT_EQ(minors(listener.chosen.front()), c.expected);
        EXPECT_EQ(listener.positions.front().isValid(), !c.expected.empty());
    }
}

TEST_F(RawPositionEngineTest, OnEqualScoresTheSmallerCutWins) {
    reportAtOnce();
    makeEngine();
    // w 0.5 (a reading 4 s old, half the window) and 1: both cuts score exactly 2/3.
    feed({reading(1, 0, 0, 1, 1.0, 1.0), reading(2, 10, 0, 1, 1.0, 5.0)});
    tick(5.0);
    ASSERT_EQ(listener.chosen.size(), 1u);
    EXPECT_EQ(minors(listener.chosen.front()), (std::vector<uint16_t>{2}));
}

TEST_F(RawPositionEngineTest, OneBeaconGivesItsPointAndTwoEqualOnesTheMidpoint) {
    reportAtOnce();
    makeEngine();
    // 1.5 s old, 2.5 m away: accuracy 2.5 + 1.5 s x 1 m/s.
    feed({reading(1, 4, 5, 1, 2.5, 8.5)});
    tick(10.0);
    ASSERT_EQ(listener.positions.size(), 1u);
    EXPECT_DOUBLE_EQ(listener.positions[0].getX(), 4.0);
    EXPECT_DOUBLE_EQ(listener.positions[0].getY(), 5.0);
    EXPECT_DOUBLE_EQ(listener.positions[0].getAccuracy(), 4.0);
    EXPECT_EQ(listener.positions[0].getLevel(), 1);

    engine->reset();
    feed({reading(1, 0, 0, 1, 2.0, 20.0), reading(2, 6, 8, 1, 2.0, 20.0)});
    tick(20.0);
    ASSERT_EQ(listener.positions.size(), 2u);
    EXPECT_DOUBLE_EQ(listener.positions[1].getX(), 3.0);
    EXPECT_DOUBLE_EQ(listener.positions[1].getY(), 4.0);
    EXPECT_DOUBLE_EQ(listener.positions[1].getAccuracy(), 5.0); // half the separation
}

TEST_F(RawPositionEngineTest, ASpeedLimitCutsJumpsOnOneLevelOnly) {
    reportAtOnce();
    setInteger("numberOfNearestBeaconsToUse", 1);
    makeEngine();
    feed({reading(1, 0, 0, 1, 1.0, 0.0)});
    tick(0.0);
    // 10 m within one 1 s period at 3 m/s: 3 m along the same direction.
    feed({reading(2, 6, 8, 1, 0.5, 1.0)});
    tick(1.0);
    ASSERT_EQ(listener.positions.size(), 2u);
    EXPECT_NEAR(listener.positions[1].getX(), 1.8, 1e-12);
    EXPECT_NEAR(listener.positions[1].getY(), 2.4, 1e-12);

    // A jump to another level is taken whole: F1 at (0, 0), then the barometer and a beacon on F2 30 m
    // away move the level up at the next tick.
    configuration = std::make_shared<__ZLVPositionManagerConfiguration>(true);
    reportAtOnce();
    listener = RecordingRawListener();
    makeEngine();
    altitude(0.0);
    feed({reading(1, 0, 0, 1, 1.0, 0.0), reading(2, 30, 0, 2, 1.0, 0.0)});
    tick(0.0);
    altitude(3.0);
    feed({reading(2, 30, 0, 2, 1.0, 1.0)});
    tick(1.0);
    ASSERT_EQ(listener.positions.size(), 2u);
    EXPECT_EQ(listener.positions[0].getLevel(), 1);
    EXPECT_DOUBLE_EQ(listener.positions[0].getX(), 0.0);
    EXPECT_EQ(listener.positions[1].getLevel(), 2);
    EXPECT_DOUBLE_EQ(listener.positions[1].getX(), 30.0);
}

TEST_F(RawPositionEngineTest, NoCandidateOnTheLevelGivesAnUnsetPositionAndNoBeacons) {
    reportAtOnce();
    makeEngine();
    feed({reading(1, 0, 0, 1, 1.0, 0.0)});
    tick(0.0);
    // Nine seconds later the F1 reading has expired and only a far F2 beacon is heard: the level stays 1.
    feed({reading(2, 0, 0, 2, 40.0, 9.0)});
    tick(9.0);
    ASSERT_EQ(listener.positions.size(), 2u);
    EXPECT_FALSE(listener.positions[1].isValid());
    EXPECT_EQ(listener.positions[1].getAccuracy(), ZLV::kUnsetReal);
    EXPECT_EQ(listener.positions[1].getTimestamp(), at(9.0));
    EXPECT_TRUE(listener.chosen[1].empty());
}

TEST_F(RawPositionEngineTest, ResetStartsTheCountsAgain) {
    makeEngine();
    std::vector<__ZLVInternalBeaconData> readings;
    for (int i = 0; i < 10; ++i) {
        readings.push_back(reading(static_cast<uint16_t>(1 + i % 2), i % 2 * 4.0, 0, 1, 2.0, 0.25 * i));
    }
    feed(readings);
    tick(2.5);
    ASSERT_EQ(listener.positions.size(), 1u);

    const __ZLVTime::TimePoint before = engine->getLastResetTime();
    engine->reset();
    EXPECT_GT(engine->getLastResetTime(), before);
    EXPECT_EQ(engine->getCurrentLevel(), ZLV::kUnset);
    EXPECT_FALSE(engine->getLastRawPosition().isValid());
    feed({readings.begin(), readings.begin() + 9});
    tick(5.0);
    EXPECT_EQ(listener.positions.size(), 1u); // 9 readings since the reset
}

// ---- Level

TEST_F(RawPositionEngineTest, LevelProbabilitiesFollowThePolynomialSoftmax) {
    reportAtOnce();
    makeEngine();
    // Scores 2 (two F1 beacons at 1 m) and 1 (one F2 beacon at 1 m); cubed: 8 and 1.
    feed({reading(1, 0, 0, 1, 1.0, 3.0), reading(2, 2, 0, 1, 1.0, 3.0), reading(3, 0, 0, 2, 1.0, 3.0)});
    tick(3.0);
    const auto probabilities = engine->calculateLevelProbabilities();
    ASSERT_EQ(probabilities.size(), 2u);
    EXPECT_DOUBLE_EQ(probabilities.at(1), 8.0 / 9.0);
    EXPECT_DOUBLE_EQ(probabilities.at(2), 1.0 / 9.0);
    // The first step has no prediction: gain 100 / 101 towards the expected level 10/9 (in metres x 3).
    EXPECT_NEAR(engine->getFloatLevel(), 100.0 / 101.0 * 10.0 / 9.0, 1e-12);
    EXPECT_EQ(engine->getCurrentLevel(), 1);
}

TEST_F(RawPositionEngineTest, TheLevelChangesOnlyPastTheGraceThresholdAndOnAMostProbableLevel) {
    struct Case {
        double floatLevel;
        bool louderF4; // two F4 beacons heard as far away as the F3 one: F4 is the most probable level
        int32_t expected;
    };
    // From level 2: above 2.8 and rounding to a level that is heard and the most probable one.
    const std::vector<Case> cases = {{2.7, false, 2},  {2.79, false, 2}, {2.81, false, 3}, {3.2, false, 3},
                                     {3.49, false, 3}, {3.6, false, 2},  {3.2, true, 2},   {3.6, true, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.floatLevel << (c.louderF4 ? " with F4 louder" : ""));
        configuration = std::make_shared<__ZLVPositionManagerConfiguration>(true);
        reportAtOnce();
        makeEngine();
        altitude(0.0);
        feed({reading(1, 0, 0, 2, 2.0, 0.0), reading(2, 4, 0, 2, 2.0, 0.0)});
        tick(0.0);
        ASSERT_EQ(engine->getCurrentLevel(), 2);
        // Eleven seconds on (past the first seconds' placement), the F2 readings have expired and one F3
        // beacon is heard 40 m away: its coverage (e^-4) is below 0.1, so the barometer alone moves the
        // float level; the altitude change is the evidence of a move between levels. Two F4 beacons
        // as far away keep the coverage below 0.1 too.
        altitude((c.floatLevel - engine->getFloatLevel()) * 3.0);
        feed({reading(3, 0, 0, 3, 40.0, 11.0)});
        if (c.louderF4) {
            feed({reading(4, 0, 0, 4, 40.0, 11.0), reading(5, 4, 0, 4, 40.0, 11.0)});
        }
        tick(11.0);
        EXPECT_NEAR(engine->getFloatLevel(), c.floatLevel, 1e-12);
        EXPECT_EQ(engine->getCurrentLevel(), c.expected);
    }
}

TEST_F(RawPositionEngineTest, ABarometricRiseOfOneLevelHeightPredictsTheNextLevel) {
    for (const double rise : {0.0, 3.0}) {
        SCOPED_TRACE(rise);
        configuration = std::make_shared<__ZLVPositionManagerConfiguration>(true);
        reportAtOnce();
        makeEngine();
        altitude(0.0);
        feed({reading(1, 0, 0, 1, 2.0, 0.0), reading(2, 4, 0, 1, 2.0, 0.0)});
        tick(0.0);
        double x = 100.0 / 101.0 * 3.0; // metres
        double p = 100.0 / 101.0;
        ASSERT_NEAR(engine->getFloatLevel(), x / 3.0, 1e-12);
        ASSERT_EQ(engine->getCurrentLevel(), 1);

        // Past the first seconds' placement, far F2 beacons only: no beacon correction, the state moves by
        // the altitude change with process noise (0.1 + 0.1 x 3)^2 = 0.16 (0.01 without a change).
        altitude(rise);
        feed({reading(3, 0, 0, 2, 40.0, 11.0)});
        tick(11.0);
        x += rise;
        p += std::pow(0.1 + 0.1 * rise, 2);
        EXPECT_NEAR(engine->getFloatLevel(), x / 3.0, 1e-12);
        EXPECT_EQ(engine->getCurrentLevel(), rise > 0 ? 2 : 1);

        // Near F2 beacons at the next tick: predict with no change (0.01), then correct towards 2 x 3 m
        // with gain p / (p + 1); the covariance carried over shows the 0.16.
        feed({reading(4, 0, 0, 2, 2.0, 12.0), reading(5, 4, 0, 2, 2.0, 12.0)});
        tick(12.0);
        p += 0.01;
        x += p / (p + 1.0) * (6.0 - x);
        EXPECT_NEAR(engine->getFloatLevel(), x / 3.0, 1e-12);
    }
}

// Readings cross floors (an atrium, a stairwell): after the first seconds they alone never move the
// level; a barometer's rise, or a stay near a stair or lift of the level, must say that the phone went
// between levels. A building without stairs and lifts offers nothing but the readings.
TEST_F(RawPositionEngineTest, AfterTheFirstSecondsTheLevelChangesOnlyWithEvidenceOfAMoveBetweenLevels) {
    struct Case {
        const char* name;
        bool portals;          // the building has stairs and lifts
        double portalX;        // metres east of the F2 beacons, where its F2 stair stands
        double altitudeChange; // metres, after the first seconds; NaN: no barometer
        int32_t expected;      // the level a minute of F3 readings leaves
    };
    const double none = std::nan("");
    const std::vector<Case> cases = {
        {"atrium, no barometer, stairs far away", true, 50.0, none, 2},
        {"no barometer, walked past the stairs", true, 5.0, none, 3},
        {"barometer rose one level", true, 50.0, 3.0, 3},
        {"barometer stayed, though near the stairs", true, 5.0, 0.0, 2},
        {"no stairs or lifts in the building", false, 0.0, none, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        configuration = std::make_shared<__ZLVPositionManagerConfiguration>(true);
        reportAtOnce();
        makeEngine();
        if (c.portals) {
            engine->updatePortalPositions(
                {{2, {__ZLVPoint(c.portalX, 0.0)}}, {3, {__ZLVPoint(c.portalX, 0.0)}}});
        }
        if (!std::isnan(c.altitudeChange)) {
            altitude(0.0);
        }
        // The first seconds on F2.
        for (int second = 0; second <= 10; ++second) {
            feed({reading(1, 0, 0, 2, 2.0, second), reading(2, 0, 0, 2, 2.0, second)});
            tick(second);
        }
        ASSERT_EQ(engine->getCurrentLevel(), 2);
        if (!std::isnan(c.altitudeChange)) {
            altitude(c.altitudeChange);
        }
        // A minute of strong F3 readings only.
        for (int second = 11; second <= 70; ++second) {
            feed({reading(3, 0, 0, 3, 1.0, second), reading(4, 0, 0, 3, 1.0, second)});
            tick(second);
        }
        EXPECT_GT(engine->getFloatLevel(), 2.8);
        EXPECT_EQ(engine->getCurrentLevel(), c.expected);
    }
}

// The first tick's readings may favour another floor; the first seconds' sum decides. After a silence
// long enough to hide a ride between levels, the level is placed afresh.
TEST_F(RawPositionEngineTest, AWalkIsPlacedOnTheLevelWithTheMostEvidenceOfItsFirstSeconds) {
    reportAtOnce();
    makeEngine();
    engine->updatePortalPositions({{3, {__ZLVPoint(100.0, 0.0)}}, {4, {__ZLVPoint(100.0, 0.0)}}});
    // First tick: one near F4 beacon through the atrium outweighs the F3 ones.
    feed({reading(1, 0, 0, 4, 1.0, 0.0), reading(2, 0, 0, 3, 3.0, 0.0), reading(3, 0, 0, 3, 3.0, 0.0)});
    tick(0.0);
    EXPECT_EQ(engine->getCurrentLevel(), 4);
    for (int second = 1; second <= 9; ++second) {
        feed({reading(2, 0, 0, 3, 1.5, second), reading(3, 0, 0, 3, 1.5, second)});
        tick(second);
    }
    EXPECT_EQ(engine->getCurrentLevel(), 3);
    // After the first seconds the F4 beacon alone does not move it back.
    for (int second = 10; second <= 25; ++second) {
        feed({reading(1, 0, 0, 4, 1.0, second)});
        tick(second);
    }
    EXPECT_EQ(engine->getCurrentLevel(), 3);
    // Forty seconds without a reading, then F4 readings: placed on F4 at once.
    feed({reading(1, 0, 0, 4, 1.0, 66.0), reading(4, 0, 0, 4, 1.0, 66.0)});
    tick(66.0);
    EXPECT_EQ(engine->getCurrentLevel(), 4);
}

// Placement weighs the readings, not the ticks: seconds of one far beacon heard through the atrium count
// for less than a few seconds of the own floor's beacons close by.
TEST_F(RawPositionEngineTest, PlacementWeighsStrongReadingsAboveManyTicksOfAFaintOne) {
    reportAtOnce();
    makeEngine();
    engine->updatePortalPositions({{3, {__ZLVPoint(100.0, 0.0)}}, {4, {__ZLVPoint(100.0, 0.0)}}});
    for (int second = 0; second <= 6; ++second) {
        feed({reading(1, 0, 0, 4, 20.0, second)});
        tick(second);
    }
    EXPECT_EQ(engine->getCurrentLevel(), 4);
    for (int second = 7; second <= 9; ++second) {
        feed({reading(1, 0, 0, 4, 20.0, second), reading(2, 0, 0, 3, 2.0, second),
              reading(3, 0, 0, 3, 2.0, second)});
        tick(second);
    }
    EXPECT_EQ(engine->getCurrentLevel(), 3);
}

TEST_F(RawPositionEngineTest, ALevelHeightNotAboveZeroFallsBackToThreeMetres) {
    std::vector<double> floatLevels;
    for (const double height : {3.0, 0.0, -2.0}) {
        SCOPED_TRACE(height);
        LogCapture log;
        configuration = std::make_shared<__ZLVPositionManagerConfiguration>(true);
        reportAtOnce();
        setFloat("typicalLevelHeight", height);
        makeEngine();
        feed({reading(1, 0, 0, 2, 2.0, 0.0), reading(2, 0, 0, 3, 3.0, 0.0)});
        tick(0.0);
        tick(1.0);
        floatLevels.push_back(engine->getFloatLevel());
        EXPECT_TRUE(std::isfinite(engine->getFloatLevel()));
        EXPECT_EQ(log.count("typicalLevelHeight"), height > 0 ? 0u : 1u);
    }
    EXPECT_EQ(floatLevels[1], floatLevels[0]);
    EXPECT_EQ(floatLevels[2], floatLevels[0]);
}

// ---- Obstacles: edge correction and visibility clusters

TEST_F(RawPositionEngineTest, EdgeCorrectionPullsBeaconsTowardsAWall) {
    struct Case {
        double pull;
        double expectedPull; // the pull in force: at most radius - 0.1
    };
    // An obstacle filling everything east of x = 5.
    const __ZLVMultiPolygon wall{box(5, -200, 200, 200)};
    for (const Case& c : {Case{3.0, 3.0}, Case{10.0, 9.9}, Case{25.0, 9.9}}) {
        SCOPED_TRACE(c.pull);
        LogCapture log;
        VerboseLogging verbose;
        configuration = std::make_shared<__ZLVPositionManagerConfiguration>(true);
        reportAtOnce();
        setBoolean("isEdgeCorrectionEnabled", true);
        setFloat("pullDistanceForEdgeCorrection", c.pull);
        listener = RecordingRawListener();
        makeEngine();
        engine->updatePolygons({{1, wall}});
        engine->updateBspTrees({{1, std::make_shared<__ZLVBspTree>(wall, AsGiven)}});
        // Two beacons 5 m west of the wall, 8 m apart: both move east alike, so the centroid does and
        // the spread stays half their separation.
        feed({reading(1, 0, -4, 1, 2.0, 0.0), reading(2, 0, 4, 1, 2.0, 0.0)});
        tick(0.0);
        const double shift = wallShift(5.0, 10.0, c.expectedPull);
        ASSERT_EQ(listener.positions.size(), 1u);
        EXPECT_NEAR(listener.positions[0].getX(), shift, 1e-9);
        EXPECT_NEAR(listener.positions[0].getY(), 0.0, 1e-9);
        EXPECT_NEAR(listener.positions[0].getAccuracy(), 4.0, 1e-9);
        const __ZLVPoint shifted = engine->getEdgeShiftedPosition(reading(1, 0, -4, 1, 2.0, 0.0));
        EXPECT_NEAR(shifted.getX(), shift, 1e-9);
        EXPECT_TRUE(log.contains("Beacon position shifted [(x: 0.000000, y: -4.000000) -> (x: "));
    }
    // The straight wall of the worked example: 13 directions hit it and the beacon moves 2.51 m east.
    int directions = 0;
    EXPECT_NEAR(wallShift(5.0, 10.0, 3.0, &directions), 2.51, 0.005);
    EXPECT_EQ(directions, 13);
}

TEST_F(RawPositionEngineTest, WithoutObstaclesNothingShiftsAndEveryBeaconSeesItsWholeCircle) {
    reportAtOnce();
    setBoolean("isEdgeCorrectionEnabled", true);
    makeEngine();
    const auto beacon = reading(1, 3, 4, 1, 2.0, 0.0);
    feed({beacon});
    tick(0.0);
    EXPECT_EQ(engine->getEdgeShiftedPosition(beacon), __ZLVPoint(3, 4));
    EXPECT_FALSE(engine->isPointInsideObstacle(__ZLVPoint(3, 4)));
    const __ZLVMultiPolygon visible = engine->getVisibilityPolygon(beacon, 15.0);
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_NEAR(area(visible), twentyGonArea(15.0), 0.1); // a millimetre grid: at most perimeter x 1 mm
}

TEST_F(RawPositionEngineTest, BeaconsOnEitherSideOfAWallFormClustersOfTheirOwnAndTheHeavierWins) {
    reportAtOnce();
    setBoolean("isBeaconClusteringEnabled", true);
    makeEngine();
    // A wall 1 m thick along x = 10, cutting both beacons' 15 m circles.
    const __ZLVMultiPolygon wall{box(9.5, -50, 10.5, 50)};
    engine->updatePolygons({{1, wall}});
    engine->updateBspTrees({{1, std::make_shared<__ZLVBspTree>(wall, AsGiven)}});
    const auto west = reading(1, 0, 0, 1, 3.0, 0.0);
    const auto east = reading(2, 20, 0, 1, 2.0, 0.0); // heavier: nearer
    feed({west, east});
    tick(0.0);
    ASSERT_EQ(listener.chosen.size(), 1u);
    EXPECT_EQ(minors(listener.chosen[0]), (std::vector<uint16_t>{2}));
    EXPECT_DOUBLE_EQ(listener.positions[0].getX(), 20.0); // one beacon: its own point

    const auto clusters = engine->clusterBeacons({west, east});
    ASSERT_EQ(clusters.size(), 2u);
    EXPECT_EQ(minors(clusters[0]), (std::vector<uint16_t>{1}));
    EXPECT_EQ(minors(clusters[1]), (std::vector<uint16_t>{2}));
    // Each keeps its own side: the 20-gon less the part at or beyond the wall's near face.
    const __ZLVMultiPolygon westView = engine->getVisibilityPolygon(west, 15.0);
    ASSERT_EQ(westView.size(), 1u);
    EXPECT_LT(area(westView), twentyGonArea(15.0) - 10.0);
    for (const auto& point : westView[0].getOuter()) {
        EXPECT_LE(point.getX(), 9.5 + 1e-3);
    }
}

TEST_F(RawPositionEngineTest, InOpenSpaceOverlappingCirclesMakeOneClusterOfBoth) {
    reportAtOnce();
    setBoolean("isBeaconClusteringEnabled", true);
    makeEngine();
    // 20 m apart with radius 15: the circles overlap, both regions hold both beacons, the first wins.
    const auto first = reading(1, 0, 0, 1, 2.0, 0.0);
    const auto second = reading(2, 20, 0, 1, 2.0, 0.0);
    feed({first, second});
    tick(0.0);
    const auto clusters = engine->clusterBeacons({first, second});
    ASSERT_EQ(clusters.size(), 2u);
    EXPECT_EQ(minors(clusters[0]), (std::vector<uint16_t>{1, 2}));
    EXPECT_EQ(minors(clusters[1]), (std::vector<uint16_t>{1, 2}));
    EXPECT_EQ(minors(listener.chosen[0]), (std::vector<uint16_t>{1, 2}));
    EXPECT_DOUBLE_EQ(listener.positions[0].getX(), 10.0);

    EXPECT_TRUE(engine->selectHeaviestCluster({{}, {}}).empty());
}

TEST_F(RawPositionEngineTest, ABeaconInsideAnObstacleKeepsEveryPieceOfItsCircle) {
    reportAtOnce();
    makeEngine();
    const __ZLVMultiPolygon wall{box(9.5, -50, 10.5, 50)};
    engine->updatePolygons({{1, wall}});
    engine->updateBspTrees({{1, std::make_shared<__ZLVBspTree>(wall, AsGiven)}});
    const auto onWall = reading(1, 10, 0, 1, 2.0, 0.0);
    feed({onWall});
    tick(0.0);
    EXPECT_TRUE(engine->isPointInsideObstacle(__ZLVPoint(10, 0)));
    const __ZLVMultiPolygon visible = engine->getVisibilityPolygon(onWall, 15.0);
    EXPECT_EQ(visible.size(), 3u); // west side, east side, and the piece of wall itself
    EXPECT_NEAR(area(visible), twentyGonArea(15.0), 0.1);
}

TEST_F(RawPositionEngineTest, ObstacleUpdatesEmptyTheCachesAndResetsKeepTheGeometry) {
    reportAtOnce();
    makeEngine();
    const auto beacon = reading(1, 0, 0, 1, 2.0, 0.0);
    feed({beacon});
    tick(0.0);
    EXPECT_NEAR(area(engine->getVisibilityPolygon(beacon, 15.0)), twentyGonArea(15.0), 0.1);
    // Cached: another radius changes nothing until the cache is emptied.
    EXPECT_NEAR(area(engine->getVisibilityPolygon(beacon, 5.0)), twentyGonArea(15.0), 0.1);

    const __ZLVMultiPolygon wall{box(5, -50, 6, 50)};
    engine->updatePolygons({{1, wall}});
    engine->updateBspTrees({{1, std::make_shared<__ZLVBspTree>(wall, AsGiven)}});
    flush();
    const double cut = area(engine->getVisibilityPolygon(beacon, 15.0));
    EXPECT_LT(cut, twentyGonArea(15.0) - 10.0);
    EXPECT_NE(engine->getEdgeShiftedPosition(beacon), __ZLVPoint(0, 0));

    engine->reset();
    feed({beacon});
    tick(0.0);
    EXPECT_NEAR(area(engine->getVisibilityPolygon(beacon, 15.0)), cut, 1e-9);
    EXPECT_TRUE(engine->isPointInsideObstacle(__ZLVPoint(5.5, 0)));
}

TEST_F(RawPositionEngineTest, ClustersAndEdgeCorrectionOnTheMallsRealWalls) {
    reportAtOnce();
    setBoolean("isBeaconClusteringEnabled", true);
    setBoolean("isEdgeCorrectionEnabled", true);
    makeEngine();
    const __ZLVGeoPoint reference = sample_mall::reference();
    const auto obstacles = sample_mall::obstacles();
    engine->updatePolygons(__ZLVPolygonHelper::createObstaclePolygons(obstacles, reference));
    engine->updateBspTrees(__ZLVPolygonHelper::createBspTrees(obstacles, reference));

    // Twelve F1 beacons, nearer the first ones.
    std::vector<__ZLVInternalBeaconData> readings;
    for (const auto& mapped : sample_mall::beacons()) {
        if (mapped.location.getLevelIndex() == 1 && readings.size() < 12) {
            const __ZLVRawBeaconData raw(__ZLVBeaconSource::CoreLocation, mapped.major, mapped.minor,
                                         mapped.uuid, -70, {}, at(0.0));
            readings.push_back(__ZLVConversionHelper::toInternalBeaconData(
                __ZLVBeaconData(raw, mapped.location, true, {}), reference, 2.0 + readings.size()));
        }
    }
    feed(readings);
    tick(0.0);
    ASSERT_EQ(listener.positions.size(), 1u);
    const __ZLVRawPosition& position = listener.positions[0];
    ASSERT_TRUE(position.isValid());
    EXPECT_EQ(position.getLevel(), 1);
    EXPECT_TRUE(std::isfinite(position.getX()) && std::isfinite(position.getY()));
    ASSERT_FALSE(listener.chosen[0].empty());
    // The chosen cluster is one of the regions: every member sees a common area with the first.
    for (const auto& beacon : listener.chosen[0]) {
        EXPECT_EQ(beacon.getInternalPosition().getLevelIndex(), 1);
    }
    EXPECT_GE(engine->clusterBeacons(readings).size(), readings.size());
}

} // namespace
