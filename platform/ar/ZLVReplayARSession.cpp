/*
 * Plays a fixed list of frames to a delegate, and reads, writes and generates such lists. Delivery
 * by hand and by timer both end in deliverNextFrame, which moves the position on, tells the
 * delegate and then passes the frame's planes to reportPlanes. Whatever changes the running state
 * or the loop calls updateTimer, which drops the old timer and ties the clock to the next frame
 * anew. State is changed before the delegate is told of it, since its callbacks may call straight
 * back into the session.
 */
#include "platform/ar/ZLVReplayARSession.h"

#include "engine/core/__ZLVClock.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/mainloop/ZLVRunLoopTimer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <limits>
#include <ostream>
#include <sstream>

namespace {

constexpr size_t kReplayRecordingNumbers = 19;
// A plane line: its 16 transform values, centre and extent.
constexpr size_t kReplayPlaneNumbers = 22;
constexpr const char* kReplayPlaneWord = "plane";
// The rate of a stream whose timestamps give none (frames per second).
constexpr double kReplayDefaultFrameRate = 60.0;
// Seconds: a frame due this little after the timer's tick still goes with it, so rounding of the
// timer's microseconds never holds a frame back by a whole tick.
constexpr double kReplayDueTolerance = 1e-6;
// The reader's error message spells these two ranges out as text, so a change here needs one there
// too.
constexpr int32_t kReplayHighestTrackingState = 2;
constexpr int32_t kReplayHighestTrackingStateReason = 4;
// Metres: a frame this close to a leg's end is the next leg's first.
constexpr double kReplayLengthTolerance = 1e-9;

// The tokens of one line, blanks and commas alike separating them.
std::vector<std::string> replayTokens(const std::string& line) {
    // Works on a copy with commas turned into blanks; extraction then skips runs of blanks, so "1,
    // 2" and "1,,2" both give two tokens, and the carriage return of a CRLF line disappears.
    std::string text = line;
    for (char& character : text) {
        if (character == ',') {
            character = ' ';
        }
    }
    std::istringstream stream(text);
    std::vector<std::string> tokens;
    std::string token;
    while (stream >> token) {
        tokens.push_back(token);
    }
    return tokens;
}

// The numbers of `tokens` from `first` on; false for a token that is not a finite number.
bool replayParseNumbers(const std::vector<std::string>& tokens, size_t first, std::vector<double>& numbers) {
    for (size_t index = first; index < tokens.size(); ++index) {
        const std::string& token = tokens[index];
        char* end = nullptr;
        const double value = std::strtod(token.c_str(), &end);
        // The end check refuses a token with a tail, such as "1.5x"; isfinite refuses "nan", "inf"
        // and an overflowing "1e999", which strtod itself accepts. Numbers parsed before the bad
        // token stay in `numbers`.
        if (end != token.c_str() + token.size() || !std::isfinite(value)) {
            return false;
        }
        numbers.push_back(value);
    }
    return true;
}

// Lets "2.0" through but not "1.5", so the later cast to int32_t loses nothing.
bool replayIsWholeInRange(double value, int32_t highest) {
    return value == std::floor(value) && value >= 0 && value <= highest;
}

ZLVARSessionFrame replayWalkFrame(double timestamp, double x, double y, double dx, double dy, double height) {
    // A phone held upright in portrait, as world tracking reports its camera (whose axes are the
    // landscape ones): x (towards the home button) down = (0, -1, 0), y to the right of the view =
    // (dy, 0, dx), z (back) = (-dx, 0, dy); position (x, height, -y).
    ZLVARSessionFrame frame;
    frame.timestamp = timestamp;
    // For a walk along floor x (dx = 1, dy = 0) the rows start 0 0 -1, -1 0 0 and 0 1 0, so the
    // yaw atan2(m22, -m02) is atan2(0, 1) = 0; along floor y it is atan2(1, 0), 90 degrees.
    frame.matrix = {0, dy, -dx, x, -1, 0, 0, height, 0, dx, dy, -y, 0, 0, 0, 1};
    return frame;
}

} // namespace

ZLVReplayARSession::ZLVReplayARSession(std::vector<ZLVARSessionFrame> frames) : _frames(std::move(frames)) {}

ZLVReplayARSession::~ZLVReplayARSession() {
    if (_timer) {
        // The timer's callback holds a bare `this`, so it must not fire once the session is gone.
        _timer->invalidate();
    }
}

void ZLVReplayARSession::setDelegate(std::weak_ptr<ZLVARSessionDelegate> delegate) {
    _delegate = std::move(delegate);
}

// Leaves the position alone, whatever the options. The delegate hears of removed anchors before it
// hears of the start, and is locked afresh for the second call because the first may have replaced
// it.
void ZLVReplayARSession::run(const ZLVARConfiguration& configuration, uint32_t options) {
    _configuration = configuration;
    if ((options & kRunOptionResetTracking) != 0) {
        _currentFrame.reset();
    }
    _isRunning = true;
    updateTimer();
    if ((options & kRunOptionRemoveExistingAnchors) != 0 && !_anchors.empty()) {
        // Taken out of the session first, so a delegate that asks for the anchors during the
        // callback finds none.
        const std::vector<ZLVARPlaneAnchor> removed = std::move(_anchors);
        _anchors.clear();
        if (const auto delegate = _delegate.lock()) {
            delegate->onARSessionRemovedAnchors(removed);
        }
    }
    if (const auto delegate = _delegate.lock()) {
        delegate->onARSessionStarted();
    }
}

void ZLVReplayARSession::run() {
    run(_configuration.value_or(ZLVARConfiguration()));
}

void ZLVReplayARSession::pause() {
    if (!_isRunning) {
        return;
    }
    // Cleared before updateTimer, which reads it to decide that no new timer is needed. A second
    // pause returns above and tells the delegate nothing.
    _isRunning = false;
    updateTimer();
    if (const auto delegate = _delegate.lock()) {
        delegate->onARSessionPaused();
    }
}

void ZLVReplayARSession::removeAnchor(const std::string& identifier) {
    const auto found = std::find_if(_anchors.begin(), _anchors.end(), [&](const ZLVARPlaneAnchor& anchor) {
        return anchor.identifier == identifier;
    });
    if (found == _anchors.end()) {
        return;
    }
    // Copied before the erase, which invalidates `found`; the delegate then gets the anchor as it
    // last stood.
    const std::vector<ZLVARPlaneAnchor> removed{*found};
    _anchors.erase(found);
    if (const auto delegate = _delegate.lock()) {
        delegate->onARSessionRemovedAnchors(removed);
    }
}

void ZLVReplayARSession::deliverOnMainLoop(std::shared_ptr<ZLVMainLoop> loop) {
    _loop = std::move(loop);
    // Also drops a timer still scheduled on the previous loop, and counts the next frame's time
    // from now.
    updateTimer();
}

double ZLVReplayARSession::getFrameRate() const {
    if (_frames.size() >= 2) {
        const double span = _frames.back().timestamp - _frames.front().timestamp;
        // Three frames at 0, 0.1 and 0.2 s give 2 / 0.2 = 10. Equal end timestamps divide by zero
        // and descending ones give a negative rate; both fall through to the default.
        const double rate = static_cast<double>(_frames.size() - 1) / span;
        if (std::isfinite(rate) && rate > 0) {
            return rate;
        }
    }
    return kReplayDefaultFrameRate;
}

// Starts the timed replay over from the current position, so time spent paused never makes frames
// overdue. At 10 frames per second, with the clock at 5,000,000 and the next frame stamped 100.0,
// _clockAtRun becomes 5,100,000, and a frame stamped 100.1 is due at 5,200,000.
void ZLVReplayARSession::updateTimer() {
    if (_timer) {
        _timer->invalidate();
        _timer.reset();
    }
    if (!_loop || !_isRunning || _position >= _frames.size()) {
        return;
    }
    // The next frame is due one frame's time from now, the timer's first tick; the others after it at
    // their recorded distances.
    const double interval = 1.0 / getFrameRate();
    _clockAtRun = __ZLVClock::current().steadyMicroseconds() + std::llround(interval * 1e6);
    _timestampAtRun = _frames[_position].timestamp;
    _timer = _loop->scheduleTimer(interval, true, [this] { deliverDueFrames(); });
}

void ZLVReplayARSession::deliverDueFrames() {
    const auto timer = _timer; // a callback may run or pause the session, which replaces it
    for (;;) {
        // Read again on each pass, because a callback may take time or restart the session, which
        // moves _clockAtRun. A late tick catches up: 0.25 s after the first due time at 10 frames
        // per second, the frames at 0, 0.1 and 0.2 s all go out.
        const double elapsed =
            static_cast<double>(__ZLVClock::current().steadyMicroseconds() - _clockAtRun) / 1e6;
        if (!_isRunning || _position >= _frames.size() ||
            _frames[_position].timestamp - _timestampAtRun > elapsed + kReplayDueTolerance) {
            break;
        }
        deliverNextFrame();
    }
    // Stops only the timer this tick belongs to; one that a callback scheduled meanwhile ends on
    // its own tick.
    if (_position >= _frames.size() && _timer && _timer == timer) {
        _timer->invalidate();
        _timer.reset();
    }
}

bool ZLVReplayARSession::deliverNextFrame() {
    if (!_isRunning || _position >= _frames.size()) {
        return false;
    }
    // The position moves on before the callback, so a delegate that calls deliverNextFrame itself
    // gets the following frame, not this one again. The reference stays valid throughout because
    // _frames is not changed after construction.
    const ZLVARSessionFrame& frame = _frames[_position++];
    _currentFrame = frame;
    if (const auto delegate = _delegate.lock()) {
        delegate->onARSessionFrame(frame);
    }
    // The delegate may have paused the session or switched plane detection off meanwhile.
    if (_isRunning && _configuration &&
        _configuration->getPlaneDetection() == ZLVARConfiguration::PlaneDetection::horizontal) {
        // The planes of a frame that fails this test are not kept for later; such a plane becomes
        // an anchor only if a later frame carries it.
        reportPlanes(frame.planes);
    }
    return true;
}

// Brings all anchors up to date before telling anyone, and does so even without a delegate. An
// identifier that occurs twice in one frame is added by the first and updated by the second, so it
// appears in both lists.
void ZLVReplayARSession::reportPlanes(const std::vector<ZLVARPlaneAnchor>& planes) {
    std::vector<ZLVARPlaneAnchor> added;
    std::vector<ZLVARPlaneAnchor> updated;
    for (const auto& plane : planes) {
        const auto found =
            std::find_if(_anchors.begin(), _anchors.end(), [&](const ZLVARPlaneAnchor& anchor) {
                return anchor.identifier == plane.identifier;
            });
        if (found == _anchors.end()) {
            _anchors.push_back(plane);
            added.push_back(plane);
        } else {
            *found = plane;
            updated.push_back(plane);
        }
    }
    // Held for both calls, so the same delegate gets both lists even if it is replaced during the
    // first. The lists are local copies, which lets a callback remove anchors freely.
    const auto delegate = _delegate.lock();
    if (!delegate) {
        return;
    }
    if (!added.empty()) {
        delegate->onARSessionAddedAnchors(added);
    }
    if (!updated.empty()) {
        delegate->onARSessionUpdatedAnchors(updated);
    }
}

// Ignores the timestamps, and ends early when the delegate pauses the session.
size_t ZLVReplayARSession::deliverRemainingFrames() {
    size_t delivered = 0;
    while (deliverNextFrame()) {
        ++delivered;
    }
    return delivered;
}

// An error discards the frames already read. An empty recording gives an empty result too, so only
// `error` tells them apart; it is left untouched on success and should be passed in empty.
std::vector<ZLVARSessionFrame> ZLVReplayARSession::readRecording(std::istream& in, std::string* error) {
    std::vector<ZLVARSessionFrame> frames;
    std::string line;
    size_t lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        const std::vector<std::string> tokens = replayTokens(line);
        std::vector<double> numbers;
        if (tokens.front() == kReplayPlaneWord) {
            // The order matters: the count is checked before the extent is read at 19 to 21,
            // behind the transform at 0 to 15 and the centre at 16 to 18.
            const bool valid = !frames.empty() && tokens.size() >= 2 &&
                               replayParseNumbers(tokens, 2, numbers) &&
                               numbers.size() == kReplayPlaneNumbers && numbers[19] >= 0 &&
                               numbers[20] >= 0 && numbers[21] >= 0;
            if (!valid) {
                if (error) {
                    *error = "line " + std::to_string(lineNumber) +
                             ": expected a plane after a frame: \"plane\", its identifier and " +
                             std::to_string(kReplayPlaneNumbers) +
                             " finite numbers (16 transform values, centre, extent not negative)";
                }
                return {};
            }
            ZLVARPlaneAnchor plane;
            plane.identifier = tokens[1];
            std::copy(numbers.begin(), numbers.begin() + 16, plane.transform.begin());
            std::copy(numbers.begin() + 16, numbers.begin() + 19, plane.center.begin());
            std::copy(numbers.begin() + 19, numbers.end(), plane.extent.begin());
            frames.back().planes.push_back(std::move(plane));
            continue;
        }
        // A line starting with any other word ends up here and fails as a number.
        const bool parsed = replayParseNumbers(tokens, 0, numbers);
        const bool valid = parsed && numbers.size() == kReplayRecordingNumbers &&
                           replayIsWholeInRange(numbers[17], kReplayHighestTrackingState) &&
                           replayIsWholeInRange(numbers[18], kReplayHighestTrackingStateReason);
        if (!valid) {
            if (error) {
                *error = "line " + std::to_string(lineNumber) + ": expected " +
                         std::to_string(kReplayRecordingNumbers) +
                         " finite numbers (timestamp, 16 matrix values, state 0-2, reason 0-4)";
            }
            return {};
        }
        ZLVARSessionFrame frame;
        frame.timestamp = numbers[0];
        for (size_t index = 0; index < 16; ++index) {
            frame.matrix[index] = numbers[index + 1];
        }
        frame.trackingState = static_cast<int32_t>(numbers[17]);
        frame.trackingStateReason = static_cast<int32_t>(numbers[18]);
        frames.push_back(frame);
    }
    return frames;
}

void ZLVReplayARSession::writeRecording(std::ostream& out, const std::vector<ZLVARSessionFrame>& frames) {
    // With the usual 6 digits a timestamp like 1700000000.25 would be written as 1.7e+09. The
    // stream belongs to the caller, so its old precision is put back at the end.
    const auto precision = out.precision(std::numeric_limits<double>::max_digits10);
    for (const auto& frame : frames) {
        out << frame.timestamp;
        for (const double value : frame.matrix) {
            out << ' ' << value;
        }
        out << ' ' << frame.trackingState << ' ' << frame.trackingStateReason << '\n';
        for (const auto& plane : frame.planes) {
            out << kReplayPlaneWord << ' ' << plane.identifier;
            for (const double value : plane.transform) {
                out << ' ' << value;
            }
            for (const double value : plane.center) {
                out << ' ' << value;
            }
            for (const double value : plane.extent) {
                out << ' ' << value;
            }
            out << '\n';
        }
    }
    out.precision(precision);
}

std::vector<ZLVARSessionFrame>
ZLVReplayARSession::generateWalk(const std::vector<std::pair<double, double>>& waypoints, double speed,
                                 double frameRate, double startTimestamp, double height) {
    std::vector<ZLVARSessionFrame> frames;
    // Written as negated comparisons so that a NaN is refused as well.
    if (waypoints.size() < 2 || !(speed > 0) || !(frameRate > 0)) {
        return frames;
    }
    const double step = speed / frameRate; // metres per frame
    const auto nextTimestamp = [&] {
        // Computed from the number of frames so far, not summed up, so rounding does not build up;
        // it must be called before the new frame is pushed.
        return startTimestamp + static_cast<double>(frames.size()) / frameRate;
    };
    double carried = 0.0; // how far into the next leg its first frame lies (metres)
    // Declared outside the loop because the closing frame keeps the heading of the last leg that
    // had a length.
    double dx = 0.0;
    double dy = 0.0;
    for (size_t leg = 0; leg + 1 < waypoints.size(); ++leg) {
        const auto [x0, y0] = waypoints[leg];
        const auto [x1, y1] = waypoints[leg + 1];
        const double length = std::hypot(x1 - x0, y1 - y0);
        // A repeated waypoint has no direction and would divide by zero below; the carried
        // distance passes on unchanged.
        if (length == 0.0) {
            continue;
        }
        dx = (x1 - x0) / length;
        dy = (y1 - y0) / length;
        // Places counted from the leg's start, so rounding does not add a frame at its end.
        double along = carried;
        for (int frame = 1; along < length - kReplayLengthTolerance; ++frame) {
            frames.push_back(
                replayWalkFrame(nextTimestamp(), x0 + dx * along, y0 + dy * along, dx, dy, height));
            along = carried + step * frame;
        }
        // A leg shorter than the carried distance gets no frame and only shortens it: 0.3 over a
        // 0.2 m leg leaves 0.1. The maximum covers a place that stopped just under the leg's end,
        // within the tolerance, which would give a negative carry.
        carried = std::max(0.0, along - length);
    }
    // Still empty when all waypoints coincide. Otherwise the last stretch may be shorter than a
    // step, yet it takes a full frame's time.
    if (!frames.empty()) {
        frames.push_back(replayWalkFrame(nextTimestamp(), waypoints.back().first, waypoints.back().second, dx,
                                         dy, height));
    }
    return frames;
}
