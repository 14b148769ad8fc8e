// The beacon collection (latest reading per beacon in a sliding window, recency weights), the beacon
// identity it is keyed by, and the beacon coverage estimator built on it.
#include "engine/input/__ZLVBeaconCollection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <unordered_set>

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationSection.h"
#include "engine/input/__ZLVBeaconCoverageEstimator.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

const __ZLVUuid kFirstUuid("f7826da6-4fa2-4e98-8024-bc5b71e0893e");
const __ZLVUuid kSecondUuid("e2c56db5-dffb-48d2-b060-d0f5a71096e0");
const __ZLVTime::TimePoint kNow(__ZLVTime::Duration(1'700'000'000'000'000));

// A reading of beacon major:minor heard at `time`, on `level`, `distance` metres away.
__ZLVInternalBeaconData beacon(uint16_t major, uint16_t minor, __ZLVTime::TimePoint time, int32_t level = 1,
                               double distance = 2.0, const __ZLVUuid& uuid = kFirstUuid,
                               int32_t rssi = -70) {
    const __ZLVRawBeaconData raw(__ZLVBeaconSource::CoreLocation, major, minor, uuid, rssi, {}, time);
    return __ZLVInternalBeaconData(raw, __ZLVInternalPosition(1.0, 2.0, level, 12, 3), distance);
}

TEST(BeaconIdentityTest, HashCombinesMajorMinorAndTheUuidHash) {
    // h = 0; h ^= v + 0x9e3779b9 + (h << 6) + (h >> 2) for major, minor, UUID hash: answers worked out
    // apart from the engine, in 64-bit arithmetic that wraps.
    const struct {
        __ZLVBeaconIdentity identity;
        uint64_t uuidHash;
        uint64_t hash;
    } cases[] = {
        {{1, 2, kFirstUuid}, 0x6922ac27afd9411aULL, 0x6922b64d2b311044ULL},
        {{0, 0, __ZLVUuid()}, 0x28cd94bfdeULL, 0xa4fc9f5ded0ULL},
        {{65535, 65535, __ZLVUuid(UINT64_MAX, UINT64_MAX)}, 0x28cd94bf9eULL, 0xa4fdb7eff20ULL},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.identity.uuid.hash(), c.uuidHash);
        EXPECT_EQ(c.identity.hash(), c.hash) << c.identity.major << ":" << c.identity.minor;
        EXPECT_EQ(std::hash<__ZLVBeaconIdentity>()(c.identity), static_cast<size_t>(c.hash));
    }
    // Equal only when all three are equal.
    const __ZLVBeaconIdentity one{1, 2, kFirstUuid};
    EXPECT_EQ(one, (__ZLVBeaconIdentity{1, 2, kFirstUuid}));
    EXPECT_FALSE(one == (__ZLVBeaconIdentity{1, 2, kSecondUuid}));
    EXPECT_FALSE(one == (__ZLVBeaconIdentity{2, 1, kFirstUuid}));
    EXPECT_EQ(beacon(1, 2, kNow).getIdentity(), one);
}

TEST(BeaconCollectionTest, HoldsTheNewestReadingOfEachBeacon) {
    __ZLVBeaconCollection collection(10.0);
    EXPECT_TRUE(collection.isEmpty());
    collection.addBeacon(beacon(1, 2, kNow - seconds(3), 1, 2.0));
    collection.addBeacon(beacon(1, 2, kNow, 1, 7.0, kFirstUuid, -80));
    // Same major and minor, another UUID: another beacon.
    collection.addBeacon(beacon(1, 2, kNow, 2, 4.0, kSecondUuid));
    collection.addBeacon(beacon(1, 3, kNow, 2, 4.0));

    ASSERT_EQ(collection.getBeacons().size(), 3u);
    for (const auto& held : collection.getBeacons()) {
        if (held.getIdentity() == __ZLVBeaconIdentity{1, 2, kFirstUuid}) {
            EXPECT_EQ(held.getTimestamp(), kNow);
            EXPECT_EQ(held.getDistance(), 7.0);
            EXPECT_EQ(held.getRssi(), -80);
        }
    }
    EXPECT_EQ(collection.getBeaconsOnLevel(1).size(), 1u);
    EXPECT_EQ(collection.getBeaconsOnLevel(2).size(), 2u);
    EXPECT_TRUE(collection.getBeaconsOnLevel(5).empty());

    collection.clear();
    EXPECT_TRUE(collection.isEmpty());
}

TEST(BeaconCollectionTest, WeightsFallLinearlyAcrossTheWindow) {
    const struct {
        __ZLVTime::Duration age; // negative: from the future
        double weight;
        bool kept;
    } cases[] = {
        {seconds(0), 1.0, true},   {seconds(5), 0.5, true},   {milliseconds(7500), 0.25, true},
        {seconds(10), 0.0, false}, {seconds(15), 0.0, false}, {seconds(-1), 1.1, true}, // no upper clamp
    };
    for (const auto& c : cases) {
        __ZLVBeaconCollection collection(10.0);
        collection.addBeacon(beacon(1, 2, kNow - c.age));
        EXPECT_EQ(collection.getBeacons().front().getWeight(), 1.0); // as made, whatever its age
        collection.updateWeights(kNow);
        EXPECT_NEAR(collection.getBeacons().front().getWeight(), c.weight, 1e-12) << c.age.count();
        collection.removeExpiredBeacons();
        EXPECT_EQ(collection.isEmpty(), !c.kept) << c.age.count();
    }

    // A window of 0 and an age of 0 give 0/0: weight 0, removed.
    __ZLVBeaconCollection none(0.0);
    none.addBeacon(beacon(1, 2, kNow));
    none.updateWeights(kNow);
    EXPECT_EQ(none.getBeacons().front().getWeight(), 0.0);
    none.removeExpiredBeacons();
    EXPECT_TRUE(none.isEmpty());

    // A weight that is not a number (set by hand) is kept.
    __ZLVBeaconCollection odd(10.0);
    auto reading = beacon(1, 2, kNow);
    reading.setWeight(std::nan(""));
    odd.addBeacon(reading);
    odd.removeExpiredBeacons();
    EXPECT_FALSE(odd.isEmpty());
}

std::shared_ptr<__ZLVConfigurationSection> positionSection(double window, double exponent) {
    auto configuration = std::make_shared<__ZLVConfiguration>(true);
    auto section = configuration->getPositionManagerConfiguration();
    EXPECT_TRUE(section->setFloat("beaconCoverageWindowDuration", window, false));
    EXPECT_TRUE(section->setFloat("beaconCoverageDistanceExponent", exponent, false));
    return section;
}

TEST(BeaconCoverageEstimatorTest, SumsDistanceTermsTimesWeights) {
    const auto defaults = std::make_shared<__ZLVConfiguration>(false)->getPositionManagerConfiguration();
    __ZLVBeaconCoverageEstimator estimator(defaults);
    EXPECT_EQ(estimator.update(kNow), 0.0);

    // One beacon at 10 m with weight 1 and the default exponent -0.1: exp(-1), below the default
    // high-coverage threshold 0.9.
    estimator.feedBeaconData(beacon(1, 2, kNow, 1, 10.0));
    const double one = estimator.update(kNow);
    EXPECT_NEAR(one, std::exp(-1.0), 1e-15);
    EXPECT_LT(one, defaults->getFloat("highBeaconCoverageThreshold"));

    // Five seconds later in the default 10 s window the reading weighs 0.5.
    EXPECT_NEAR(estimator.update(kNow + seconds(5)), 0.5 * std::exp(-1.0), 1e-15);

    // Not bounded by 1: three near beacons heard now.
    estimator.feedBeaconData(beacon(1, 3, kNow + seconds(5), 1, 0.0));
    estimator.feedBeaconData(beacon(1, 4, kNow + seconds(5), 1, 0.0));
    estimator.feedBeaconData(beacon(1, 5, kNow + seconds(5), 1, 1.0));
    EXPECT_NEAR(estimator.update(kNow + seconds(5)), 2.0 + std::exp(-0.1) + 0.5 * std::exp(-1.0), 1e-12);

    // After the window everything has expired.
    EXPECT_EQ(estimator.update(kNow + seconds(30)), 0.0);
}

TEST(BeaconCoverageEstimatorTest, ANewConfigurationChangesTheExponentButNotTheWindow) {
    __ZLVBeaconCoverageEstimator estimator(positionSection(10.0, -0.1));
    estimator.feedBeaconData(beacon(1, 2, kNow, 1, 10.0));
    estimator.setConfiguration(positionSection(30.0, -0.2));
    // The window stays 10 s: 5 s weighs 0.5, and the exponent is the new one.
    EXPECT_NEAR(estimator.update(kNow + seconds(5)), 0.5 * std::exp(-2.0), 1e-15);
    EXPECT_EQ(estimator.update(kNow + seconds(12)), 0.0);
}

} // namespace
