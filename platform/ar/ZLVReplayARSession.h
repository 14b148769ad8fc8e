#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// One frame of a world-tracking session: the camera pose and how well it is tracked.
struct ZLVARSessionFrame {
    double timestamp = 0.0; // seconds since 1970
    // The 4 x 4 pose row by row (m00, m01, ..., m33) in AR space: right-handed, y up, origin where
    // tracking started, metres; the last column holds the camera position.
    std::array<double, 16> matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int32_t trackingState = 2; // 0 not available, 1 limited, 2 normal
    int32_t trackingStateReason =
        0; // 0 none, 1 initializing, 2 excessive motion, 3 few features, 4 relocalizing
};

// What a world-tracking session tells its owner. Every callback has an empty default body.
class ZLVARSessionDelegate {
public:
    virtual ~ZLVARSessionDelegate() = default;
    virtual void onARSessionStarted() {}
    virtual void onARSessionPaused() {}
    virtual void onARSessionFrame(const ZLVARSessionFrame& frame) { (void)frame; }
};

// A stand-in for the platform's world-tracking session, which Linux lacks: plays a recorded or generated
// stream of frames back to its delegate. Nothing runs by itself: the owner delivers each frame (a test
// drives time by hand, a benchmark as fast as it can), on the owner's thread. Frames are delivered only
// while the session runs; pausing keeps the place in the stream, running again goes on from there.
//
// Not thread-safe: one thread drives a session.
class ZLVReplayARSession {
public:
    explicit ZLVReplayARSession(std::vector<ZLVARSessionFrame> frames);

    // Held weakly; a delegate that is gone is skipped.
    void setDelegate(std::weak_ptr<ZLVARSessionDelegate> delegate);

    // Tells the delegate the session started (also when it ran already, as the platform does).
    void run();
    // Tells the delegate the session paused, when it ran.
    void pause();
    bool isRunning() const { return _isRunning; }

    // The next frame to the delegate: false while paused or at the end of the stream.
    bool deliverNextFrame();
    // Every frame left, while running; how many were delivered.
    size_t deliverRemainingFrames();
    size_t getFrameCount() const { return _frames.size(); }
    // Index of the next frame to deliver.
    size_t getPosition() const { return _position; }

    // A recording: one frame per line, 19 numbers separated by blanks or commas: the timestamp, the 16
    // matrix values row by row, the tracking state and its reason. Blank lines and lines starting with
    // '#' are skipped. A line with another count of numbers, a number that does not parse or is not
    // finite, or a state or reason out of its range ends the reading: the result is empty and `error`
    // (when given) names the line.
    static std::vector<ZLVARSessionFrame> readRecording(std::istream& in, std::string* error = nullptr);
    // The same format, written (17 significant digits: a recording reads back exactly).
    static void writeRecording(std::ostream& out, const std::vector<ZLVARSessionFrame>& frames);

    // A walk at `speed` metres per second through floor-plane waypoints (floor x, floor y in metres; floor
    // y is minus AR z), one frame every 1 / `frameRate` seconds from `startTimestamp` (seconds since
    // 1970), every frame normally tracked. The camera is held `height` metres above the tracking origin
    // with its y axis up and its view (its minus z axis) along the current leg, so the pose's yaw,
    // atan2(m22, -m02), is the leg's direction counter-clockwise from floor x. Ends at the last waypoint;
    // fewer than two waypoints, or a speed or rate that is not positive, give no frames.
    static std::vector<ZLVARSessionFrame>
    generateWalk(const std::vector<std::pair<double, double>>& waypoints, double speed, double frameRate,
                 double startTimestamp, double height = 1.4);

private:
    std::vector<ZLVARSessionFrame> _frames;
    size_t _position = 0;
    bool _isRunning = false;
    std::weak_ptr<ZLVARSessionDelegate> _delegate;
};
