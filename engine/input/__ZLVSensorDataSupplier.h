#pragma once

#include "engine/core/__ZLVAutoStartStopAdvertiser.h"
#include "engine/input/__ZLVSensorDataListener.h"

#include <memory>
#include <mutex>
#include <unordered_map>

class __ZLVBarometerData;
class __ZLVInertialData;
class __ZLVNativeSensorDataSupplier;

// The engine's single hub for motion input: the public layer hands it every device-motion sample,
// altimeter sample and compass heading, and it passes each on, unchecked, to its listeners. It reads no
// sensor and keeps no sample. The platform-side source (the native supplier, owned by the public layer
// and held weakly here) is started when the first listener registers and stopped when the last one is
// removed, by jobs on "ZLVGlobalDispatchQueue" (the auto start and stop of the base). Must be owned by a
// shared pointer.
//
// Order: every listener receives the samples one at a time and in the order they were advertised. A
// listener registered with a serial queue, or with none (the process-wide queue is serial), is
// notified on that queue directly; one registered with a queue that runs jobs in parallel is notified
// through a serial lane of its own that runs on that queue. Samples advertised from several threads at
// once are ordered by whoever takes the listener table first: listeners that need time order check the
// timestamps themselves.
//
// Locks: `_lanesMutex` guards `_lanes` and is taken before the listener table's mutex (add and
// remove); `_nativeMutex` guards `_nativeSupplier` and is never held with another lock.
class __ZLVSensorDataSupplier : public __ZLVAutoStartStopAdvertiser<__ZLVSensorDataListener> {
public:
    __ZLVSensorDataSupplier();
    ~__ZLVSensorDataSupplier() override;

    Result addListener(const std::shared_ptr<__ZLVSensorDataListener>& listener,
                       const std::shared_ptr<__ZLVDispatchQueue>& queue) override;
    Result removeListener(const std::shared_ptr<__ZLVSensorDataListener>& listener) override;

    // Start and stop the native supplier when one is set and still alive; each logs its line at verbose
    // level in every case.
    void start() override;
    void stop() override;

    // The platform-side source; the caller keeps ownership.
    void setNativeSupplier(const std::shared_ptr<__ZLVNativeSensorDataSupplier>& nativeSupplier);
    // Always false: the engine side never simulates (the native supplier is not asked).
    bool isSimulating() const;

    // Each posts one notification per listener holding a copy of the sample (sharing its members).
    void advertiseInertialData(const __ZLVInertialData& data);
    void advertiseBarometerData(const __ZLVBarometerData& data);
    // `heading`: magnetic compass heading (radians) in (-pi, pi], passed on unchanged.
    void advertiseCompassOrientation(double heading);

private:
    class OrderedLane;

    std::mutex _lanesMutex;
    // The serial lanes of listeners registered with a parallel queue, keyed by the listener's address.
    // The table holds its queues weakly; these references keep the lanes alive.
    std::unordered_map<const __ZLVSensorDataListener*, std::shared_ptr<OrderedLane>> _lanes;

    mutable std::mutex _nativeMutex;
    std::weak_ptr<__ZLVNativeSensorDataSupplier> _nativeSupplier;
};
