// The simulated walks: a corridor walk of a seed stays what it was (its first and last points, its
// readings and motion samples pinned before level changes, lifts, stairs and the altimeter came in), the
// same seed gives the same walk, and the altimeter follows the walker's height with the standard
// atmosphere's pressure.
#include "tools/walk-simulator/WalkSimulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The mall is read once for the whole program: it is the slow part.
const walk_simulator::Mall& walkSimulatorMall() {
    static const walk_simulator::Mall mall;
    return mall;
}

struct WalkSimulatorTotals {
    size_t readings = 0;
    int64_t rssiSum = 0;
    size_t samples = 0;
    double azSum = 0.0;
    double gzSum = 0.0;
    double qzSum = 0.0;
};

WalkSimulatorTotals walkSimulatorTotals(const walk_simulator::Walk& walk) {
    WalkSimulatorTotals totals;
    for (const auto& second : walk.ranging) {
        totals.readings += second.readings.size();
        for (const auto& reading : second.readings) {
            totals.rssiSum += reading.rssi;
        }
    }
    totals.samples = walk.inertial.size();
    for (const auto& sample : walk.inertial) {
        totals.azSum += sample.az;
        totals.gzSum += sample.gz;
        totals.qzSum += sample.qz;
    }
    return totals;
}

TEST(WalkSimulatorTest, ACorridorWalkOfASeedIsTheWalkItWasBeforeLevelChangesCameIn) {
    // Taken from the simulator before routes, stairs, lifts and the altimeter were added: the seeds of the
    // sample program, of the position manager's walk tests and of the walk benchmark.
    struct Pinned {
        uint32_t seed;
        double seconds;
        int32_t askedLevel;
        int32_t level;
        double firstX, firstY, lastX, lastY; // m in the mall's planar frame
        size_t readings;
        int64_t rssiSum;
        size_t samples;
        double azSum, gzSum, qzSum;
    };
    const std::vector<Pinned> pinned = {
        {1, 120.0, -1, -1, 146.10235059556393, 30.586528184436684, 110.90732780473863, 39.503968004200772,
         1628, -146124, 6001, 58853.442189573921, 94.597356928415223, 1689.5999928847627},
        {2, 120.0, 1, 1, 233.13454784813356, 123.13178813713451, 249.44998852363318, 123.92248496893762, 371,
         -33020, 6001, 58848.436286519107, 270.20593070436632, 3007.6468418005752},
        {29, 25.0, 1, 1, 287.74844493308638, 110.0408312182432, 260.23269787084865, 108.6562282132425, 144,
         -12664, 1251, 12270.134170424661, 70.330883090857668, 1201.4672818641832},
        {3, 40.0, 1, 1, 196.67360952917744, 156.24417654918412, 183.89828612156791, 171.66717854681622, 143,
         -12587, 2000, 19613.984679991572, 255.8882898244776, -483.20062793514887},
        {7, 30.0, ZLV::kUnset, -1, 205.58485565385106, -4.3104181681503899, 197.37850573495894,
         -3.4570158481780604, 216, -19306, 1501, 14718.695868293065, 76.744530210104543, 743.18520885776206},
    };
    for (const Pinned& p : pinned) {
        SCOPED_TRACE(p.seed);
        const auto walk = walkSimulatorMall().walk(p.seed, p.seconds, p.askedLevel);
        EXPECT_EQ(walk.level, p.level);
        // Exactly: the same draws in the same order give the same bits.
        EXPECT_EQ(walk.path.front().getX(), p.firstX);
        EXPECT_EQ(walk.path.front().getY(), p.firstY);
        EXPECT_EQ(walk.positionAt(p.seconds).getX(), p.lastX);
        EXPECT_EQ(walk.positionAt(p.seconds).getY(), p.lastY);
        const auto totals = walkSimulatorTotals(walk);
        EXPECT_EQ(totals.readings, p.readings);
        EXPECT_EQ(totals.rssiSum, p.rssiSum);
        EXPECT_EQ(totals.samples, p.samples);
        EXPECT_EQ(totals.azSum, p.azSum);
        EXPECT_EQ(totals.gzSum, p.gzSum);
        EXPECT_EQ(totals.qzSum, p.qzSum);

        // One level throughout, at the height it started.
        EXPECT_TRUE(walk.levelChanges.empty());
        for (double t : {0.0, p.seconds / 2.0, p.seconds}) {
            EXPECT_EQ(walk.levelAt(t), p.level);
            EXPECT_EQ(walk.heightAt(t), 0.0);
        }
    }
}

TEST(WalkSimulatorTest, TheSameSeedGivesTheSameWalkAndItsAltimeter) {
    const auto& mall = walkSimulatorMall();
    const auto a = mall.walk(11, 20.0, 2);
    const auto b = mall.walk(11, 20.0, 2);
    const auto other = mall.walk(12, 20.0, 2);
    ASSERT_EQ(a.path.size(), b.path.size());
    for (size_t i = 0; i < a.path.size(); ++i) {
        EXPECT_EQ(a.path[i], b.path[i]);
    }
    ASSERT_EQ(a.inertial.size(), b.inertial.size());
    for (size_t i = 0; i < a.inertial.size(); ++i) {
        EXPECT_EQ(a.inertial[i].az, b.inertial[i].az);
        EXPECT_EQ(a.inertial[i].qz, b.inertial[i].qz);
    }
    ASSERT_EQ(a.ranging.size(), b.ranging.size());
    for (size_t i = 0; i < a.ranging.size(); ++i) {
        ASSERT_EQ(a.ranging[i].readings.size(), b.ranging[i].readings.size());
        for (size_t j = 0; j < a.ranging[i].readings.size(); ++j) {
            EXPECT_EQ(a.ranging[i].readings[j].beacon, b.ranging[i].readings[j].beacon);
            EXPECT_EQ(a.ranging[i].readings[j].rssi, b.ranging[i].readings[j].rssi);
        }
    }
    ASSERT_EQ(a.barometer.size(), 20u); // one a second
    ASSERT_EQ(a.barometer.size(), b.barometer.size());
    bool differs = false;
    for (size_t i = 0; i < a.barometer.size(); ++i) {
        EXPECT_EQ(a.barometer[i].seconds, static_cast<double>(i + 1));
        EXPECT_EQ(a.barometer[i].relativeAltitude, b.barometer[i].relativeAltitude);
        EXPECT_EQ(a.barometer[i].pressure, b.barometer[i].pressure);
        differs = differs || a.barometer[i].relativeAltitude != other.barometer[i].relativeAltitude;
    }
    EXPECT_TRUE(differs) << "another seed draws another altimeter";
}

TEST(WalkSimulatorTest, AnAltimeterOnOneLevelShowsItsNoiseAndSlowDriftAndTheMatchingPressure) {
    const auto walk = walkSimulatorMall().walk(5, 120.0, 1);
    ASSERT_EQ(walk.barometer.size(), 120u);
    for (const auto& sample : walk.barometer) {
        SCOPED_TRACE(sample.seconds);
        // Noise and at most kBarometerDriftRange m/s of drift.
        EXPECT_LT(std::abs(sample.relativeAltitude),
                  5.0 * walk_simulator::kBarometerNoise +
                      walk_simulator::kBarometerDriftRange * sample.seconds);
    }
    // Near sea level the standard atmosphere's pressure falls by rho0 g = 1.225 kg/m^3 x 9.80665 m/s^2
    // = 12.01 Pa a metre, from 101.325 kPa at sea level (F1 lies one level above B1, at 4.5 m).
    const auto& first = walk.barometer.front();
    const double pressureAtFloor = 101.325 - 0.012013 * walk_simulator::kLevelHeight;
    EXPECT_NEAR(first.pressure, pressureAtFloor - 0.012013 * first.relativeAltitude, 1e-4);
    for (const auto& sample : walk.barometer) {
        EXPECT_NEAR(sample.pressure - first.pressure,
                    -0.012013 * (sample.relativeAltitude - first.relativeAltitude), 1e-5);
    }
}

} // namespace
