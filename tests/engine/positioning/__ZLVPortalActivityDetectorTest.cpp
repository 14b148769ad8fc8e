// The portal activity detector: the evidence rule's known answers, the probability chain against a
// transcription of the two-state filter, start and end of usage from a real climb of barometer samples,
// halved distances while in a portal, and what the detector ignores.
#include "engine/positioning/__ZLVPortalActivityDetector.h"

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/core/__ZLVUuid.h"
#include "engine/input/__ZLVBarometerData.h"
#include "engine/input/__ZLVRawPosition.h"
#include "engine/positioning/__ZLVPortalDetectorListener.h"
#include "engine/routing/__ZLVInternalPortalNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Counts in microseconds from a fixed base, so the tests don't depend on the wall clock. Rounding
// instead of truncating keeps a product such as i * 0.1 from landing one microsecond early.
__ZLVTime::TimePoint detectorTime(double seconds) {
    return __ZLVTime::TimePoint(__ZLVTime::Duration(1'700'000'000'000'000 + std::llround(seconds * 1e6)));
}

// Both identifiers are random, so nodes from separate calls get separate keys in portalMap even
// when they share a place.
std::shared_ptr<__ZLVInternalPortalNode> portalNode(double x, double y, int32_t level) {
    const __ZLVInternalGraphNode node(__ZLVUuid::random(),
                                      __ZLVInternalPosition(__ZLVPoint(x, y), level, 1, 2), {},
                                      __ZLVPathfindingClass::Regular);
    return std::make_shared<__ZLVInternalPortalNode>(node, "stairs-node", true, true, false, 0.0,
                                                     __ZLVUuid::random());
}

__ZLVPortalActivityDetector::PortalNodes
portalMap(const std::vector<std::shared_ptr<__ZLVInternalPortalNode>>& nodes) {
    __ZLVPortalActivityDetector::PortalNodes map;
    for (const auto& node : nodes) {
        map.emplace(node->getId(), node);
    }
    return map;
}

__ZLVRawPosition rawPosition(double x, double y, int32_t level, double seconds = 0.0) {
    return __ZLVRawPosition(__ZLVRawPosition::kBeaconType, level, detectorTime(seconds), x, y, 3.0);
}

// The last argument stays the same while the altitude changes, so a vertical speed seen in these
// tests has to come from altitude and time.
__ZLVBarometerData barometer(double seconds, double altitude) {
    return __ZLVBarometerData(0, detectorTime(seconds), altitude, 101.3);
}

// Has no lock: the tests read it straight after an update, so they count on the detector calling
// it synchronously on the same thread. `nearby` holds one list for each "nearby" entry in `calls`,
// in the same order.
struct RecordingPortalListener : __ZLVPortalDetectorListener {
    std::vector<std::string> calls;
    std::vector<std::vector<__ZLVInternalPosition>> nearby;
    void onPortalUsageStarted() override { calls.push_back("started"); }
    void onPortalUsageEnded() override { calls.push_back("ended"); }
    void onNearbyPortalsUpdated(const std::vector<__ZLVInternalPosition>& portals) override {
        calls.push_back("nearby");
        nearby.push_back(portals);
    }
};

// The two-state chain written out: probabilities (not in, in), transition 0.95 / 0.05, evidence from the
// logistic rules of the default settings.
struct PortalChainOracle {
    // The filter starts undecided. From 0.5 / 0.5 the transition would give 0.5 / 0.5 again, so
    // leaving it out of the first step doesn't alter the result.
    double notIn = 0.5;
    double in = 0.5;
    bool initialized = false;

    // Returns the evidence for "not in a portal". At 0.5 m/s, s = 1 / (exp(-1.05) + 1) = 0.741, so
    // close to a portal the answer is 0.259. Once f reaches 0.95 the distance decides alone and
    // the speed no longer counts.
    static double likelihoodNotIn(double speed, double distance) {
        const double s = 1.0 / (std::exp(-3.0 * (std::abs(speed) - 0.15)) + 1.0);
        const double f = 1.0 / (std::exp(-(distance - 5.0)) + 1.0);
        return f >= 0.95 ? f : 1.0 - s;
    }
    void step(double speed, double distance) {
        if (initialized) {
            // Both new values are computed from the old pair before either is overwritten;
            // assigning notIn first would feed the new value into b.
            const double a = 0.95 * notIn + 0.05 * in;
            const double b = 0.05 * notIn + 0.95 * in;
            notIn = a;
            in = b;
        }
        initialized = true;
        const double e = likelihoodNotIn(speed, distance);
        // Divides both by one sum so that they add up to 1 again. Standing still, a first step
        // gives in = 0.389; the second starts from b = 0.400 after the transition, and 0.400 *
        // 0.389 / 0.522 gives 0.299.
        const double sum = notIn * e + in * (1.0 - e);
        notIn = notIn * e / sum;
        in = in * (1.0 - e) / sum;
    }
};

TEST(PortalActivityDetectorTest, EvidenceRuleKnownAnswers) {
    const auto section = std::make_shared<__ZLVConfiguration>(false)->getPositionManagerConfiguration();
    // Where the distance curve reaches 0.95: 1 / (exp(-(d - 5)) + 1) = 0.95 means exp(d - 5) = 19,
    // so d = 5 + ln 19.
    const double switchDistance = 5.0 + std::log(19.0); // about 7.944 m
    // From 0.5 / 0.5 the halves cancel in the normalisation, so the probability after one step is
    // simply 1 - e. The two rows one centimetre either side of the switch distance show a jump
    // from 0.741 to 0.05, not a blend.
    struct Case {
        double speed;
        double distance;
        double usageAfterFirstStep; // 1 - e, the probability of "in a portal" after a first step from 0.5
    } cases[] = {
        {0.5, 5.0, 0.741},  // s = 1 / (exp(-1.05) + 1)
        {-0.5, 2.0, 0.741}, // the speed counts by its size
        {0.0, 0.0, 0.389},  // standing still next to a portal
        {0.5, switchDistance - 0.01, 0.741},
        {0.5, switchDistance + 0.01, 0.05}, // e = f, a hair above 0.95
        {2.0, 1e9, 0.0},                    // no portal at all: e = 1
    };
    for (const Case& c : cases) {
        const double e = __ZLVPortalActivityDetector::notInPortalLikelihood(c.speed, c.distance, *section);
        // The tolerance is tight for the row just past the switch distance: there e is about
        // 0.9505, so 1 - e is 0.0495 against the 0.05 in the table.
        EXPECT_NEAR(1.0 - e, c.usageAfterFirstStep, 5e-4) << c.speed << " m/s, " << c.distance << " m";
    }
}

TEST(PortalActivityDetectorTest, WithoutPortalNodesTheUsageProbabilityDropsToZero) {
    auto listener = std::make_shared<RecordingPortalListener>();
    __ZLVPortalActivityDetector detector(nullptr, {}, listener);
    detector.onPositionUpdate(rawPosition(0.0, 0.0, 1));
    EXPECT_EQ(detector.getMinimumPortalDistance(), 1e9);
    // Exactly zero is right here: at 1e9 m the exponential underflows to 0, the evidence becomes
    // exactly 1, and the "in" share is multiplied by 0.
    EXPECT_EQ(detector.getPortalUsageProbability(), 0.0);
    EXPECT_TRUE(listener->calls.empty());
}

TEST(PortalActivityDetectorTest, StandingStillNextToAPortalPushesTheProbabilityDown) {
    auto listener = std::make_shared<RecordingPortalListener>();
    // The configuration is null while the oracle has the default settings written in, so the match
    // to 1e-12 below also checks that null means those defaults.
    __ZLVPortalActivityDetector detector(nullptr, portalMap({portalNode(0.0, 0.0, 1)}), listener);
    PortalChainOracle oracle;
    double previous = 1.0;
    for (int i = 0; i < 5; ++i) {
        // No barometer sample ever arrives, so the vertical speed stays 0 and each position update
        // is one step of the chain, like the oracle's step(0.0, 3.0).
        detector.onPositionUpdate(rawPosition(3.0, 0.0, 1, i));
        oracle.step(0.0, 3.0);
        if (i == 0) {
            // A value worked out by hand, so that an error shared by detector and oracle would
            // still be caught.
            EXPECT_NEAR(detector.getPortalUsageProbability(), 0.389, 5e-4) << "first step";
        }
        EXPECT_NEAR(detector.getPortalUsageProbability(), oracle.in, 1e-12) << i;
        EXPECT_LT(detector.getPortalUsageProbability(), previous);
        previous = detector.getPortalUsageProbability();
    }
    EXPECT_TRUE(listener->calls.empty());
}

// Climbing stairs at 0.5 m/s, barometer at 10 Hz and a raw position next to the stairs every second;
// then standing on the landing.
TEST(PortalActivityDetectorTest, AClimbStartsTheUsageAndStandingStillEndsIt) {
    auto listener = std::make_shared<RecordingPortalListener>();
    const auto stairs = portalNode(0.0, 0.0, 1);
    const auto lift = portalNode(30.0, 0.0, 1);
    const auto upstairs = portalNode(1.0, 0.0, 2); // another level: never listed
    __ZLVPortalActivityDetector detector(nullptr, portalMap({stairs, lift, upstairs}), listener);
    bool started = false;
    double speedWhileClimbing = 0.0;
    // 40 seconds in tenths: 15 s of climbing, then 25 s on the landing. An integer counter keeps
    // the once-a-second test below exact and lets no rounding error build up in t.
    for (int tenth = 0; tenth <= 400; ++tenth) {
        const double t = tenth / 10.0;
        // The two branches meet at 0.5 * 15 = 7.5 m. A step in altitude there would look like a
        // burst of speed.
        const double altitude = t < 15.0 ? 0.5 * t : 7.5;
        detector.onBarometerUpdate(barometer(t, altitude));
        if (tenth == 140) {
            speedWhileClimbing = detector.getVerticalSpeed();
        }
        // Positions fall on the half seconds and come after the barometer sample of the same
        // instant, so the detector already has the current speed when it judges the distance.
        if (tenth % 10 == 5) {
            detector.onPositionUpdate(rawPosition(2.0, 1.0, 1, t));
            if (!started && detector.isInPortal()) {
                started = true;
                EXPECT_LT(t, 8.0) << "usage starts while climbing";
            }
        }
    }
    EXPECT_NEAR(speedWhileClimbing, 0.5, 0.1);
    EXPECT_NEAR(detector.getVerticalSpeed(), 0.0, 0.1);
    EXPECT_FALSE(detector.isInPortal());
    // Has to be an ASSERT, because front() and back() are undefined on an empty vector. A full
    // episode leaves at least a start, one nearby list and an end.
    ASSERT_GE(listener->calls.size(), 3u);
    EXPECT_EQ(listener->calls.front(), "started");
    EXPECT_EQ(listener->calls.back(), "ended");
    EXPECT_EQ(std::count(listener->calls.begin(), listener->calls.end(), "started"), 1);
    // While in use every position lists the stairs (2.2 m away, halved), never the lift or upstairs.
    for (const auto& list : listener->nearby) {
        // From (2, 1) the stairs are 2.24 m away and count as 1.12 m. The lift is 28 m away and
        // still counts as 14 m after halving, too far to be listed.
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].getPoint(), __ZLVPoint(0.0, 0.0));
    }
}

TEST(PortalActivityDetectorTest, DistancesCountHalfWhileInAPortal) {
    auto listener = std::make_shared<RecordingPortalListener>();
    // If levels were ignored, the second node would be 9.49 m from (9, 0), count as 4.74 m and be
    // listed too. The expected count of 1 shows that the level 7 node is left out.
    __ZLVPortalActivityDetector detector(
        nullptr, portalMap({portalNode(0.0, 0.0, 1), portalNode(0.0, 3.0, 7)}), listener);
    // Climbs at 0.6 m/s until the detector reports usage. The bound of 150 rounds ends the loop if
    // it never does, and the ASSERT after it then stops the test.
    for (int i = 0; i < 150 && !detector.isInPortal(); ++i) {
        detector.onBarometerUpdate(barometer(i * 0.1, 0.6 * i * 0.1));
        detector.onPositionUpdate(rawPosition(1.0, 0.0, 1, i * 0.1));
    }
    ASSERT_TRUE(detector.isInPortal());
    // 4.5 m is listed and 5.25 m is not, so the listing limit applies to the halved distance. The
    // last row, 7.5 m, is still short of 7.944 m, so the distance rule doesn't yet end the usage.
    struct Case {
        double x;
        double minimum;
        size_t listed;
    } cases[] = {{9.0, 4.5, 1}, {10.5, 5.25, 0}, {15.0, 7.5, 0}};
    for (const Case& c : cases) {
        // With no barometer samples in this loop, the vertical speed stays as the climb left it
        // and keeps the detector in the portal.
        detector.onPositionUpdate(rawPosition(c.x, 0.0, 1, 5.0));
        ASSERT_TRUE(detector.isInPortal()) << c.x;
        EXPECT_DOUBLE_EQ(detector.getMinimumPortalDistance(), c.minimum) << c.x;
        EXPECT_EQ(detector.getNearbyPortals().size(), c.listed) << c.x;
        EXPECT_EQ(listener->nearby.back().size(), c.listed) << c.x;
    }
    // The distance rule applies beyond 2 x (5 + ln 19) metres, about 15.9 m, while in a portal.
    const auto section = std::make_shared<__ZLVConfiguration>(false)->getPositionManagerConfiguration();
    // The likelihood function takes the distance already halved, so the calls below divide by 2
    // themselves. One centimetre of effective distance on either side of the limit decides which
    // rule answers.
    const double far = 2.0 * (5.0 + std::log(19.0));
    EXPECT_LT(__ZLVPortalActivityDetector::notInPortalLikelihood(0.6, (far - 0.02) / 2.0, *section), 0.95);
    EXPECT_GE(__ZLVPortalActivityDetector::notInPortalLikelihood(0.6, (far + 0.02) / 2.0, *section), 0.95);
}

TEST(PortalActivityDetectorTest, ABarometerSampleWithoutAltitudeIsIgnored) {
    __ZLVPortalActivityDetector detector(nullptr, portalMap({portalNode(0.0, 0.0, 1)}), {});
    detector.onBarometerUpdate(barometer(0.0, 0.0));
    detector.onBarometerUpdate(barometer(0.5, 0.4));
    const double speed = detector.getVerticalSpeed();
    const double probability = detector.getPortalUsageProbability();
    detector.onBarometerUpdate(barometer(1.0, -999999.0));
    // Exact equality: the ignored sample must not even run the chain's transition, which would
    // move the probability without any new evidence.
    EXPECT_EQ(detector.getVerticalSpeed(), speed);
    EXPECT_EQ(detector.getPortalUsageProbability(), probability);
    // The next real sample is predicted from the last one that counted.
    detector.onBarometerUpdate(barometer(1.5, 1.2));
    // From 0.4 m at 0.5 s to 1.2 m at 1.5 s is again 0.8 m/s, so the estimate keeps rising towards
    // that speed.
    EXPECT_GT(detector.getVerticalSpeed(), speed);
}

TEST(PortalActivityDetectorTest, NewPortalNodesResetSilently) {
    auto listener = std::make_shared<RecordingPortalListener>();
    __ZLVPortalActivityDetector detector(nullptr, portalMap({portalNode(0.0, 0.0, 1)}), listener);
    for (int i = 0; i < 150 && !detector.isInPortal(); ++i) {
        detector.onBarometerUpdate(barometer(i * 0.1, 0.6 * i * 0.1));
        detector.onPositionUpdate(rawPosition(1.0, 0.0, 1, i * 0.1));
    }
    ASSERT_TRUE(detector.isInPortal());
    // Taken before the nodes are replaced: leaving the portal by a reset must not send "ended".
    const size_t calls = listener->calls.size();
    detector.setPortalNodes(portalMap({portalNode(50.0, 0.0, 1)}));
    EXPECT_FALSE(detector.isInPortal());
    EXPECT_EQ(detector.getVerticalSpeed(), 0.0);
    EXPECT_EQ(detector.getPortalUsageProbability(), 0.5);
    // The new node is 49 m from the last position, yet the minimum is back at its "no portal"
    // value until another position arrives.
    EXPECT_EQ(detector.getMinimumPortalDistance(), 1e9);
    EXPECT_EQ(listener->calls.size(), calls);
}

TEST(PortalActivityDetectorTest, AnExpiredListenerIsNotCalled) {
    auto listener = std::make_shared<RecordingPortalListener>();
    __ZLVPortalActivityDetector detector(nullptr, portalMap({portalNode(0.0, 0.0, 1)}), listener);
    // Releases the test's only reference. The detector must not keep the listener alive, nor call
    // it once it has gone.
    listener.reset();
    // Doesn't stop at the first usage, so the start and the nearby lists that follow all fall due
    // with no listener left.
    for (int i = 0; i < 150; ++i) {
        detector.onBarometerUpdate(barometer(i * 0.1, 0.6 * i * 0.1));
        detector.onPositionUpdate(rawPosition(1.0, 0.0, 1, i * 0.1));
    }
    EXPECT_TRUE(detector.isInPortal());
}

} // namespace
