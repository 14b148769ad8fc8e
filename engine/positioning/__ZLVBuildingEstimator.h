#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <utility>

class __ZLVBeaconData;
class __ZLVConfigurationSection;

// Decides in which building the user is from the decoded beacon readings: every reading is an enter
// signal for its beacon's building. The first building heard is entered at once; another building is
// entered only when, within the last geofenceWindowDurationInSeconds, it sent strictly more signals than
// any other building, the current one included; the building is left at the second exit check that
// finds no accepted signal for more than regionTimeoutInterval seconds.
//
// Durations are measured on the monotonic clock (__ZLVTime::steadyMicroseconds), so a wall-clock step
// neither ends a stay nor keeps old signals in the window.
//
// Equal counts: the winner among buildings with the same highest count is the smallest identifier; such
// a tie never switches the building anyway.
//
// Configuration: the "Geofence" section, read at every use (the catalogue's defaults, 10 s and 300 s,
// when the section is empty).
//
// No queue and no lock: its owner calls it from one queue.
class __ZLVBuildingEstimator {
public:
    explicit __ZLVBuildingEstimator(std::shared_ptr<__ZLVConfigurationSection> configuration);

    // The state of a new estimator: no building, no entry, no exit pending, no signals.
    void reset();
    void updateConfiguration(std::shared_ptr<__ZLVConfigurationSection> configuration);

    // An enter signal for the building of the reading's location; ignored when that building is unset.
    void feedBeaconData(const __ZLVBeaconData& beacon);
    void handleEnter(int32_t buildingId);
    // Records the signal in the window and tells whether it may enter (or stay in) `buildingId`.
    bool allowEnterForBuilding(int32_t buildingId);
    void enterBuilding(int32_t buildingId);
    void exitCurrentBuilding();
    // Marks an exit pending once the timeout has passed, and exits when one already was.
    void checkForExit();

    // ZLV::kUnset when outside every building.
    int32_t getCurrentBuilding() const { return _currentBuilding; }

private:
    double windowDuration() const;  // seconds
    double timeoutInterval() const; // seconds
    // Drops the signals of the window up to the last one older than `window` seconds at `now`, and logs
    // how many went.
    void trimWindow(int64_t now, double window);

    std::shared_ptr<__ZLVConfigurationSection> _configuration;
    int32_t _currentBuilding;
    std::optional<int64_t> _lastEntryTime; // monotonic microseconds of the last accepted signal
    bool _isExitPending = false;
    // (building, monotonic microseconds), oldest first.
    std::deque<std::pair<int32_t, int64_t>> _signals;
};
