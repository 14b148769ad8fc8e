/*
 * Turns single beacon readings into a stable current building. A reading goes through
 * feedBeaconData and handleEnter to allowEnterForBuilding, which records it in _signals and puts a
 * change of building to a vote over the recent signals; an accepted signal refreshes
 * _lastEntryTime. Nothing here runs on a timer, so the owner has to call checkForExit repeatedly,
 * or a building whose signals stop would stay current.
 */
#include "engine/positioning/__ZLVBuildingEstimator.h"

#include "engine/configuration/__ZLVConfigurationSection.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVTime.h"
#include "engine/input/__ZLVBeaconData.h"

#include <algorithm>
#include <cstddef>
#include <map>

namespace {

// Items of the "Geofence" section, and their catalogue defaults (seconds).
constexpr int32_t kBuildingEstimatorTimeoutItem = 3;
constexpr int32_t kBuildingEstimatorWindowItem = 8;
constexpr double kBuildingEstimatorDefaultTimeout = 300.0;
constexpr double kBuildingEstimatorDefaultWindow = 10.0;
// The window is trimmed while signals arrive for the current building only once it holds this many.
constexpr size_t kBuildingEstimatorWindowTrimSize = 61;

// True when a signal at `time` is more than `window` seconds old at `now` (monotonic microseconds).
bool buildingEstimatorIsOld(int64_t time, int64_t now, double window) {
    // The comparison is strict: a signal exactly as old as the window still counts.
    return static_cast<double>(now - time) / 1'000'000.0 > window;
}

} // namespace

__ZLVBuildingEstimator::__ZLVBuildingEstimator(std::shared_ptr<__ZLVConfigurationSection> configuration)
    : _configuration(std::move(configuration)), _currentBuilding(ZLV::kUnset) {}

void __ZLVBuildingEstimator::reset() {
    _currentBuilding = ZLV::kUnset;
    _lastEntryTime.reset();
    _isExitPending = false;
    _signals.clear();
}

void __ZLVBuildingEstimator::updateConfiguration(std::shared_ptr<__ZLVConfigurationSection> configuration) {
    _configuration = std::move(configuration);
}

double __ZLVBuildingEstimator::windowDuration() const {
    return _configuration ? _configuration->getFloat(kBuildingEstimatorWindowItem)
                          : kBuildingEstimatorDefaultWindow;
}

double __ZLVBuildingEstimator::timeoutInterval() const {
    return _configuration ? _configuration->getFloat(kBuildingEstimatorTimeoutItem)
                          : kBuildingEstimatorDefaultTimeout;
}

void __ZLVBuildingEstimator::feedBeaconData(const __ZLVBeaconData& beacon) {
    const int32_t buildingId = beacon.getLocation().getBuildingId();
    if (buildingId == ZLV::kUnset) {
        ZLV_LOG_VERBOSE("Beacon building is invalid, will ignore");
        return;
    }
    handleEnter(buildingId);
}

void __ZLVBuildingEstimator::handleEnter(int32_t buildingId) {
    if (!allowEnterForBuilding(buildingId)) {
        ZLV_LOG_VERBOSE("Will ignore enter event for building %d", buildingId);
        return;
    }
    if (_currentBuilding == ZLV::kUnset) {
        ZLV_LOG_VERBOSE("First building (%d) entry ", buildingId);
        enterBuilding(buildingId);
    } else if (_currentBuilding != buildingId) {
        ZLV_LOG_VERBOSE("Building changed from (%d) to (%d)", _currentBuilding, buildingId);
        // The exit comes first because it clears _currentBuilding, which enterBuilding then sets.
        exitCurrentBuilding();
        enterBuilding(buildingId);
    }
    // Reached by accepted signals only, those of the current building included, so refused signals
    // from a rival building do not prolong the stay.
    _lastEntryTime = __ZLVTime::steadyMicroseconds();
}

// Signals are appended in time order, so the old ones form a prefix and the index after the last
// old one is the number to erase. With ages of 12, 11 and 4 s and a 10 s window, old ends at 2 and
// one signal stays.
void __ZLVBuildingEstimator::trimWindow(int64_t now, double window) {
    size_t old = 0;
    for (size_t i = 0; i < _signals.size(); ++i) {
        if (buildingEstimatorIsOld(_signals[i].second, now, window)) {
            old = i + 1;
        }
    }
    ZLV_LOG_VERBOSE("Number of events to remove from window: %d", static_cast<int>(old));
    _signals.erase(_signals.begin(), _signals.begin() + static_cast<std::ptrdiff_t>(old));
}

bool __ZLVBuildingEstimator::allowEnterForBuilding(int32_t buildingId) {
    ZLV_LOG_VERBOSE("Allow enter check for building: %d", buildingId);
    const int64_t now = __ZLVTime::steadyMicroseconds();
    const double window = windowDuration();
    // Recorded before the vote, so the signal counts for its own building, and a refused one still
    // supports the next.
    _signals.emplace_back(buildingId, now);
    // The early return below skips the trim that follows the vote, so a long stay in one building
    // would otherwise let the deque grow without end. Only old signals go: 61 recent ones all
    // stay.
    if (_signals.size() >= kBuildingEstimatorWindowTrimSize) {
        trimWindow(now, window);
    }
    if (_currentBuilding == ZLV::kUnset || buildingId == _currentBuilding) {
        return true;
    }

    // Ascending identifier: among equal counts the smallest wins.
    std::map<int32_t, int> counts;
    for (const auto& [building, time] : _signals) {
        if (buildingEstimatorIsOld(time, now, window)) {
            continue;
        }
        const int count = ++counts[building];
        ZLV_LOG_VERBOSE("Score for building %d: %d", building, count);
    }
    trimWindow(now, window);

    int32_t winner = ZLV::kUnset;
    int winnerCount = 0;
    for (const auto& [building, count] : counts) {
        if (count > winnerCount) {
            winner = building;
            winnerCount = count;
        }
    }
    ZLV_LOG_VERBOSE("Winner building: %d ", winner);
    // The runner-up's count shows whether the win is clear. With building 7 current and two recent
    // signals each from 7 and 9, the vote is 2 to 2 and 9 is refused; one more from 9 makes it 3
    // to 2 and 9 may enter.
    int otherBest = 0;
    for (const auto& [building, count] : counts) {
        if (building != winner) {
            otherBest = std::max(otherBest, count);
        }
    }
    if (otherBest == winnerCount) {
        ZLV_LOG_VERBOSE("Scores tied at %d", winnerCount);
        return false;
    }
    // The winner can be a building other than the one that just signalled; it is then entered only
    // on a signal of its own.
    return winner == buildingId;
}

void __ZLVBuildingEstimator::enterBuilding(int32_t buildingId) {
    ZLV_LOG_INFO("Entering building (id: %d)", buildingId);
    _currentBuilding = buildingId;
    _isExitPending = false;
}

// The recorded signals stay, but with no current building the next signal is accepted without a
// vote.
void __ZLVBuildingEstimator::exitCurrentBuilding() {
    ZLV_LOG_INFO("Exiting building (id :%d)", _currentBuilding);
    _currentBuilding = ZLV::kUnset;
}

void __ZLVBuildingEstimator::checkForExit() {
    if (_currentBuilding == ZLV::kUnset) {
        return;
    }
    // Without a recorded entry time the elapsed time is 0, so the timeout cannot pass.
    const double elapsed =
        _lastEntryTime ? static_cast<double>(__ZLVTime::steadyMicroseconds() - *_lastEntryTime) / 1'000'000.0
                       : 0.0;
    if (elapsed > timeoutInterval()) {
        if (_isExitPending) {
            exitCurrentBuilding();
        } else {
            _isExitPending = true;
        }
    }
}
