#pragma once

#include "engine/input/__ZLVBeaconIdentity.h"
#include "engine/input/__ZLVRawBeaconData.h"
#include "engine/routing/__ZLVInternalPosition.h"

// One beacon reading in the engine's planar frame: the raw reading, the beacon's planar position (with
// its level, site and building), a distance estimated from the RSSI and a recency weight. A copyable
// value; the raw reading's text form shows the inherited fields only.
class __ZLVInternalBeaconData : public __ZLVRawBeaconData {
public:
    // `distance` in metres; the weight starts at 1.0.
    __ZLVInternalBeaconData(const __ZLVRawBeaconData& raw, const __ZLVInternalPosition& position,
                            double distance)
        : __ZLVRawBeaconData(raw), _internalPosition(position), _distance(distance) {}

    __ZLVInternalPosition getInternalPosition() const { return _internalPosition; }
    double getDistance() const { return _distance; } // metres
    __ZLVBeaconIdentity getIdentity() const { return {getMajor(), getMinor(), getUuid()}; }
    // 1.0 when made; lowered with age by the beacon collection (above 1 for a reading from the future).
    double getWeight() const { return _weight; }
    void setWeight(double weight) { _weight = weight; }

private:
    __ZLVInternalPosition _internalPosition;
    double _distance; // metres
    double _weight = 1.0;
};
