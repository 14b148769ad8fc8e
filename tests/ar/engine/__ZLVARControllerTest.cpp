// The augmented-reality controller over stand-ins for its three collaborators: the ready state's rules,
// the AR path placed through the position manager's transform, and the relayed camera poses.
#include "ar/engine/__ZLVARController.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <numbers>
#include <string>
#include <vector>

#include "ar/engine/__ZLVARPath.h"
#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/configuration/__ZLVConfigurationSection.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVAffineTransform.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/positioning/__ZLVPositionManager.h"
#include "engine/routing/__ZLVInternalPath.h"
#include "engine/routing/__ZLVPath.h"
#include "engine/routing/__ZLVPathSession.h"
#include "engine/services/__ZLVFeatureAvailabilityCoordinator.h"
#include "support/FixedFeatureAvailability.h"
#include "support/LogCapture.h"
#include "support/SettablePositionManager.h"
#include "support/TestWatchdog.h"

namespace {

using State = __ZLVNativeFeatureState;

// Every building's augmented-reality section allows low-accuracy headings or not.
class LowAccuracyHeadingConfiguration : public __ZLVConfigurationManager {
public:
    // The base class gets no collaborators, because the overridden getConfiguration answers from
    // the object built here. The key is stored for both values of the flag, so the false case
    // tests a stored false and not a missing key.
    explicit LowAccuracyHeadingConfiguration(bool allowed) : __ZLVConfigurationManager(nullptr, nullptr, "") {
        _configuration = std::make_shared<__ZLVConfiguration>(true);
        _configuration->getAugmentingRealityConfiguration()->setBoolean("shouldUseLowAccuracyHeadingForInit",
                                                                        allowed, false);
    }
    // The building id is ignored: every building shares one configuration object.
    ConfigurationPointer getConfiguration(int32_t) const override { return _configuration; }

private:
    ConfigurationPointer _configuration;
};

// Turns each callback into a short string, so a test can check content and order with a single
// vector comparison. Calls can arrive on the controller queue, on a listener queue or on the test
// thread while the test reads, so both lists are guarded by one mutex.
class RecordingARListener : public __ZLVARControllerListener {
public:
    void onARControllerChangedReadyState(bool isReady) override {
        record(isReady ? "ready true" : "ready false");
    }
    void onARControllerUpdatedPathSessionState(__ZLVPathSessionState state) override {
        record("session " + std::to_string(static_cast<int>(state)));
    }
    void onARControllerUpdatedPath(std::shared_ptr<__ZLVARPath> path) override {
        // The event and the path are added under one lock, so a reader that has seen the event
        // also finds its path. record() cannot be used inside this block, since it locks the same
        // non-recursive mutex.
        std::lock_guard lock(_mutex);
        _events.push_back("path");
        _paths.push_back(path);
    }
    void onARControllerUpdatedCameraTransform(const __ZLVARCameraTransform& transform, double timestamp,
                                              __ZLVARTrackingState state,
                                              __ZLVARTrackingStateReason reason) override {
        // std::to_string writes doubles with six decimals and the enums go in as integers, so a
        // floor x of 2 reads "2.000000".
        record("pose " + std::to_string(transform.getFloorX()) + " " + std::to_string(timestamp) + " " +
               std::to_string(static_cast<int>(state)) + " " + std::to_string(static_cast<int>(reason)));
    }
    void onARControllerChangedState(__ZLVARControllerState state) override {
        record("state " + std::to_string(static_cast<int>(state)));
    }

    // Returns a copy made under the lock, so the caller can go through it while further events
    // arrive.
    std::vector<std::string> events() const {
        std::lock_guard lock(_mutex);
        return _events;
    }
    std::vector<std::shared_ptr<__ZLVARPath>> paths() const {
        std::lock_guard lock(_mutex);
        return _paths;
    }

private:
    void record(const std::string& event) {
        std::lock_guard lock(_mutex);
        _events.push_back(event);
    }
    // Mutable because the const readers lock it too.
    mutable std::mutex _mutex;
    std::vector<std::string> _events;
    std::vector<std::shared_ptr<__ZLVARPath>> _paths;
};

// Only the heading and its accuracy class vary. Passing the unset value as heading gives a
// location without one.
__ZLVCalculatedLocation locationWith(double heading, __ZLVHeadingAccuracyClass headingClass) {
    return __ZLVCalculatedLocation(__ZLVLocation(__ZLVGeoPoint(46.05, 14.5), 1, 1, 10),
                                   __ZLVCalculatedLocationType::Indoor, __ZLVCalculatedLocationState::Active,
                                   __ZLVCalculatedLocation::Accuracy(2.0),
                                   __ZLVCalculatedLocation::Heading(heading),
                                   __ZLVCalculatedLocation::HeadingAccuracy(0.1), headingClass);
}

const __ZLVCalculatedLocation kHighAccuracyLocation = locationWith(0.5, __ZLVHeadingAccuracyClass::High);

class ARControllerTest : public ::testing::Test {
protected:
    // Starts each test with AR support and no configuration manager, which is enough for
    // high-accuracy headings. Tests with other needs call make() again.
    void SetUp() override { make(State::Supported, nullptr); }

    // The queue is stopped before the members are destroyed, so no job can still be running on it
    // while they go away.
    ~ARControllerTest() override {
        if (controller) {
            controller->stopQueue();
        }
    }

    // Can be called repeatedly in one test. The previous controller's queue is stopped first, but
    // the position manager and the listener are kept, so events recorded under an earlier
    // controller stay in the list.
    void make(State support, std::shared_ptr<__ZLVConfigurationManager> configuration) {
        if (controller) {
            controller->stopQueue();
        }
        features = std::make_shared<FixedFeatureAvailability>(support);
        controller = std::make_shared<__ZLVARController>(std::move(configuration), positionManager, features);
        // No queue: called at once on the announcing thread (the controller queue).
        controller->addListener(listener, nullptr);
    }

    // Runs `job` on the controller queue, where the collaborators call the controller, and waits for it.
    template <class Job> void onControllerQueue(Job job) {
        // dispatchSync returns after the job has run, so the job may capture locals by reference
        // and the test can check results straight away without polling. A failed ASSERT leaves
        // only this helper, and the test itself goes on.
        ASSERT_TRUE(controller->getQueue()->dispatchSync([&] { job(); }));
    }

    // Reads the session member at the time of the call, so a test that wants another session
    // assigns it first.
    void startSession() {
        onControllerQueue([&] { controller->onPathManagerStartedPathSession(session); });
    }
    void locate(const __ZLVCalculatedLocation& location) {
        onControllerQueue([&] { controller->onPositionManagerCalculatedLocation(location); });
    }

    // As the first member it is created before the others and destroyed after them, so its 60
    // seconds also cover stopping the queue.
    TestWatchdog watchdog{std::chrono::seconds(60)};
    std::shared_ptr<SettablePositionManager> positionManager = std::make_shared<SettablePositionManager>();
    std::shared_ptr<FixedFeatureAvailability> features;
    std::shared_ptr<__ZLVARController> controller;
    std::shared_ptr<RecordingARListener> listener = std::make_shared<RecordingARListener>();
    // A new session: it reports nothing to a new listener.
    std::shared_ptr<__ZLVPathSession> session = std::make_shared<__ZLVPathSession>(
        nullptr, std::make_shared<__ZLVPath>(nullptr), __ZLVPathSession::Configurations{}, nullptr);
};

TEST_F(ARControllerTest, WithoutARSupportItIsNeverReadyAndSaysNothing) {
    make(State::DeviceNotCompatible, nullptr);
    // The support state comes out as a plain number: 12 for this one, 14 when AR is supported.
    EXPECT_EQ(controller->getARSupportState(), 12);
    startSession();
    locate(kHighAccuracyLocation);
    EXPECT_FALSE(controller->isARReady());
    // A session and a good heading are both present, so only the support is missing. Not being
    // ready is also the starting state, so there is no change to announce.
    EXPECT_TRUE(listener->events().empty());

    // Support coming later makes it ready at once.
    features->set(State::Supported);
    onControllerQueue([&] {
        controller->onFeatureAvailabilityCoordinatorChangedFeatureState(__ZLVNativeFeature::ARSupport,
                                                                        State::Supported);
    });
    // The session and the location reported earlier are remembered: neither is sent again, and the
    // support alone completes the conditions.
    EXPECT_TRUE(controller->isARReady());
    EXPECT_EQ(listener->events(), std::vector<std::string>{"ready true"});
}

TEST_F(ARControllerTest, ReadyOnceWithASessionAndAHighAccuracyHeadingUntilArrival) {
    EXPECT_EQ(controller->getARSupportState(), 14);
    // The location comes before the session on purpose: its heading has to be kept until the
    // session starts.
    locate(kHighAccuracyLocation);
    EXPECT_FALSE(controller->isARReady()) << "no session followed yet";
    startSession();
    EXPECT_TRUE(controller->isARReady());
    // A second location that changes nothing must not repeat the announcement, since listeners
    // hear of the ready state only when it changes.
    locate(kHighAccuracyLocation);
    EXPECT_EQ(listener->events(), std::vector<std::string>{"ready true"});

    // Starting or stopping the AR session leaves the ready state alone.
    controller->advertiseARControllerState(__ZLVARControllerState::Started);
    EXPECT_TRUE(controller->isARReady());

    onControllerQueue(
        [&] { controller->onPathSessionUpdatedState(session, __ZLVPathSessionState::Arrived); });
    EXPECT_FALSE(controller->isARReady());
    // The order counts: the session's new state is relayed before the loss of readiness that
    // follows from it. "state 1" is Started and "session 3" is Arrived.
    EXPECT_EQ(listener->events(),
              (std::vector<std::string>{"ready true", "state 1", "session 3", "ready false"}));
}

TEST_F(ARControllerTest, ALocationWithoutHeadingEndsReadiness) {
    startSession();
    locate(kHighAccuracyLocation);
    ASSERT_TRUE(controller->isARReady());
    // The accuracy class is still High and only the heading is unset, so the controller has to
    // look at the heading itself and not just at its class.
    locate(locationWith(ZLV::kUnsetReal, __ZLVHeadingAccuracyClass::High));
    EXPECT_FALSE(controller->isARReady());
    EXPECT_EQ(listener->events(), (std::vector<std::string>{"ready true", "ready false"}));
}

TEST_F(ARControllerTest, ALowAccuracyHeadingCountsOnlyWhereTheBuildingAllowsIt) {
    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(allowed);
        // Each round gets a new controller, so readiness cannot carry over. The listener is shared
        // between rounds, which is why only isARReady is checked and not the events.
        make(State::Supported, std::make_shared<LowAccuracyHeadingConfiguration>(allowed));
        startSession();
        locate(locationWith(0.5, __ZLVHeadingAccuracyClass::Low));
        EXPECT_EQ(controller->isARReady(), allowed);
    }
    // Without a configuration manager the key cannot be read: not usable.
    make(State::Supported, nullptr);
    startSession();
    locate(locationWith(0.5, __ZLVHeadingAccuracyClass::Low));
    EXPECT_FALSE(controller->isARReady());
}

TEST_F(ARControllerTest, TheFinalStateOfASessionLeftBehindDoesNotEndTheNewOne) {
    startSession();
    locate(kHighAccuracyLocation);
    // Keeps the first session alive and within reach after the member has been replaced, so its
    // final state can still be reported.
    const auto left = session;
    session = std::make_shared<__ZLVPathSession>(nullptr, std::make_shared<__ZLVPath>(nullptr),
                                                 __ZLVPathSession::Configurations{}, nullptr);
    startSession();
    // The state arrives for a session the controller no longer follows, so it has to compare the
    // session it is given with its current one before acting.
    onControllerQueue([&] { controller->onPathSessionUpdatedState(left, __ZLVPathSessionState::Aborted); });
    EXPECT_TRUE(controller->isARReady());
    // Changing sessions does not interrupt readiness, so there is no second "ready true". The old
    // session's state is not relayed to listeners either.
    EXPECT_EQ(listener->events(), std::vector<std::string>{"ready true"});
}

// A route of three nodes on two levels (the middle one a lift portal) and its internal path, whose
// points are the given planar ones.
std::shared_ptr<__ZLVPath> routeThrough(const std::vector<__ZLVPoint>& internalPoints, size_t publicNodes) {
    // The internal nodes follow the given points one for one, while the number of public nodes is
    // set separately, so a caller can make the two counts differ.
    std::vector<__ZLVInternalPathNode> internalNodes;
    for (const auto& point : internalPoints) {
        internalNodes.emplace_back(__ZLVInternalPosition(point, 0, 1, 10));
    }
    auto internal = std::make_shared<__ZLVInternalPath>();
    internal->setNodes(internalNodes);
    auto route = std::make_shared<__ZLVPath>(internal);
    // Both lift nodes carry this identifier and the same coordinate, and differ only in their
    // level.
    const __ZLVUuid lift("5a8f1d2e-3c4a-4b5c-9d6e-7f8091a2b3c4");
    std::vector<__ZLVPathNode> nodes = {
        __ZLVPathNode(__ZLVLocation(__ZLVGeoPoint(46.05, 14.5), 0, 1, 10)),
        __ZLVPathNode(__ZLVLocation(__ZLVGeoPoint(46.0501, 14.5), 0, 1, 10), "lift-node", lift, 30.0),
        __ZLVPathNode(__ZLVLocation(__ZLVGeoPoint(46.0501, 14.5), 1, 1, 10), "lift-node", lift, 30.0),
    };
    // Three keeps the whole list, and a smaller number keeps only the first nodes.
    nodes.resize(publicNodes);
    route->setNodes(nodes);
    return route;
}

TEST_F(ARControllerTest, AnARPathPlacesEveryNodeThroughTheTransformOnTheFloor) {
    startSession();
    // A quarter turn counter-clockwise, then 10 m along x and -5 m along y: (x, y) -> (10 - y, x - 5).
    positionManager->setTransform(__ZLVAffineTransform(10.0, -5.0, std::numbers::pi / 2, 1.0));
    const auto route = routeThrough({{0, 0}, {4, 0}, {4, 3}}, 3);
    onControllerQueue([&] { controller->onPathSessionCalculatedPath(session, route); });

    const auto paths = listener->paths();
    // The checks below index paths[0], so the test stops here if no path or more than one was
    // announced.
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0]->getOriginalPath(), route);
    const auto nodes = paths[0]->getNodes();
    ASSERT_EQ(nodes.size(), 3u);
    // By the formula above, (0, 0) gives (10, -5), (4, 0) gives (10, -1) and (4, 3) gives (7, -1).
    // A turn the other way, or a shift applied before the turn, would give other points.
    const __ZLVARLocation expected[] = {{10, -5, 0}, {10, -1, 0}, {7, -1, 0}};
    const auto original = route->getNodes();
    for (size_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE(i);
        // The cosine of pi/2 is not exactly zero in doubles, so the turned coordinates can be off
        // by a tiny amount. The z value is not computed from the turn and is compared exactly.
        EXPECT_NEAR(nodes[i].getARLocation().getX(), expected[i].getX(), 1e-9);
        EXPECT_NEAR(nodes[i].getARLocation().getY(), expected[i].getY(), 1e-9);
        EXPECT_EQ(nodes[i].getARLocation().getZ(), 0.0);
        // The cast to the base type limits the comparison to the route-node part, as the original
        // node has no AR location.
        EXPECT_EQ(static_cast<const __ZLVPathNode&>(nodes[i]), original[i]) << "every route-node field kept";
    }
    EXPECT_EQ(nodes[1].getTypeCode(), "lift-node");
    EXPECT_TRUE(nodes[2].isPortal());
}

TEST_F(ARControllerTest, NoARPathIsMadeWithoutTransformInternalPathOrMatchingNodes) {
    startSession();
    struct Case {
        const char* name;
        bool identity;
        std::shared_ptr<__ZLVPath> route;
        const char* warning; // nullptr: no line at all
    };
    // Each case fails one precondition. A default-constructed transform means there is no estimate
    // yet and is passed over without a log line. Four internal points against three public nodes,
    // or no internal path at all, each give a warning.
    const Case cases[] = {
        {"no estimate yet", true, routeThrough({{0, 0}, {4, 0}, {4, 3}}, 3), nullptr},
        {"one internal node more", false, routeThrough({{0, 0}, {4, 0}, {4, 3}, {5, 3}}, 3),
         "External/internal node counts do not match, won't calculate AR path"},
        {"no internal path", false, std::make_shared<__ZLVPath>(nullptr),
         "Internal path is null, cannot calculate AR coordinates for path nodes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The transform has to be in place before the path is reported, because the AR path is
        // calculated during that call. The two warning cases need one that is not the identity, or
        // they would end at the first condition.
        positionManager->setTransform(c.identity ? __ZLVAffineTransform()
                                                 : __ZLVAffineTransform(1.0, 2.0, 0.3, 1.0));
        // A new capture for each case, opened before the call, so that the count covers only this
        // case's lines.
        LogCapture log;
        onControllerQueue([&] { controller->onPathSessionCalculatedPath(session, c.route); });
        // The listener is shared by all cases, so a path made in one would also fail the cases
        // after it.
        EXPECT_TRUE(listener->paths().empty());
        if (c.warning) {
            EXPECT_EQ(log.count(c.warning), 1u);
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
    }
}

TEST_F(ARControllerTest, CameraPosesAndSessionStatesReachListenersOnTheirQueueOrAtOnce) {
    // A second listener with its own queue, next to the fixture's listener without one, so both
    // kinds of delivery are tested with the same calls.
    const auto queued = std::make_shared<RecordingARListener>();
    const auto queue = std::make_shared<__ZLVSerialDispatchQueue>("ARControllerTestListenerQueue");
    controller->addListener(queued, queue);

    // The 2 in the last column of the first row is the floor x in the expected text. Limited and
    // Initializing both appear there as 1.
    controller->advertiseARCameraTransform(
        __ZLVARCameraTransform(1, 0, 0, 2, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), 1700000000.5,
        __ZLVARTrackingState::Limited, __ZLVARTrackingStateReason::Initializing);
    controller->advertiseARControllerState(__ZLVARControllerState::Stopped);
    const std::vector<std::string> expected = {"pose 2.000000 1700000000.500000 1 1", "state 0"};
    EXPECT_EQ(listener->events(), expected) << "a listener without queue is called at once";
    // The queue is serial, so this empty job runs only after the deliveries queued before it. Once
    // it returns, the events can be read without a sleep.
    ASSERT_TRUE(queue->dispatchSync([] {}));
    EXPECT_EQ(queued->events(), expected);
    queue->stop();
}

} // namespace
