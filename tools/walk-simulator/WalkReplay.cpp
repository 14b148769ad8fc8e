/*
 * Replays a simulated walk into the engine's suppliers, one class for the beacon ranging and one
 * for the motion and altimeter samples. Each constructor turns the walk into a list of due times
 * for its replay and a matching list of data. The replay hands deliver() a position in the first
 * list, which deliver() uses to look up the second, so both must keep the same length and order. A
 * delivery whose supplier no longer exists is dropped.
 */
#include "tools/walk-simulator/WalkReplay.h"

#include "engine/core/__ZLVQuaternion.h"
#include "engine/core/__ZLVTime.h"
#include "engine/core/__ZLVVector3D.h"
#include "engine/input/__ZLVBarometerData.h"
#include "engine/input/__ZLVInertialData.h"
#include "engine/input/__ZLVLocationDataSupplier.h"
#include "engine/input/__ZLVRawBeaconData.h"
#include "engine/input/__ZLVSensorDataSupplier.h"

#include <algorithm>
#include <utility>

namespace walk_simulator {

// The replay's callback holds `this`, so the object must stay where it was built. _heard is filled
// after _replay is constructed and must be complete before start().
WalkBeaconRanging::WalkBeaconRanging(const Walk& walk, std::weak_ptr<__ZLVLocationDataSupplier> supplier,
                                     std::shared_ptr<ZLVReplayPacer> pacer)
    : _supplier(std::move(supplier)),
      _replay(
          rangingTimes(walk), [this](size_t second) { deliver(second); }, std::move(pacer)) {
    // A second in which nothing was heard still gets an empty entry; skipping it would shift every
    // later delivery to the wrong second.
    for (const Ranging& ranging : walk.ranging) {
        std::vector<Heard> heard;
        for (const Reading& reading : ranging.readings) {
            heard.push_back(
                {reading.beacon->major, reading.beacon->minor, reading.beacon->uuid, reading.rssi});
        }
        _heard.push_back(std::move(heard));
    }
}

std::vector<double> WalkBeaconRanging::rangingTimes(const Walk& walk) {
    std::vector<double> times;
    for (const Ranging& ranging : walk.ranging) {
        times.push_back(static_cast<double>(ranging.second));
    }
    return times;
}

__ZLVPositioningServiceState WalkBeaconRanging::getServiceState() {
    return __ZLVPositioningServiceState::Available;
}

// `second` is the zero-based position of the delivery: for a walk whose ranging starts at second
// 1, position 0 is due at 1.0 s.
void WalkBeaconRanging::deliver(size_t second) {
    const auto supplier = _supplier.lock();
    if (!supplier) {
        return;
    }
    // Read once, so that all readings of the batch carry the same timestamp.
    const auto now = __ZLVTime::now();
    for (const Heard& heard : _heard[second]) {
        supplier->feedBeaconData(__ZLVRawBeaconData(__ZLVBeaconSource::CoreLocation, heard.major, heard.minor,
                                                    heard.uuid, heard.rssi, {}, now));
    }
}

// dueTimes() reads _schedule, so _schedule must stay declared before _replay in the class.
WalkMotion::WalkMotion(const Walk& walk, std::weak_ptr<__ZLVSensorDataSupplier> supplier,
                       std::shared_ptr<ZLVReplayPacer> pacer)
    : _supplier(std::move(supplier)), _samples(walk.inertial), _altitudes(walk.barometer),
      _schedule(schedule(walk)),
      _replay(
          dueTimes(_schedule), [this](size_t index) { deliver(index); }, std::move(pacer)) {}

std::vector<WalkMotion::Due> WalkMotion::schedule(const Walk& walk) {
    // A motion sample describes the period that ends when it is delivered; an altimeter sample goes out at
    // its own moment, right after the motion sample due then (at that sample's time, which the sum of the
    // periods may put a hair before the altimeter's).
    std::vector<Due> due;
    // This cursor only moves forward through the three loops below, so each altimeter sample is
    // scheduled once.
    size_t altitude = 0;
    for (size_t i = 0; i < walk.inertial.size(); ++i) {
        const double seconds = walk.inertial[i].seconds + kInertialPeriod;
        for (; altitude < walk.barometer.size() && walk.barometer[altitude].seconds < seconds - 1e-9;
             ++altitude) {
            due.push_back({true, altitude, walk.barometer[altitude].seconds});
        }
        due.push_back({false, i, seconds});
        // For example, the motion sample taken at 0.98 s is due at 1.00 s; the altimeter sample of
        // 1.0 s fails the strict test above and follows it here.
        for (; altitude < walk.barometer.size() && walk.barometer[altitude].seconds <= seconds + 1e-9;
             ++altitude) {
            due.push_back({true, altitude, seconds});
        }
    }
    for (; altitude < walk.barometer.size(); ++altitude) {
        // Altimeter samples left after the last motion sample never go out before the entry ahead
        // of them, which keeps the due times from stepping back.
        due.push_back({true, altitude,
                       std::max(due.empty() ? 0.0 : due.back().seconds, walk.barometer[altitude].seconds)});
    }
    return due;
}

std::vector<double> WalkMotion::dueTimes(const std::vector<Due>& schedule) {
    std::vector<double> times;
    for (const Due& due : schedule) {
        times.push_back(due.seconds);
    }
    return times;
}

void WalkMotion::deliver(size_t index) {
    const auto supplier = _supplier.lock();
    if (!supplier) {
        return;
    }
    // The flag decides which list `index` refers to: _altitudes or _samples.
    const Due& due = _schedule[index];
    if (due.altimeter) {
        supplier->advertiseBarometerData(_altitudes[due.index].toBarometerData(__ZLVTime::now()));
    } else {
        supplier->advertiseInertialData(_samples[due.index].toInertialData(__ZLVTime::now()));
    }
}

} // namespace walk_simulator
