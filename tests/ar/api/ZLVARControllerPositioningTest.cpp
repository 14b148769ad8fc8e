// The public AR controller over the engine as the engine root wires it: the engine AR controller, the
// position manager over the sample mall (its real suppliers and managers, fusion on) and the AR
// coordinator the position manager makes when the session starts, its cycles run by the test. The
// stand-in session's frames reach the delegates mapped and the coordinator only while normally
// tracked; a walk along a route of the mall, seen by the camera rotated and shifted against the
// engine's positions, makes the controller announce ready once guidance follows that route.
#include "ar/api/ZLVARController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ar/api/ZLVARCameraTransform.h"
#include "ar/engine/__ZLVARController.h"
#include "ar/engine/__ZLVARCoordinator.h"
#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/core/ZLVMath.h"
#include "engine/core/__ZLVConversionHelper.h"
#include "engine/positioning/__ZLVFusionPosition.h"
#include "engine/routing/__ZLVPath.h"
#include "engine/routing/__ZLVPathSession.h"
#include "support/FakeSiteBuildingManager.h"
#include "support/FixedFeatureAvailability.h"
#include "support/ManualClock.h"
#include "support/PositionWalkRun.h"
#include "support/TempFolder.h"
#include "support/TestWatchdog.h"
#include "tools/walk-simulator/RouteWalks.h"

namespace {

constexpr int32_t kLevel = 1;
constexpr int64_t kFramePeriod = 16'667; // microseconds: 60 frames a second

// A real coordinator whose cycles the test runs (period 0), counting the camera samples it is given.
class CountingCoordinator : public __ZLVARCoordinator {
public:
    explicit CountingCoordinator(BspTrees trees)
        : __ZLVARCoordinator(sectionWithoutTimer(), std::move(trees), __ZLVRandom(3)) {}

    void addARPosition(double floorX, double floorY, double yaw, double timestamp) override {
        {
            std::lock_guard lock(_countMutex);
            ++_cameraSamples;
        }
        __ZLVARCoordinator::addARPosition(floorX, floorY, yaw, timestamp);
    }
    size_t cameraSamples() const {
        std::lock_guard lock(_countMutex);
        return _cameraSamples;
    }

private:
    static __ZLVConfiguration::Section sectionWithoutTimer() {
        auto section = std::make_shared<__ZLVConfiguration>(true)->getAugmentingRealityConfiguration();
        EXPECT_TRUE(section->setFloat("calculationPeriodInSeconds", 0.0, false));
        return section;
    }

    mutable std::mutex _countMutex;
    size_t _cameraSamples = 0;
};

struct PublicPose {
    double timestamp;
    int32_t state;
    int32_t reason;
    double x, y, z;
};

class RecordingDelegate : public ZLVARControllerDelegate {
public:
    void onARControllerUpdatedCameraTransform(const ZLVARCameraTransform& transform, double timestamp,
                                              int32_t state, int32_t stateReason) override {
        std::lock_guard lock(_mutex);
        _poses.push_back({timestamp, state, stateReason, transform.getXPosition(), transform.getYPosition(),
                          transform.getZPosition()});
    }
    void onARControllerChangedReadyState(bool isReady) override {
        std::lock_guard lock(_mutex);
        _readyStates.push_back(isReady);
    }
    std::vector<PublicPose> poses() const {
        std::lock_guard lock(_mutex);
        return _poses;
    }
    std::vector<bool> readyStates() const {
        std::lock_guard lock(_mutex);
        return _readyStates;
    }

private:
    mutable std::mutex _mutex;
    std::vector<PublicPose> _poses;
    std::vector<bool> _readyStates;
};

// What the engine controller hands its own listeners, by tracking state.
class EngineSide : public __ZLVARControllerListener {
public:
    void onARControllerUpdatedCameraTransform(const __ZLVARCameraTransform&, double,
                                              __ZLVARTrackingState state,
                                              __ZLVARTrackingStateReason) override {
        std::lock_guard lock(_mutex);
        ++_posesByState[state];
    }
    size_t poses(__ZLVARTrackingState state) const {
        std::lock_guard lock(_mutex);
        const auto found = _posesByState.find(state);
        return found == _posesByState.end() ? 0 : found->second;
    }

private:
    mutable std::mutex _mutex;
    std::map<__ZLVARTrackingState, size_t> _posesByState;
};

class ARControllerOverPositioningTest : public ::testing::Test {
protected:
    ARControllerOverPositioningTest() {
        positionManager->setArCoordinatorFactory(
            [this](int32_t, __ZLVConfiguration::Section, __ZLVARCoordinator::BspTrees trees) {
                auto made = std::make_shared<CountingCoordinator>(std::move(trees));
                std::lock_guard lock(_coordinatorsMutex);
                _coordinators.push_back(made);
                return made;
            });
        // As the engine root wires them.
        engine->addListener(positionManager, positionManager->getQueue());
        positionManager->addListener(engine, engine->getQueue());
        engine->addListener(engineSide, nullptr);
        controller->addListener(delegate);
        siteCentre = sites->getSite(sample_mall::kSiteId)->getCenter();
    }
    ~ARControllerOverPositioningTest() override { engine->stopQueue(); }

    static const walk_simulator::Mall& mall() {
        static const walk_simulator::Mall instance;
        return instance;
    }
    static std::shared_ptr<FakeSiteBuildingManager> mallSites() {
        auto manager = std::make_shared<FakeSiteBuildingManager>();
        walk_simulator::addSampleMallSite(*manager, mall().beacons());
        return manager;
    }
    static void configure(__ZLVConfigurationSection& section) {
        // One beacon reading places the user in the building; the walk's positions come as fused ones.
        section.setFloat("beaconSilenceTimeInSeconds", 3600.0, false);
    }

    // Past the indoor/outdoor warm-up, a beacon of the level heard and one fused position published at
    // `start` (site metres): the position manager knows the building its coordinator is made for.
    void placeUser(const __ZLVPoint& start) {
        for (int second = 0; second < 6; ++second) {
            clock.advance(1'000'000);
            rig.settle();
        }
        const auto& beacons = mall().beacons();
        const auto beacon = std::find_if(beacons.begin(), beacons.end(), [](const auto& each) {
            return each.location.getLevelIndex() == kLevel;
        });
        rig.hearBeacon(beacon->major, beacon->minor, beacon->uuid, -60, beacon->location);
        rig.settle();
        publish(start, 0.0, 1.0);
        rig.settle();
        ASSERT_FALSE(rig.published().empty());
        ASSERT_EQ(rig.published().back().getBuildingId(), sample_mall::kBuildingId);
    }
    // A fused position at `point` (site metres) with `heading` (radians counter-clockwise from east).
    void publish(const __ZLVPoint& point, double heading, double accuracy) {
        positionManager->onFusionEngineCalculatedPosition(__ZLVFusionPosition(
            kLevel, true, __ZLVTime::now(), point.getX(), point.getY(), accuracy, heading, 0.1));
    }
    // Everything handed to the position manager and the engine controller so far has been handled.
    void settle() {
        rig.settle();
        engine->getQueue()->dispatchSync([] {});
    }
    std::shared_ptr<ZLVReplayARSession> playing(std::vector<ZLVARSessionFrame> frames) {
        auto session = std::make_shared<ZLVReplayARSession>(std::move(frames));
        session->setDelegate(controller);
        controller->setArSession(session);
        return session;
    }
    std::shared_ptr<CountingCoordinator> coordinator() {
        std::lock_guard lock(_coordinatorsMutex);
        return _coordinators.empty() ? nullptr : _coordinators.back();
    }

    TestWatchdog watchdog{std::chrono::seconds(300)};
    ManualClock clock;
    TempFolder folder;
    std::shared_ptr<FakeSiteBuildingManager> sites = mallSites(); // the rig's site, for its centre
    walk_simulator::PositionManagerRig rig{mall().beacons(), true, folder.file("positioning.sqlite3"),
                                           configure};
    std::shared_ptr<__ZLVPositionManager> positionManager = rig.manager().shared_from_this();
    std::shared_ptr<FixedFeatureAvailability> features =
        std::make_shared<FixedFeatureAvailability>(__ZLVNativeFeatureState::Supported);
    std::shared_ptr<__ZLVARController> engine =
        std::make_shared<__ZLVARController>(nullptr, positionManager, features);
    std::shared_ptr<EngineSide> engineSide = std::make_shared<EngineSide>();
    std::shared_ptr<ZLVARController> controller = ZLVARController::initWithCpp(engine);
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    __ZLVGeoPoint siteCentre;

private:
    std::mutex _coordinatorsMutex;
    std::vector<std::shared_ptr<CountingCoordinator>> _coordinators;
};

TEST_F(ARControllerOverPositioningTest, TenSecondsOfFramesReachDelegatesMappedAndTheCoordinatorOnlyTracked) {
    placeUser({0.0, 0.0});
    ASSERT_FALSE(HasFatalFailure());
    // 10 m at 1 m/s, 60 frames a second: 601 frames; the first two seconds in limited tracking with the
    // reasons below, the last of them unknown to the public table; the last frame in a state unknown too.
    auto frames = ZLVReplayARSession::generateWalk({{0, 0}, {6, 8}}, 1.0, 60.0, 1'600'000'000.0);
    ASSERT_EQ(frames.size(), 601u);
    const int32_t reasons[][2] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {0, 0}, {7, 1}}; // sent, public
    for (size_t i = 0; i < 120; ++i) {
        frames[i].trackingState = 1;
        frames[i].trackingStateReason = reasons[i % 6][0];
    }
    frames[600].trackingState = 5;
    const auto session = playing(frames);
    controller->start();
    settle();
    const auto made = coordinator();
    ASSERT_NE(made, nullptr) << "the session's start makes the coordinator";

    std::vector<double> handledAt;
    while (true) {
        clock.advance(kFramePeriod);
        if (!session->deliverNextFrame()) {
            break;
        }
        handledAt.push_back(static_cast<double>(clock.systemMicroseconds()) / 1e6);
        if (handledAt.size() % 60 == 0) {
            settle();
        }
    }
    settle();
    ASSERT_EQ(handledAt.size(), 601u);
    const auto poses = delegate->poses();
    ASSERT_EQ(poses.size(), 601u);
    for (size_t i = 0; i < poses.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(poses[i].timestamp, handledAt[i])
            << "stamped when handled, not with the frame's time";
        EXPECT_EQ(poses[i].state, i < 120 ? 1 : i == 600 ? 0 : 2);
        EXPECT_EQ(poses[i].reason, i < 120 ? reasons[i % 6][1] : 0);
        EXPECT_EQ(poses[i].x, frames[i].matrix[3]);
        EXPECT_EQ(poses[i].y, frames[i].matrix[7]);
        EXPECT_EQ(poses[i].z, frames[i].matrix[11]);
    }
    EXPECT_EQ(engineSide->poses(__ZLVARTrackingState::Limited), 120u);
    EXPECT_EQ(engineSide->poses(__ZLVARTrackingState::Normal), 480u);
    EXPECT_EQ(engineSide->poses(__ZLVARTrackingState::NotAvailable), 1u);
    EXPECT_EQ(made->cameraSamples(), 480u) << "only normally tracked frames reach the coordinator";

    controller->stop();
    settle();
    EXPECT_TRUE(positionManager->getArTransform().isIdentity()) << "stop drops the coordinator";
}

// The walk from EYES MARK to innisfree on level 1, at walking pace. The camera track is the walk rotated
// by 1.2 rad and shifted (its start at (4, -3) of the AR floor plane); the engine's positions, ten a
// second, are the walk's true points with normal noise of 2 m and an accurate heading (noise 0.1 rad).
// Guidance starts 20 s into the walk: the controller is ready from then on, not before, although the
// positions had a usable heading all along.
TEST_F(ARControllerOverPositioningTest, AWalkAlongARouteMakesTheControllerReadyOnceGuidanceFollowsIt) {
    walk_simulator::RouteWalks routes(mall());
    const auto route = routes.walk(5, "EYES MARK", "innisfree");
    ASSERT_TRUE(route.found) << route.reason;
    ASSERT_TRUE(route.walk.levelChanges.empty()) << "a walk on one level";
    ASSERT_EQ(route.walk.level, kLevel);

    // The walk's waypoints in the site's frame (the position manager's), and as the camera sees them.
    const double cameraRotation = 1.2;
    const __ZLVPoint cameraShift(4.0, -3.0);
    std::vector<__ZLVPoint> site;
    for (const __ZLVPoint& point : route.walk.path) {
        site.push_back(__ZLVConversionHelper::toInternalCoordinates(
            __ZLVConversionHelper::toExternalCoordinates(point, mall().reference()), siteCentre));
    }
    const __ZLVPoint start = site.front();
    std::vector<std::pair<double, double>> cameraWaypoints;
    for (const __ZLVPoint& point : site) {
        const __ZLVPoint camera = (point - start).rotated(cameraRotation) + cameraShift;
        cameraWaypoints.emplace_back(camera.getX(), camera.getY());
    }
    const auto frames = ZLVReplayARSession::generateWalk(cameraWaypoints, walk_simulator::kWalkingSpeed, 60.0,
                                                         1'600'000'000.0);
    ASSERT_GT(frames.size(), 60u * 40u) << "a walk of over 40 s";
    // Where the walker truly is at a frame, and which way they walk.
    const auto truth = [&](const ZLVARSessionFrame& frame) {
        return (__ZLVPoint(frame.matrix[3], -frame.matrix[11]) - cameraShift).rotated(-cameraRotation) +
               start;
    };
    const auto bearing = [&](const ZLVARSessionFrame& frame) {
        return ZLV::normalizeAngle(std::atan2(frame.matrix[10], -frame.matrix[2]) - cameraRotation);
    };

    placeUser(start);
    ASSERT_FALSE(HasFatalFailure());
    const auto session = playing(frames);
    controller->start();
    settle();
    const auto made = coordinator();
    ASSERT_NE(made, nullptr);

    std::mt19937 random(5);
    std::normal_distribution<double> positionNoise(0.0, 2.0);
    std::normal_distribution<double> headingNoise(0.0, 0.1);
    const auto pathSession = std::make_shared<__ZLVPathSession>(
        nullptr, std::make_shared<__ZLVPath>(route.route), __ZLVPathSession::Configurations{}, nullptr);
    const size_t guidanceFrame = 20 * 60;
    for (size_t i = 0; i < frames.size(); ++i) {
        clock.advance(kFramePeriod);
        ASSERT_TRUE(session->deliverNextFrame());
        if (i % 6 != 0) {
            continue;
        }
        const __ZLVPoint p = truth(frames[i]);
        publish({p.getX() + positionNoise(random), p.getY() + positionNoise(random)},
                ZLV::normalizeAngle(bearing(frames[i]) + headingNoise(random)), 2.0);
        settle();
        if (i % 30 == 0) {
            made->processData();
        }
        if (i == guidanceFrame) {
            EXPECT_TRUE(delegate->readyStates().empty()) << "no guidance yet";
            EXPECT_FALSE(controller->isARReady());
            ASSERT_TRUE(engine->getQueue()->dispatchSync(
                [&] { engine->onPathManagerStartedPathSession(pathSession); }));
            EXPECT_EQ(delegate->readyStates(), std::vector<bool>{true});
            EXPECT_TRUE(controller->isARReady());
        }
    }
    settle();
    EXPECT_EQ(delegate->readyStates(), std::vector<bool>{true}) << "announced once";
    EXPECT_EQ(made->cameraSamples(), frames.size());
    // The coordinator aligned the two frames from what the controller handed on.
    const __ZLVAffineTransform siteToCamera = positionManager->getArTransform();
    EXPECT_LT(std::abs(ZLV::angleDifference(siteToCamera.transformAngle(0.0), cameraRotation)),
              ZLV::toRadians(5.0));
    const ZLVARSessionFrame& last = frames.back();
    EXPECT_LT(siteToCamera.apply(truth(last)).distanceTo({last.matrix[3], -last.matrix[11]}), 1.5);
    controller->stop();
    settle();
}

} // namespace
