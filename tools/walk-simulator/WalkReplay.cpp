#include "tools/walk-simulator/WalkReplay.h"

#include "engine/core/__ZLVQuaternion.h"
#include "engine/core/__ZLVTime.h"
#include "engine/core/__ZLVVector3D.h"
#include "engine/input/__ZLVInertialData.h"
#include "engine/input/__ZLVLocationDataSupplier.h"
#include "engine/input/__ZLVRawBeaconData.h"
#include "engine/input/__ZLVSensorDataSupplier.h"

#include <utility>

namespace walk_simulator {

WalkBeaconRanging::WalkBeaconRanging(const Walk& walk, std::weak_ptr<__ZLVLocationDataSupplier> supplier,
                                     std::shared_ptr<ZLVReplayPacer> pacer)
    : _supplier(std::move(supplier)),
      _replay(
          rangingTimes(walk), [this](size_t second) { deliver(second); }, std::move(pacer)) {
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

void WalkBeaconRanging::deliver(size_t second) {
    const auto supplier = _supplier.lock();
    if (!supplier) {
        return;
    }
    const auto now = __ZLVTime::now();
    for (const Heard& heard : _heard[second]) {
        supplier->feedBeaconData(__ZLVRawBeaconData(__ZLVBeaconSource::CoreLocation, heard.major, heard.minor,
                                                    heard.uuid, heard.rssi, {}, now));
    }
}

WalkMotion::WalkMotion(const Walk& walk, std::weak_ptr<__ZLVSensorDataSupplier> supplier,
                       std::shared_ptr<ZLVReplayPacer> pacer)
    : _supplier(std::move(supplier)), _samples(walk.inertial),
      _replay(
          sampleTimes(walk), [this](size_t index) { deliver(index); }, std::move(pacer)) {}

std::vector<double> WalkMotion::sampleTimes(const Walk& walk) {
    // A sample describes the period that ends when it is delivered.
    std::vector<double> times;
    for (const InertialSample& sample : walk.inertial) {
        times.push_back(sample.seconds + kInertialPeriod);
    }
    return times;
}

void WalkMotion::deliver(size_t index) {
    const auto supplier = _supplier.lock();
    if (!supplier) {
        return;
    }
    supplier->advertiseInertialData(_samples[index].toInertialData(__ZLVTime::now()));
}

} // namespace walk_simulator
