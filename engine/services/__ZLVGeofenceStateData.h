#pragma once

#include <cstdint>
#include <string>

// The entry state of one geofence, kept while the engine runs (never stored).
class __ZLVGeofenceStateData {
public:
    // Not entered, nothing observed.
    __ZLVGeofenceStateData() = default;
    __ZLVGeofenceStateData(int64_t timeEntered, int64_t timeTriggered, bool wasInside)
        : _timeEntered(timeEntered), _timeTriggered(timeTriggered), _wasInside(wasInside) {}

    int64_t getTimeEntered() const { return _timeEntered; }
    int64_t getTimeTriggered() const { return _timeTriggered; }
    bool getWasInside() const { return _wasInside; }
    void setTimeEntered(int64_t seconds) { _timeEntered = seconds; }
    void setTimeTriggered(int64_t seconds) { _timeTriggered = seconds; }
    void setWasInside(bool wasInside) { _wasInside = wasInside; }

    bool operator==(const __ZLVGeofenceStateData& other) const = default;

    // {__ZLVGeofenceStateData: timeEntered=1000, timeTriggered=1010, wasInside=0}
    std::string toString() const;

private:
    int64_t _timeEntered = 0;   // seconds since the epoch of the reported entry; 0 while not entered
    int64_t _timeTriggered = 0; // seconds since the epoch of the last change of the observed inside flag
    bool _wasInside = false;    // the inside flag of the last observation, before any suppression
};
