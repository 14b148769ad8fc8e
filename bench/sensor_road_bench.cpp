// One device-motion sample on the platform road into the engine, beside the engine's own entry:
//   PlatformRoad_MotionToEngineListener: a sample pushed into the motion-manager stand-in, handed by it to
//                                        the motion wrapper's queue, to the public sensor data supplier
//                                        (conversion into an engine sample with its epoch time) and
//                                        through the engine sensor data supplier to an engine listener on
//                                        a serial queue of its own.
//   Reference_EngineSupplierDirect:      the same engine sample advertised straight into the engine
//                                        sensor data supplier, to the same listener.
// Each iteration sends a batch of kSensorRoadBatch samples and waits until the listener has all of them;
// the rows report nanoseconds per sample (items per second inverted).
#include "api/input/ZLVCoreMotionWrapper.h"
#include "api/input/ZLVSensorDataSupplier.h"
#include "api/managers/ZLVConfigurationManagerInterface.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "engine/core/__ZLVTime.h"
#include "engine/input/__ZLVInertialData.h"
#include "engine/input/__ZLVSensorDataListener.h"
#include "engine/input/__ZLVSensorDataSupplier.h"
#include "platform/motion/ZLVMotionManager.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>

namespace {

constexpr size_t kSensorRoadBatch = 1000;

class SensorRoadListener : public __ZLVSensorDataListener {
public:
    void onSensorDataSupplierReceivedInertialData(const __ZLVInertialData& data) override {
        std::lock_guard lock(_mutex);
        _zSum += data.getAccelerometer()->getZ();
        if (++_received >= _awaited) {
            _arrived.notify_all();
        }
    }
    void onSensorDataSupplierReceivedBarometerData(const __ZLVBarometerData&) override {}
    void onSensorDataSupplierReceivedCompassOrientation(double) override {}

    void expect(size_t count) {
        std::lock_guard lock(_mutex);
        _received = 0;
        _awaited = count;
    }
    void wait() {
        std::unique_lock lock(_mutex);
        _arrived.wait(lock, [this] { return _received >= _awaited; });
    }
    double zSum() {
        std::lock_guard lock(_mutex);
        return _zSum;
    }

    const std::shared_ptr<__ZLVSerialDispatchQueue> queue =
        std::make_shared<__ZLVSerialDispatchQueue>("SensorRoadBenchListener");

private:
    std::mutex _mutex;
    std::condition_variable _arrived;
    size_t _received = 0;
    size_t _awaited = 0;
    double _zSum = 0.0;
};

std::shared_ptr<const ZLVDeviceMotion> sensorRoadMotion() {
    auto motion = std::make_shared<ZLVDeviceMotion>();
    motion->attitude.quaternion = {0.1, 0.2, 0.3, 0.9};
    motion->gravity = {0.0, 0.0, -1.0};
    motion->rotationRate = {0.01, 0.02, 0.03};
    motion->timestamp = 10.0;
    return motion;
}

void PlatformRoad_MotionToEngineListener(benchmark::State& state) {
    const auto engine = std::make_shared<__ZLVSensorDataSupplier>();
    const auto wrapper = ZLVCoreMotionWrapper::initWithConfigurationManager(nullptr);
    const auto supplier = ZLVSensorDataSupplier::initWithMultiplatformSupplier(engine, wrapper, nullptr);
    const auto listener = std::make_shared<SensorRoadListener>();
    engine->addListener(listener, listener->queue);
    __ZLVGlobalDispatchQueue::instance().dispatchSync([] {}); // the engine's start of the public supplier
    wrapper->drainQueue();
    if (!wrapper->motionManager().isDeviceMotionActive()) {
        state.SkipWithError("the motion stand-in did not start");
        return;
    }
    const auto motion = sensorRoadMotion();
    for (auto _ : state) {
        listener->expect(kSensorRoadBatch);
        for (size_t i = 0; i < kSensorRoadBatch; ++i) {
            ZLVMotionManager::pushDeviceMotion(motion);
        }
        listener->wait();
    }
    benchmark::DoNotOptimize(listener->zSum());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kSensorRoadBatch));
    engine->removeListener(listener);
    __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});
}

void Reference_EngineSupplierDirect(benchmark::State& state) {
    const auto engine = std::make_shared<__ZLVSensorDataSupplier>();
    const auto listener = std::make_shared<SensorRoadListener>();
    engine->addListener(listener, listener->queue);
    const __ZLVInertialData sample(0, std::make_shared<const __ZLVVector3D>(0.0, 0.0, 9.80665), nullptr,
                                   std::make_shared<const __ZLVVector3D>(0.01, 0.02, 0.03),
                                   std::make_shared<const __ZLVQuaternion>(0.9, 0.1, 0.2, 0.3),
                                   __ZLVTime::TimePoint(__ZLVTime::Duration(1'700'000'000'000'000)));
    for (auto _ : state) {
        listener->expect(kSensorRoadBatch);
        for (size_t i = 0; i < kSensorRoadBatch; ++i) {
            engine->advertiseInertialData(sample);
        }
        listener->wait();
    }
    benchmark::DoNotOptimize(listener->zSum());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kSensorRoadBatch));
    engine->removeListener(listener);
    __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});
}

} // namespace

BENCHMARK(PlatformRoad_MotionToEngineListener)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(Reference_EngineSupplierDirect)->Unit(benchmark::kMicrosecond)->UseRealTime();
