#pragma once

#include <vector>

class __ZLVInternalBeaconData;
class __ZLVRawPosition;

// Told by the raw position engine, synchronously on its queue "RawPositionEngineQueue", of the position
// of every tick and then of the beacons that tick chose. Both arguments are references into the engine:
// copy what is kept, move the work to a queue of one's own, and never call back synchronously into the
// engine.
class __ZLVRawPositionEngineListener {
public:
    // A beacon-type position stamped with the tick time; coordinates, level and accuracy are unset when no
    // position could be formed.
    virtual void onRawPositionEngineCalculatedPosition(const __ZLVRawPosition& /*position*/) {}
    // Possibly empty.
    virtual void onRawPositionEngineChoseBeacons(const std::vector<__ZLVInternalBeaconData>& /*beacons*/) {}
    virtual ~__ZLVRawPositionEngineListener() = default;
};
