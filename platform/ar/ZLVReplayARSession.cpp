#include "platform/ar/ZLVReplayARSession.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <limits>
#include <ostream>
#include <sstream>

namespace {

constexpr size_t kReplayRecordingNumbers = 19;
constexpr int32_t kReplayHighestTrackingState = 2;
constexpr int32_t kReplayHighestTrackingStateReason = 4;
// Metres: a frame this close to a leg's end is the next leg's first.
constexpr double kReplayLengthTolerance = 1e-9;

// The numbers of one line, blanks and commas alike separating them; false for a token that is not a
// finite number.
bool replayParseNumbers(const std::string& line, std::vector<double>& numbers) {
    std::string text = line;
    for (char& character : text) {
        if (character == ',') {
            character = ' ';
        }
    }
    std::istringstream tokens(text);
    std::string token;
    while (tokens >> token) {
        char* end = nullptr;
        const double value = std::strtod(token.c_str(), &end);
        if (end != token.c_str() + token.size() || !std::isfinite(value)) {
            return false;
        }
        numbers.push_back(value);
    }
    return true;
}

bool replayIsWholeInRange(double value, int32_t highest) {
    return value == std::floor(value) && value >= 0 && value <= highest;
}

ZLVARSessionFrame replayWalkFrame(double timestamp, double x, double y, double dx, double dy, double height) {
    // Columns: x (right) = (dy, 0, dx), y (up), z (back) = (-dx, 0, dy), position (x, height, -y).
    ZLVARSessionFrame frame;
    frame.timestamp = timestamp;
    frame.matrix = {dy, 0, -dx, x, 0, 1, 0, height, dx, 0, dy, -y, 0, 0, 0, 1};
    return frame;
}

} // namespace

ZLVReplayARSession::ZLVReplayARSession(std::vector<ZLVARSessionFrame> frames) : _frames(std::move(frames)) {}

void ZLVReplayARSession::setDelegate(std::weak_ptr<ZLVARSessionDelegate> delegate) {
    _delegate = std::move(delegate);
}

void ZLVReplayARSession::run() {
    _isRunning = true;
    if (const auto delegate = _delegate.lock()) {
        delegate->onARSessionStarted();
    }
}

void ZLVReplayARSession::pause() {
    if (!_isRunning) {
        return;
    }
    _isRunning = false;
    if (const auto delegate = _delegate.lock()) {
        delegate->onARSessionPaused();
    }
}

bool ZLVReplayARSession::deliverNextFrame() {
    if (!_isRunning || _position >= _frames.size()) {
        return false;
    }
    const ZLVARSessionFrame& frame = _frames[_position++];
    if (const auto delegate = _delegate.lock()) {
        delegate->onARSessionFrame(frame);
    }
    return true;
}

size_t ZLVReplayARSession::deliverRemainingFrames() {
    size_t delivered = 0;
    while (deliverNextFrame()) {
        ++delivered;
    }
    return delivered;
}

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
        std::vector<double> numbers;
        const bool parsed = replayParseNumbers(line, numbers);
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
    const auto precision = out.precision(std::numeric_limits<double>::max_digits10);
    for (const auto& frame : frames) {
        out << frame.timestamp;
        for (const double value : frame.matrix) {
            out << ' ' << value;
        }
        out << ' ' << frame.trackingState << ' ' << frame.trackingStateReason << '\n';
    }
    out.precision(precision);
}

std::vector<ZLVARSessionFrame>
ZLVReplayARSession::generateWalk(const std::vector<std::pair<double, double>>& waypoints, double speed,
                                 double frameRate, double startTimestamp, double height) {
    std::vector<ZLVARSessionFrame> frames;
    if (waypoints.size() < 2 || !(speed > 0) || !(frameRate > 0)) {
        return frames;
    }
    const double step = speed / frameRate; // metres per frame
    const auto nextTimestamp = [&] {
        return startTimestamp + static_cast<double>(frames.size()) / frameRate;
    };
    double carried = 0.0; // how far into the next leg its first frame lies (metres)
    double dx = 0.0;
    double dy = 0.0;
    for (size_t leg = 0; leg + 1 < waypoints.size(); ++leg) {
        const auto [x0, y0] = waypoints[leg];
        const auto [x1, y1] = waypoints[leg + 1];
        const double length = std::hypot(x1 - x0, y1 - y0);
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
        carried = std::max(0.0, along - length);
    }
    if (!frames.empty()) {
        frames.push_back(replayWalkFrame(nextTimestamp(), waypoints.back().first, waypoints.back().second, dx,
                                         dy, height));
    }
    return frames;
}
