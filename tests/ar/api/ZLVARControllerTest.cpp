// The public AR controller over a real engine AR controller: start and stop announce once per change,
// delegates hear only what they implement, and released delegates stop costing a visit. The frames'
// way to the delegates and the coordinator is in ZLVARControllerPositioningTest.
#include "ar/api/ZLVARController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "api/model/ZLVPath.h"
#include "ar/api/ZLVARCameraTransform.h"
#include "ar/api/ZLVARLocation.h"
#include "ar/api/ZLVARPath.h"
#include "ar/api/ZLVARPathNode.h"
#include "ar/api/ZLVARUserInterfaceConfiguration.h"
#include "ar/engine/__ZLVARController.h"
#include "ar/engine/__ZLVARPath.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/routing/__ZLVPath.h"
#include "engine/routing/__ZLVPathSession.h"
#include "support/FixedFeatureAvailability.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/SettablePositionManager.h"
#include "support/TestWatchdog.h"

namespace {

using Operation = ZLVARControllerDelegate::Operation;

// The state and reason stay the plain integers the public delegate is handed. The tests below look
// at how many poses arrive, not at their values.
struct PublicPose {
    double timestamp;
    int32_t state;
    int32_t reason;
    double x, y, z;
};

// Records what it implements: every operation, or only those it is made with.
class RecordingDelegate : public ZLVARControllerDelegate {
public:
    // Leaves the set unset, which respondsTo reads as implementing every operation.
    RecordingDelegate() = default;
    explicit RecordingDelegate(std::set<Operation> implemented) : _implemented(std::move(implemented)) {}

    // No set means yes to everything, while a set that is present but empty would mean no to
    // everything. The callbacks below record whatever reaches them without asking this again, so
    // an event outside the set shows up in the test as a call that should not have been made.
    bool respondsTo(Operation operation) const override {
        return !_implemented || _implemented->contains(operation);
    }
    void onARControllerUpdatedCameraTransform(const ZLVARCameraTransform& transform, double timestamp,
                                              int32_t state, int32_t stateReason) override {
        std::lock_guard lock(_mutex);
        _poses.push_back({timestamp, state, stateReason, transform.getXPosition(), transform.getYPosition(),
                          transform.getZPosition()});
    }
    // Recorded as text with the number, so one list keeps the order across different kinds of
    // event: a start reads "state 1" and a stop "state 0".
    void onARControllerChangedState(int32_t state) override { record("state " + std::to_string(state)); }
    void onARControllerChangedReadyState(bool isReady) override {
        record(isReady ? "ready true" : "ready false");
    }
    // Locks by itself instead of calling record, which takes the same non-recursive mutex. The
    // event and the path go in under one lock, so a reader that sees the event finds its path as
    // well.
    void onARControllerUpdatedPath(const std::shared_ptr<ZLVARPath>& path) override {
        std::lock_guard lock(_mutex);
        _events.push_back("path");
        _paths.push_back(path);
    }
    void onARControllerUpdatedPathSessionState(ZLVPathSessionState state) override {
        record("session " + std::to_string(state));
    }

    // Returns a copy made under the lock, so a callback arriving later cannot change the list a
    // test is comparing.
    std::vector<std::string> events() const {
        std::lock_guard lock(_mutex);
        return _events;
    }
    std::vector<PublicPose> poses() const {
        std::lock_guard lock(_mutex);
        return _poses;
    }
    std::vector<std::shared_ptr<ZLVARPath>> paths() const {
        std::lock_guard lock(_mutex);
        return _paths;
    }

private:
    // Takes _mutex itself, so a caller must not already hold it.
    void record(const std::string& event) {
        std::lock_guard lock(_mutex);
        _events.push_back(event);
    }
    // Optional rather than a plain set, to keep "implements everything" apart from "implements
    // nothing".
    std::optional<std::set<Operation>> _implemented;
    mutable std::mutex _mutex;
    std::vector<std::string> _events;
    std::vector<PublicPose> _poses;
    std::vector<std::shared_ptr<ZLVARPath>> _paths;
};

// What the engine controller hands its own listeners (the position manager among them): poses counted by
// tracking state, and the session states.
class EngineSide : public __ZLVARControllerListener {
public:
    void onARControllerUpdatedCameraTransform(const __ZLVARCameraTransform&, double,
                                              __ZLVARTrackingState state,
                                              __ZLVARTrackingStateReason) override {
        std::lock_guard lock(_mutex);
        // The first pose of a state creates its entry at zero before the increment.
        ++_posesByState[state];
    }
    void onARControllerChangedState(__ZLVARControllerState state) override {
        std::lock_guard lock(_mutex);
        _states.push_back(state);
    }
    size_t poses(__ZLVARTrackingState state) const {
        std::lock_guard lock(_mutex);
        // Looks up with find because operator[] would insert an entry and cannot be used in a
        // const method; a state with no poses counts as 0.
        const auto found = _posesByState.find(state);
        return found == _posesByState.end() ? 0 : found->second;
    }
    std::vector<__ZLVARControllerState> states() const {
        std::lock_guard lock(_mutex);
        return _states;
    }

private:
    mutable std::mutex _mutex;
    std::map<__ZLVARTrackingState, size_t> _posesByState;
    std::vector<__ZLVARControllerState> _states;
};

class ARControllerFacadeTest : public ::testing::Test {
protected:
    // Registered without a queue. The tests compare its states straight after start and stop
    // without waiting, so its calls must have arrived by then.
    ARControllerFacadeTest() { engine->addListener(engineSide, nullptr); }
    // Runs before the members are destroyed, so the queue is stopped while the listeners and the
    // position manager still exist.
    ~ARControllerFacadeTest() override { engine->stopQueue(); }

    // A stand-in session playing `frames`, with the controller as its delegate.
    std::shared_ptr<ZLVReplayARSession> playing(std::vector<ZLVARSessionFrame> frames) {
        auto session = std::make_shared<ZLVReplayARSession>(std::move(frames));
        // Both links are needed: the session passes its frames to the controller as its delegate,
        // and the controller runs and pauses the session it is given. The caller keeps the
        // returned session to deliver frames one by one.
        session->setDelegate(controller);
        controller->setArSession(session);
        return session;
    }
    // How many listeners the engine controller has, the probe it adds to count them left out.
    size_t engineListenerCount() {
        const auto probe = std::make_shared<__ZLVARControllerListener>();
        // The second value returned by addListener is the listener count with the probe included,
        // hence the minus one. With the engine side and two delegate wrappers it is 4, and the
        // result is 3. The probe is removed before returning, so a repeated count gives the same
        // answer.
        const size_t count = engine->addListener(probe, nullptr).second - 1;
        engine->removeListener(probe);
        return count;
    }

    // Members are built in the order they are declared and destroyed in reverse, so the watchdog
    // is there before the rest of the fixture and goes last.
    TestWatchdog watchdog{std::chrono::seconds(60)};
    ManualClock clock{1'700'000'000'000'000};
    std::shared_ptr<SettablePositionManager> positionManager = std::make_shared<SettablePositionManager>();
    std::shared_ptr<FixedFeatureAvailability> features =
        std::make_shared<FixedFeatureAvailability>(__ZLVNativeFeatureState::Supported);
    // Must come after positionManager and features, which it is built from, and before controller,
    // which wraps it. Moving it would hand over pointers that are not yet initialised.
    std::shared_ptr<__ZLVARController> engine =
        std::make_shared<__ZLVARController>(nullptr, positionManager, features);
    std::shared_ptr<EngineSide> engineSide = std::make_shared<EngineSide>();
    std::shared_ptr<ZLVARController> controller = ZLVARController::initWithCpp(engine);
};

TEST_F(ARControllerFacadeTest, StartTwiceAnnouncesOnceAndStopAlwaysPausesAndAnnounces) {
    LogCapture log;
    const auto delegate = std::make_shared<RecordingDelegate>();
    controller->addListener(delegate);
    // One metre at 1 m/s and 60 frames a second gives 61 frames, more than the single one
    // delivered here.
    const auto session = playing(ZLVReplayARSession::generateWalk({{0, 0}, {1, 0}}, 1.0, 60.0, 0.0));
    EXPECT_FALSE(controller->isStarted());

    controller->start();
    // The second start is turned away with a log line: the session is not run again and no second
    // "state 1" is announced.
    controller->start();
    EXPECT_TRUE(controller->isStarted());
    EXPECT_TRUE(session->isRunning());
    ASSERT_TRUE(session->getConfiguration().has_value());
    EXPECT_EQ(session->getConfiguration()->getPlaneDetection(), ZLVARConfiguration::PlaneDetection::none);
    EXPECT_EQ(log.count("ARController already started, won't start again"), 1u);
    EXPECT_EQ(log.count("AR session starting..."), 1u);
    // Gives the session a current frame, without which the check after the restart would hold even
    // if nothing had been reset.
    session->deliverNextFrame();

    controller->stop();
    EXPECT_FALSE(controller->isStarted());
    EXPECT_FALSE(session->isRunning());
    // Unlike a repeated start, a repeated stop goes through in full: it pauses the session again
    // and announces again, giving two pause lines and two "state 0" events.
    controller->stop();
    EXPECT_EQ(log.count("AR session pausing..."), 2u);

    // A new start resets tracking: the replay forgets its current frame.
    controller->start();
    EXPECT_FALSE(session->getCurrentFrame().has_value());

    // Five calls give four events: start, the ignored start, stop, stop, start.
    const std::vector<std::string> expected = {"state 1", "state 0", "state 0", "state 1"};
    EXPECT_EQ(delegate->events(), expected);
    const std::vector<__ZLVARControllerState> engineStates = {
        __ZLVARControllerState::Started, __ZLVARControllerState::Stopped, __ZLVARControllerState::Stopped,
        __ZLVARControllerState::Started};
    EXPECT_EQ(engineSide->states(), engineStates) << "the position manager makes and drops its coordinator";
}

TEST_F(ARControllerFacadeTest, ADelegateHearsOnlyWhatItImplementsAndListenersAreKeptOnce) {
    LogCapture log;
    const auto readyOnly =
        std::make_shared<RecordingDelegate>(std::set{Operation::ARControllerChangedReadyState});
    const auto everything = std::make_shared<RecordingDelegate>();
    // Has to come before any delegate is added, because the log must still be empty for the next
    // check.
    controller->removeListener(everything);
    EXPECT_TRUE(log.lines().empty()) << "removing a delegate never added says nothing";
    controller->addListener(readyOnly);
    controller->addListener(everything);
    // Adding the same delegate again must not make a second wrapper, or the count below would be 4
    // and each event would reach it twice.
    controller->addListener(everything);
    EXPECT_EQ(log.count("Listener already added, will not attempt to add again"), 1u);
    EXPECT_EQ(engineListenerCount(), 3u) << "the engine side and one wrapper per delegate";

    const auto session = playing(ZLVReplayARSession::generateWalk({{0, 0}, {1, 0}}, 1.0, 60.0, 0.0));
    controller->start();
    session->deliverNextFrame();
    // Ready: a followed path session and a location with a good heading, on the engine controller's queue.
    const auto pathSession = std::make_shared<__ZLVPathSession>(nullptr, std::make_shared<__ZLVPath>(nullptr),
                                                                __ZLVPathSession::Configurations{}, nullptr);
    const __ZLVCalculatedLocation located(
        __ZLVLocation(__ZLVGeoPoint(46.05, 14.5), 1, 1, 10), __ZLVCalculatedLocationType::Indoor,
        __ZLVCalculatedLocationState::Active, __ZLVCalculatedLocation::Accuracy(2.0),
        __ZLVCalculatedLocation::Heading(0.5), __ZLVCalculatedLocation::HeadingAccuracy(0.1),
        __ZLVHeadingAccuracyClass::High);
    // Both calls run in one block on the engine's queue, and dispatchSync returns after the block
    // has finished, so the readiness read next already reflects the path session and the location.
    ASSERT_TRUE(engine->getQueue()->dispatchSync([&] {
        engine->onPathManagerStartedPathSession(pathSession);
        engine->onPositionManagerCalculatedLocation(located);
    }));
    EXPECT_TRUE(controller->isARReady());
    controller->stop();

    // The state changes and the pose also went out during this run. They are missing here because
    // respondsTo declined them, not because they did not happen.
    EXPECT_EQ(readyOnly->events(), std::vector<std::string>{"ready true"});
    EXPECT_TRUE(readyOnly->poses().empty());
    // Stopping adds "state 0" but no "ready false".
    const std::vector<std::string> all = {"state 1", "ready true", "state 0"};
    EXPECT_EQ(everything->events(), all);
    EXPECT_EQ(everything->poses().size(), 1u);

    // The caller passes its own delegate, and the controller has to find the wrapper it made for
    // it. The count falls from 3 to 2.
    controller->removeListener(everything);
    EXPECT_EQ(engineListenerCount(), 2u);
}

TEST_F(ARControllerFacadeTest, AReleasedDelegatesWrapperIsDroppedAtTheNextFrame) {
    auto released = std::make_shared<RecordingDelegate>();
    const auto kept = std::make_shared<RecordingDelegate>();
    controller->addListener(released);
    controller->addListener(kept);
    ASSERT_EQ(engineListenerCount(), 3u);
    // Drops the test's one strong reference. The delegate can go away only if the controller and
    // its wrapper do not keep it alive; the wrapper itself stays registered for now.
    released.reset();

    const auto session = playing(ZLVReplayARSession::generateWalk({{0, 0}, {1, 0}}, 1.0, 60.0, 0.0));
    controller->start();
    ASSERT_TRUE(session->deliverNextFrame());
    // Down from 3 to the engine side and the wrapper of the delegate still held, which also
    // received the frame.
    EXPECT_EQ(engineListenerCount(), 2u);
    EXPECT_EQ(kept->poses().size(), 1u);
}

TEST_F(ARControllerFacadeTest, SupportedOnlyWhenTheDeviceStateSaysSo) {
    const struct {
        __ZLVNativeFeatureState state;
        bool supported;
    } cases[] = {{__ZLVNativeFeatureState::DeviceNotCompatible, false},
                 {__ZLVNativeFeatureState::OsNotCompatible, false},
                 {__ZLVNativeFeatureState::Supported, true},
                 {__ZLVNativeFeatureState::ArCoreNotInstalled, false}};
    for (const auto& each : cases) {
        SCOPED_TRACE(static_cast<int>(each.state));
        // The state changes after the controller was built with Supported, so the answer has to be
        // looked up at each call and not remembered from construction.
        features->set(each.state);
        EXPECT_EQ(controller->isARSupported(), each.supported);
    }
    // A supported device is not enough for readiness: no path session or location has been given
    // here.
    EXPECT_FALSE(controller->isARReady());
}

TEST_F(ARControllerFacadeTest, ItHoldsTheDefaultScreenConfigurationUntilReplaced) {
    const auto configuration = controller->userInterfaceConfiguration();
    ASSERT_NE(configuration, nullptr);
    EXPECT_EQ(configuration->portalChangeLiftIcon(), ZLVImageReference::named("portal-lift-icon"));
    const auto other = ZLVARUserInterfaceConfiguration::make();
    controller->setUserInterfaceConfiguration(other);
    // Compares pointers: the controller hands back the very object it was given, not a copy.
    EXPECT_EQ(controller->userInterfaceConfiguration(), other);
    // With no engine controller to wrap, the result is null rather than an empty controller.
    EXPECT_EQ(ZLVARController::initWithCpp(nullptr), nullptr);
}

// Calls the wrapper directly, without an engine controller or a queue, so what the delegate
// records comes from the wrapper's conversion alone.
TEST(ARControllerListenerWrapperTest, PathsAndSessionStatesArriveAsPublicRecords) {
    const auto delegate = std::make_shared<RecordingDelegate>();
    __ZLVARControllerListenerWrapper wrapper(delegate);
    // Both path nodes share this engine node and differ just in their AR location, so the
    // descriptions below can tell them apart and show that their order is kept.
    const __ZLVPathNode node(__ZLVLocation(__ZLVGeoPoint(46.05, 14.5), 1, 1, 10));
    const auto enginePath = std::make_shared<__ZLVARPath>(
        std::make_shared<__ZLVPath>(nullptr),
        std::vector<__ZLVARPathNode>{__ZLVARPathNode(node, __ZLVARLocation(1, 2, 0)),
                                     __ZLVARPathNode(node, __ZLVARLocation(-3.5, 0.25, 0))});
    wrapper.onARControllerUpdatedPath(enginePath);
    wrapper.onARControllerUpdatedPathSessionState(__ZLVPathSessionState::Arrived);
    wrapper.onARControllerChangedState(__ZLVARControllerState::Started);

    // The engine's enum values arrive as public numbers: Arrived as 3 and Started as 1.
    const std::vector<std::string> expected = {"path", "session 3", "state 1"};
    EXPECT_EQ(delegate->events(), expected);
    const auto paths = delegate->paths();
    ASSERT_EQ(paths.size(), 1u);
    // The public path refers to the same engine path object, not to a copy of it.
    EXPECT_EQ(paths[0]->cpp(), enginePath);
    const auto nodes = paths[0]->nodes();
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0]->description(), "ZLVARPathNode x<1.000000> y<2.000000> z<0.000000>");
    EXPECT_EQ(nodes[1]->description(), "ZLVARPathNode x<-3.500000> y<0.250000> z<0.000000>");

    // Once the delegate is gone nothing reaches anyone.
    std::weak_ptr<RecordingDelegate> gone;
    {
        auto temporary = std::make_shared<RecordingDelegate>();
        gone = temporary;
        __ZLVARControllerListenerWrapper other(temporary);
        temporary.reset();
        // Null once the test's own pointer is reset, which shows that the wrapper does not own its
        // delegate.
        EXPECT_EQ(other.getListener(), nullptr);
        // A call after the delegate has gone must return quietly instead of using a null listener.
        other.onARControllerUpdatedPath(enginePath);
    }
    EXPECT_TRUE(gone.expired());
}

} // namespace
