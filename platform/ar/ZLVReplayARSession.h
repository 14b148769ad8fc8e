#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ar/ZLVARConfiguration.h"
#include "platform/ar/ZLVARPlaneAnchor.h"

class ZLVMainLoop;
class ZLVRunLoopTimer;

// One frame of a world-tracking session: the camera pose and how well it is tracked.
struct ZLVARSessionFrame {
    double timestamp = 0.0; // seconds since 1970
    // The 4 x 4 pose row by row (m00, m01, ..., m33) in AR space: right-handed, y up, origin where
    // tracking started, metres; the last column holds the camera position.
    std::array<double, 16> matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int32_t trackingState = 2; // 0 not available, 1 limited, 2 normal
    int32_t trackingStateReason =
        0; // 0 none, 1 initializing, 2 excessive motion, 3 few features, 4 relocalizing
    // The planes plane detection reports with this frame, new or changed (a plane seen again with a new
    // extent keeps its identifier). Reported only while the session runs with horizontal plane detection.
    std::vector<ZLVARPlaneAnchor> planes;
};

// What a world-tracking session tells its owner. Every callback has an empty default body.
class ZLVARSessionDelegate {
public:
    virtual ~ZLVARSessionDelegate() = default;
    virtual void onARSessionStarted() {}
    virtual void onARSessionPaused() {}
    virtual void onARSessionFrame(const ZLVARSessionFrame& frame) { (void)frame; }
    // Plane anchors, each list in the order the frame carries them, after that frame's onARSessionFrame.
    virtual void onARSessionAddedAnchors(const std::vector<ZLVARPlaneAnchor>& anchors) { (void)anchors; }
    virtual void onARSessionUpdatedAnchors(const std::vector<ZLVARPlaneAnchor>& anchors) { (void)anchors; }
    // Anchors the owner removed, or that a run with kRunOptionRemoveExistingAnchors dropped.
    virtual void onARSessionRemovedAnchors(const std::vector<ZLVARPlaneAnchor>& anchors) { (void)anchors; }
};

// A stand-in for the platform's world-tracking session, which Linux lacks: plays a recorded or generated
// stream of frames back to its delegate. Frames are delivered only while the session runs; pausing keeps
// the place in the stream, running again goes on from there (a replay has one AR space, so resetting
// tracking only forgets the current frame).
//
// Two ways to drive it. By hand (tests, benchmarks): the owner calls deliverNextFrame on its own thread.
// On a main loop (deliverOnMainLoop, what a program does): while running, a repeating timer of the loop
// at the stream's rate delivers every frame whose time has come, the time counted on the loop's clock
// from the run (the next frame comes with the first tick, the others at their recorded distances), so
// callbacks arrive on the main thread in the engine's time, each frame with its own recorded timestamp.
//
// Anchors: with horizontal plane detection, each frame's planes are added (a new identifier) or updated
// (a known one) after the frame itself is delivered. Removed anchors (removeAnchor, or a run that removes
// existing ones) are forgotten: a later frame that still carries one adds it again, as a plane found anew.
//
// Not thread-safe: one thread drives a session (the main thread once it is on a main loop, where it
// must also be run, paused and destroyed). A delegate may call the session back from its callbacks.
class ZLVReplayARSession {
public:
    // Run options, as bits.
    static constexpr uint32_t kRunOptionResetTracking = 1;
    static constexpr uint32_t kRunOptionRemoveExistingAnchors = 2;

    explicit ZLVReplayARSession(std::vector<ZLVARSessionFrame> frames);
    ~ZLVReplayARSession();
    ZLVReplayARSession(const ZLVReplayARSession&) = delete;
    ZLVReplayARSession& operator=(const ZLVReplayARSession&) = delete;

    // Held weakly; a delegate that is gone is skipped.
    void setDelegate(std::weak_ptr<ZLVARSessionDelegate> delegate);

    // Runs with `configuration` (kept until the next run) and the options: resetting tracking forgets the
    // current frame; removing existing anchors removes them all (onARSessionRemovedAnchors). Tells the
    // delegate the session started (also when it ran already, as the platform does).
    void run(const ZLVARConfiguration& configuration, uint32_t options = 0);
    // Runs again with the configuration it has (a default one before the first run), no options.
    void run();
    // Tells the delegate the session paused, when it ran.
    void pause();
    bool isRunning() const { return _isRunning; }
    // What the session last ran with; none before its first run.
    const std::optional<ZLVARConfiguration>& getConfiguration() const { return _configuration; }

    // The frame delivered last; none before the first and after a run that resets tracking.
    const std::optional<ZLVARSessionFrame>& getCurrentFrame() const { return _currentFrame; }
    // The anchors the session holds, in the order they were added.
    const std::vector<ZLVARPlaneAnchor>& getAnchors() const { return _anchors; }
    // Removes the anchor with this identifier and tells the delegate; an unknown one is ignored.
    void removeAnchor(const std::string& identifier);

    // Drives delivery from a repeating timer of `loop` from now on (see the class comment); an empty
    // loop goes back to driving by hand. Call it on the loop's main thread.
    void deliverOnMainLoop(std::shared_ptr<ZLVMainLoop> loop);
    // Frames per second of the stream: (frames - 1) over the time from the first to the last timestamp;
    // 60 when that is not a positive finite number (fewer than two frames, equal timestamps).
    double getFrameRate() const;

    // The next frame to the delegate, then its anchors: false while paused or at the end of the stream.
    bool deliverNextFrame();
    // Every frame left, while running; how many were delivered.
    size_t deliverRemainingFrames();
    size_t getFrameCount() const { return _frames.size(); }
    // Index of the next frame to deliver.
    size_t getPosition() const { return _position; }

    // A recording: one frame per line, 19 numbers separated by blanks or commas: the timestamp, the 16
    // matrix values row by row, the tracking state and its reason. A frame's planes follow it, one per
    // line: the word "plane", the identifier, then 22 numbers: the 16 transform values row by row, the
    // centre (x, y, z) and the extent (x, y, z, none negative). Blank lines and lines starting with '#'
    // are skipped. A line with another count of numbers, a number that does not parse or is not finite, a
    // state or reason out of its range, a negative extent or a plane before any frame ends the reading:
    // the result is empty and `error` (when given) names the line. Recordings without planes read as
    // they always did.
    static std::vector<ZLVARSessionFrame> readRecording(std::istream& in, std::string* error = nullptr);
    // The same format, written (17 significant digits: a recording reads back exactly).
    static void writeRecording(std::ostream& out, const std::vector<ZLVARSessionFrame>& frames);

    // A walk at `speed` metres per second through floor-plane waypoints (floor x, floor y in metres; floor
    // y is minus AR z), one frame every 1 / `frameRate` seconds from `startTimestamp` (seconds since
    // 1970), every frame normally tracked. The phone is held upright in portrait `height` metres above the
    // tracking origin, its camera's x axis down and its view (its minus z axis) along the current leg, so
    // the pose's yaw, atan2(m22, -m02), and its pitch-compensated yaw are the leg's direction
    // counter-clockwise from floor x. Ends at the last waypoint; fewer than two waypoints, or a speed or
    // rate that is not positive, give no frames.
    static std::vector<ZLVARSessionFrame>
    generateWalk(const std::vector<std::pair<double, double>>& waypoints, double speed, double frameRate,
                 double startTimestamp, double height = 1.4);

private:
    // Schedules the delivery timer when on a loop and running; else drops it.
    void updateTimer();
    // The timer's tick: every frame whose time has come on the loop's clock.
    void deliverDueFrames();
    // The frame's planes as added and updated anchors, told to the delegate.
    void reportPlanes(const std::vector<ZLVARPlaneAnchor>& planes);

    std::vector<ZLVARSessionFrame> _frames;
    size_t _position = 0;
    bool _isRunning = false;
    std::weak_ptr<ZLVARSessionDelegate> _delegate;
    std::optional<ZLVARConfiguration> _configuration;
    std::optional<ZLVARSessionFrame> _currentFrame;
    std::vector<ZLVARPlaneAnchor> _anchors;

    std::shared_ptr<ZLVMainLoop> _loop;
    std::shared_ptr<ZLVRunLoopTimer> _timer;
    // Where the timed replay stands: the loop's monotonic time (microseconds) that matches the timestamp
    // of the frame that was next when the session last ran.
    int64_t _clockAtRun = 0;
    double _timestampAtRun = 0.0;
};
