#pragma once

// The platform's Bluetooth ranging and device-motion services as a walk of the sample mall would feed
// them (see WalkSimulator.h): stand-ins for the engine's native suppliers that replay the walk on threads
// of their own after start(), paced by real time unless a pacer is given, and stop on stop(). Readings
// are stamped with the engine's clock as they are delivered.
//
// The ranging reaches the location data supplier raw, through feedBeaconData, so that the site's own
// beacon codecs place each beacon: one delivery at the end of each second of the walk with every reading
// heard in that second. The motion samples reach the sensor data supplier through advertiseInertialData,
// every kInertialPeriod seconds, and the altimeter samples through advertiseBarometerData, every
// kBarometerPeriod seconds (after the motion sample of the same moment). Both hold their supplier weakly
// and copy what they need of the walk.

#include "engine/core/__ZLVUuid.h"
#include "engine/input/__ZLVNativeLocationDataSupplier.h"
#include "engine/input/__ZLVNativeSensorDataSupplier.h"
#include "platform/replay/ZLVPacedReplay.h"
#include "tools/walk-simulator/WalkSimulator.h"

#include <cstdint>
#include <memory>
#include <vector>

class __ZLVLocationDataSupplier;
class __ZLVSensorDataSupplier;

namespace walk_simulator {

class WalkBeaconRanging final : public __ZLVNativeLocationDataSupplier {
public:
    WalkBeaconRanging(const Walk& walk, std::weak_ptr<__ZLVLocationDataSupplier> supplier,
                      std::shared_ptr<ZLVReplayPacer> pacer = std::make_shared<ZLVRealTimePacer>());

    void start() override { _replay.start(); }
    void stop() override { _replay.stop(); }
    // Bluetooth and the location permission are there as long as the walk runs.
    __ZLVPositioningServiceState getServiceState() override;
    // A walk crosses no monitored region: nothing to register.
    void registerToGeofenceEvents(const std::vector<__ZLVGeofenceServiceEvent>&) override {}
    bool isSimulating() override { return true; }

    const ZLVPacedReplay& replay() const { return _replay; }

private:
    struct Heard {
        uint16_t major;
        uint16_t minor;
        __ZLVUuid uuid;
        int32_t rssi; // dBm
    };
    static std::vector<double> rangingTimes(const Walk& walk);
    void deliver(size_t second);

    const std::weak_ptr<__ZLVLocationDataSupplier> _supplier;
    std::vector<std::vector<Heard>> _heard; // per delivery, in the walk's order
    ZLVPacedReplay _replay;                 // last: its thread reads the fields above
};

class WalkMotion final : public __ZLVNativeSensorDataSupplier {
public:
    WalkMotion(const Walk& walk, std::weak_ptr<__ZLVSensorDataSupplier> supplier,
               std::shared_ptr<ZLVReplayPacer> pacer = std::make_shared<ZLVRealTimePacer>());

    void start() override { _replay.start(); }
    void stop() override { _replay.stop(); }
    bool isSimulating() override { return true; }

    const ZLVPacedReplay& replay() const { return _replay; }

private:
    // One delivery: a motion sample, or an altimeter sample, by its index in the walk.
    struct Due {
        bool altimeter;
        size_t index;
        double seconds; // after start()
    };
    static std::vector<Due> schedule(const Walk& walk);
    static std::vector<double> dueTimes(const std::vector<Due>& schedule);
    void deliver(size_t index);

    const std::weak_ptr<__ZLVSensorDataSupplier> _supplier;
    const std::vector<InertialSample> _samples;
    const std::vector<BarometerSample> _altitudes;
    const std::vector<Due> _schedule;
    ZLVPacedReplay _replay; // last: its thread reads the fields above
};

} // namespace walk_simulator
