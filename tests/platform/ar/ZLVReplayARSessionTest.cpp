// The replayed world-tracking session: generated walks have the poses the engine reads back, recordings
// read back exactly and refuse malformed lines, and a replay reaches the AR controller's listeners.
#include "platform/ar/ZLVReplayARSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "ar/engine/__ZLVARCameraTransform.h"
#include "ar/engine/__ZLVARController.h"

namespace {

// Hands the sixteen matrix values to the engine's transform in their stored order, with no
// transposing. Both the walk test and the controller feed go through it, so a change of order here
// would show in the floor positions and the yaw.
__ZLVARCameraTransform poseOf(const ZLVARSessionFrame& frame) {
    const auto& m = frame.matrix;
    return __ZLVARCameraTransform(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11],
                                  m[12], m[13], m[14], m[15]);
}

TEST(ReplayARSessionTest, AGeneratedWalkMovesAtItsSpeedAndFacesAlongEachLeg) {
    // 3 m east, then 2 m north, at 1.5 m/s and 60 frames a second.
    const auto frames = ZLVReplayARSession::generateWalk({{0, 0}, {3, 0}, {3, 2}}, 1.5, 60.0, 1700000000.0);
    // One frame covers 1.5 / 60 = 0.025 m, so 5 m take 200 steps. The frame on the last waypoint
    // makes 201, and the assertion protects the indexing that follows.
    ASSERT_EQ(frames.size(), 201u); // 5 m in steps of 0.025 m, and the last waypoint
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        const auto pose = poseOf(frames[i]);
        // A double near 1.7e9 resolves to about 2.4e-7 s, so a much tighter tolerance than 1e-6
        // would fail on rounding alone.
        EXPECT_NEAR(frames[i].timestamp, 1700000000.0 + static_cast<double>(i) / 60.0, 1e-6);
        EXPECT_EQ(frames[i].trackingState, 2);
        EXPECT_DOUBLE_EQ(pose.getYPosition(), 1.4);
        const double walked = 0.025 * static_cast<double>(i);
        // The corner belongs to the second leg: frame 120 has walked 0.025 * 120 = 3.0 m, which is
        // not less than 3.0, so it is expected at (3, 0) already facing north with a yaw of pi /
        // 2.
        const bool firstLeg = walked < 3.0;
        EXPECT_NEAR(pose.getFloorX(), firstLeg ? walked : 3.0, 1e-9);
        EXPECT_NEAR(pose.getFloorY(), firstLeg ? 0.0 : walked - 3.0, 1e-9);
        EXPECT_NEAR(pose.getYaw(), firstLeg ? 0.0 : std::numbers::pi / 2, 1e-12);
        EXPECT_NEAR(pose.getPitchCompensatedYaw(), pose.getYaw(), 1e-12) << "held upright in portrait";
        EXPECT_NEAR(pose.getPitch(), std::numbers::pi / 2, 1e-6);
        EXPECT_NEAR(pose.getRoll(), 0.0, 1e-12);
    }
    // A single waypoint has no leg to walk, and a speed of zero would never get along one. Both
    // give an empty walk.
    EXPECT_TRUE(ZLVReplayARSession::generateWalk({{0, 0}}, 1.5, 60.0, 0.0).empty());
    EXPECT_TRUE(ZLVReplayARSession::generateWalk({{0, 0}, {1, 0}}, 0.0, 60.0, 0.0).empty());
}

TEST(ReplayARSessionTest, ARecordingReadsBackExactlyAndSkipsCommentsAndBlankLines) {
    // Coordinates such as 0.1 and -0.3 and the fractional timestamp have no exact binary form, so
    // the text must carry enough digits to bring back the very same doubles.
    auto frames = ZLVReplayARSession::generateWalk({{0.1, -0.3}, {2.7, 1.9}}, 1.1, 30.0, 1700000000.123);
    // Generated frames are all in state 2, so one frame is changed to show that state and reason
    // are really written and read, and not filled in with a default.
    frames[3].trackingState = 1;
    frames[3].trackingStateReason = 2;
    std::stringstream text;
    // The stream starts with a comment and a blank line, then the recording is appended to it, so
    // the reader meets both before its first frame.
    text << "# timestamp, m00 .. m33, state, reason\n\n";
    ZLVReplayARSession::writeRecording(text, frames);
    std::string error;
    const auto back = ZLVReplayARSession::readRecording(text, &error);
    EXPECT_TRUE(error.empty());
    ASSERT_EQ(back.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        // Exact comparison is intended here and for the matrix: a tolerance would hide digits lost
        // in the text.
        EXPECT_EQ(back[i].timestamp, frames[i].timestamp);
        EXPECT_EQ(back[i].matrix, frames[i].matrix);
        EXPECT_EQ(back[i].trackingState, frames[i].trackingState);
        EXPECT_EQ(back[i].trackingStateReason, frames[i].trackingStateReason);
    }
}

TEST(ReplayARSessionTest, AMalformedLineEndsTheReadingWithNothing) {
    // A frame line holds 19 numbers: the timestamp, 16 matrix values, the state and the reason.
    // This one separates them with commas and spaces, the cases below with spaces alone, and the
    // reader takes both.
    const std::string good = "1700000000.5, 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1, 2, 0";
    const struct {
        const char* name;
        std::string line;
    } cases[] = {
        {"too few numbers", "1700000000.5 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 2"},
        {"too many numbers", good + " 7"},
        {"not a number", "1700000000.5 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 x 2 0"},
        {"not finite", "1700000000.5 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 nan 2 0"},
        {"state out of range", "1700000000.5 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 3 0"},
        {"reason out of range", "1700000000.5 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 2 5"},
        {"fractional state", "1700000000.5 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 1.5 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::stringstream text(good + "\n" + c.line + "\n" + good + "\n");
        std::string error;
        EXPECT_TRUE(ZLVReplayARSession::readRecording(text, &error).empty());
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
    // Reads the good line alone, without a closing newline and without an error string, to show
    // that the failures above come from the bad lines themselves.
    std::stringstream one(good);
    EXPECT_EQ(ZLVReplayARSession::readRecording(one).size(), 1u);
}

// Plays the session into the engine's AR controller, as the platform's session delegate does.
class ControllerFeed : public ZLVARSessionDelegate {
public:
    explicit ControllerFeed(std::shared_ptr<__ZLVARController> controller)
        : _controller(std::move(controller)) {}
    void onARSessionStarted() override {
        _controller->advertiseARControllerState(__ZLVARControllerState::Started);
    }
    void onARSessionPaused() override {
        _controller->advertiseARControllerState(__ZLVARControllerState::Stopped);
    }
    void onARSessionFrame(const ZLVARSessionFrame& frame) override {
        // The casts rely on the frame's numbers being the engine's enum values, and static_cast
        // checks no range. For recordings the reader has already refused numbers outside the
        // range, such as state 3 or reason 5.
        _controller->advertiseARCameraTransform(
            poseOf(frame), frame.timestamp, static_cast<__ZLVARTrackingState>(frame.trackingState),
            static_cast<__ZLVARTrackingStateReason>(frame.trackingStateReason));
    }

private:
    // Shared ownership keeps the controller alive for as long as the feed can still be called.
    std::shared_ptr<__ZLVARController> _controller;
};

// Keeps what the controller passes on. Entry i of floorX and entry i of timestamps come from the
// same call, and states are kept as plain integers so that they compare with a list of numbers.
class PoseCounter : public __ZLVARControllerListener {
public:
    void onARControllerUpdatedCameraTransform(const __ZLVARCameraTransform& transform, double timestamp,
                                              __ZLVARTrackingState, __ZLVARTrackingStateReason) override {
        floorX.push_back(transform.getFloorX());
        timestamps.push_back(timestamp);
    }
    void onARControllerChangedState(__ZLVARControllerState state) override {
        states.push_back(static_cast<int>(state));
    }
    std::vector<double> floorX;
    std::vector<double> timestamps;
    std::vector<int> states;
};

TEST(ReplayARSessionTest, AReplayReachesTheControllersListenersOnlyWhileRunning) {
    const auto controller = std::make_shared<__ZLVARController>(nullptr, nullptr, nullptr);
    const auto counter = std::make_shared<PoseCounter>();
    controller->addListener(counter, nullptr); // called at once, on this thread
    const auto feed = std::make_shared<ControllerFeed>(controller);
    ZLVReplayARSession session(ZLVReplayARSession::generateWalk({{0, 0}, {1, 0}}, 1.0, 10.0, 100.0));
    session.setDelegate(feed);
    // At 1 m/s and 10 frames a second a step is 0.1 m, so 1 m gives 10 steps and the end point: 11
    // frames.
    ASSERT_EQ(session.getFrameCount(), 11u);

    EXPECT_FALSE(session.deliverNextFrame()) << "not running yet";
    session.run();
    EXPECT_TRUE(session.deliverNextFrame());
    EXPECT_TRUE(session.deliverNextFrame());
    // Two frames have gone out by now. Pausing keeps the position, so the second run goes on with
    // the third frame and has 11 - 2 = 9 left to deliver.
    session.pause();
    EXPECT_FALSE(session.deliverNextFrame());
    session.pause(); // paused already: not told again
    session.run();
    EXPECT_EQ(session.deliverRemainingFrames(), 9u);
    // The session has not been paused here. It has run out of frames, and that also answers false.
    EXPECT_FALSE(session.deliverNextFrame());

    // Run, pause, run: 1 is Started and 0 is Stopped. Had the second pause been told, another 0
    // would stand before the last 1.
    EXPECT_EQ(counter->states, (std::vector<int>{1, 0, 1}));
    // Eleven poses for eleven frames: the refused deliveries before the run and during the pause
    // neither reached the listener nor used up a frame.
    ASSERT_EQ(counter->floorX.size(), 11u);
    for (size_t i = 0; i < 11; ++i) {
        EXPECT_NEAR(counter->floorX[i], 0.1 * static_cast<double>(i), 1e-9);
        EXPECT_NEAR(counter->timestamps[i], 100.0 + 0.1 * static_cast<double>(i), 1e-9);
    }
    controller->stopQueue();
}

} // namespace
