#pragma once

// A walk's beacon ranging as the platform's ranging hears it: the source of the ranging batches that the
// location manager stand-in plays while a beacon region is ranged (ZLVLocationManager::
// setRangingBatches), so that a walk takes the platform's road (stand-in, location-services coordinator,
// public supplier, engine). The same readings at the same moments as WalkBeaconRanging, which feeds the
// engine's supplier directly: one batch at the end of each second of the walk with every reading heard
// in that second, in the walk's order. Nothing is drawn here.

#include "platform/location/ZLVRangingBatch.h"
#include "tools/walk-simulator/WalkSimulator.h"

#include <utility>
#include <vector>

namespace walk_simulator {

// The platform gives no distance estimate for a simulated beacon: its accuracy stays unknown.
inline std::vector<ZLVRangingBatch> platformRangingBatches(const Walk& walk) {
    std::vector<ZLVRangingBatch> batches;
    for (const Ranging& ranging : walk.ranging) {
        ZLVRangingBatch batch;
        batch.seconds = static_cast<double>(ranging.second);
        for (const Reading& reading : ranging.readings) {
            batch.beacons.push_back(
                {reading.beacon->uuid, reading.beacon->major, reading.beacon->minor, reading.rssi, -1.0});
        }
        batches.push_back(std::move(batch));
    }
    return batches;
}

} // namespace walk_simulator
