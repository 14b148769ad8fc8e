// One ranged beacon on the platform road into the engine, beside the engine's own entry:
//   PlatformRoad_RangingToEngineListener: ranging rounds of kLocationRoadRound beacons reported by the
//                                         location manager stand-in, handed by it to the main loop (its own
//                                         thread), to the location-services coordinator, through its
//                                         listener set (the global queue) to the public location data
//                                         supplier, back on the main thread (UUID map, raw reading), and
//                                         through the engine location data supplier to an engine listener
//                                         on a serial queue of its own.
//   Reference_EngineSupplierDirect:      the same raw readings fed straight into the engine supplier, to
//                                         the same listener.
// The engine supplier has no beacon codec, so every valid reading is published as it comes and both rows
// pay the same engine cost. Each iteration sends kLocationRoadBatch readings and waits until the
// listener has all of them: items_per_second is readings per second. p99_us is the 99th percentile,
// over every reading of the run, of the time from the report (or the feed) to the listener's call.
#include "api/input/ZLVBeaconTrackingConfiguration.h"
#include "api/input/ZLVCoreLocationCoordinator.h"
#include "api/input/ZLVLocationDataSupplier.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "engine/core/__ZLVTime.h"
#include "engine/input/__ZLVBeaconData.h"
#include "engine/input/__ZLVLocationDataListener.h"
#include "engine/input/__ZLVLocationDataSupplier.h"
#include "platform/location/ZLVLocationManager.h"
#include "platform/mainloop/ZLVMainLoop.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using LocationRoadClock = std::chrono::steady_clock;

constexpr size_t kLocationRoadBatch = 1000;
constexpr size_t kLocationRoadRound = 10; // beacons per ranging round
constexpr uint16_t kLocationRoadMajor = 7;
const __ZLVUuid kLocationRoadUuid("f7826da6-4fa2-4e98-8024-bc5b71e0893e");

// Readings are told apart by their minor, 1 to kLocationRoadBatch.
class LocationRoadListener : public __ZLVLocationDataListener {
public:
    void onLocationDataSupplierReceivedBeaconData(const __ZLVBeaconData& beaconData) override {
        const auto now = LocationRoadClock::now();
        std::lock_guard lock(_mutex);
        const size_t index = beaconData.getMinor() - 1u;
        if (index < _sent.size()) {
            _latencies.push_back(std::chrono::duration<double, std::micro>(now - _sent[index]).count());
        }
        if (++_received >= kLocationRoadBatch) {
            _arrived.notify_all();
        }
    }

    void expect() {
        std::lock_guard lock(_mutex);
        _received = 0;
        _sent.assign(kLocationRoadBatch, LocationRoadClock::time_point());
    }
    void sent(size_t first, size_t count, LocationRoadClock::time_point when) {
        std::lock_guard lock(_mutex);
        std::fill_n(_sent.begin() + static_cast<std::ptrdiff_t>(first), count, when);
    }
    void wait() {
        std::unique_lock lock(_mutex);
        _arrived.wait(lock, [this] { return _received >= kLocationRoadBatch; });
    }
    double p99() {
        std::lock_guard lock(_mutex);
        if (_latencies.empty()) {
            return 0;
        }
        const size_t index = std::min(_latencies.size() - 1, static_cast<size_t>(0.99 * _latencies.size()));
        std::nth_element(_latencies.begin(), _latencies.begin() + static_cast<std::ptrdiff_t>(index),
                         _latencies.end());
        return _latencies[index];
    }

    const std::shared_ptr<__ZLVSerialDispatchQueue> queue =
        std::make_shared<__ZLVSerialDispatchQueue>("LocationRoadBenchListener");

private:
    std::mutex _mutex;
    std::condition_variable _arrived;
    size_t _received = 0;
    std::vector<LocationRoadClock::time_point> _sent; // by minor - 1
    std::vector<double> _latencies;                   // microseconds
};

void PlatformRoad_RangingToEngineListener(benchmark::State& state) {
    const auto loop = ZLVMainLoop::makeForProgram();
    ZLVMainLoop::install(loop);
    loop->start();
    ZLVLocationManager::resetSystem();
    ZLVLocationManager::setAuthorizationStatus(ZLVLocationManager::authorizedWhenInUse);
    const std::string regionName = ZLVCoreLocationCoordinator::beaconRegionIdentifier(kLocationRoadUuid);
    ZLVLocationManager::setRegionState(regionName, ZLVLocationManager::regionStateInside);

    const auto engine = std::make_shared<__ZLVLocationDataSupplier>(nullptr, nullptr, nullptr);
    const auto coordinator = ZLVCoreLocationCoordinator::initWithAppStateManager(nullptr);
    const auto supplier = ZLVLocationDataSupplier::initWithCpp(engine, nullptr, nullptr, coordinator);
    // Without a configuration the supplier asks for no UUID: the region is asked for here.
    coordinator->startBeaconTrackingConfiguration(
        ZLVBeaconTrackingConfiguration::initWithUuids({kLocationRoadUuid}, false), "LocationRoadBench");
    const auto listener = std::make_shared<LocationRoadListener>();
    engine->addListener(listener, listener->queue);
    // The engine starts the public supplier, which attaches to the coordinator on the main thread.
    const auto deadline = LocationRoadClock::now() + std::chrono::seconds(10);
    while (coordinator->locationManager()->rangedRegions().empty() && LocationRoadClock::now() < deadline) {
        __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});
        loop->runSync([] {});
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (coordinator->locationManager()->rangedRegions().empty()) {
        state.SkipWithError("the coordinator did not range the region");
    } else {
        const ZLVBeaconRegion region{regionName, kLocationRoadUuid};
        for (auto _ : state) {
            listener->expect();
            for (size_t first = 0; first < kLocationRoadBatch; first += kLocationRoadRound) {
                std::vector<ZLVBeacon> round;
                for (size_t k = 0; k < kLocationRoadRound; ++k) {
                    round.push_back({kLocationRoadUuid, kLocationRoadMajor,
                                     static_cast<uint16_t>(first + k + 1), -60 - static_cast<int64_t>(k),
                                     -1.0});
                }
                listener->sent(first, kLocationRoadRound, LocationRoadClock::now());
                coordinator->locationManager()->reportRangedBeacons(round, region);
            }
            listener->wait();
        }
        state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kLocationRoadBatch));
        state.counters["p99_us"] = listener->p99();
    }
    engine->removeListener(listener);
    __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});
    loop->runSync([] {});
    coordinator->stopBeaconTrackingConfigurationWithIdentifier("LocationRoadBench");
    loop->runSync([] {});
    loop->stop();
    ZLVMainLoop::install(nullptr);
    ZLVLocationManager::resetSystem();
}

void Reference_EngineSupplierDirect(benchmark::State& state) {
    const auto engine = std::make_shared<__ZLVLocationDataSupplier>(nullptr, nullptr, nullptr);
    const auto listener = std::make_shared<LocationRoadListener>();
    engine->addListener(listener, listener->queue);
    __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});
    for (auto _ : state) {
        listener->expect();
        for (size_t first = 0; first < kLocationRoadBatch; first += kLocationRoadRound) {
            listener->sent(first, kLocationRoadRound, LocationRoadClock::now());
            for (size_t k = 0; k < kLocationRoadRound; ++k) {
                engine->feedBeaconData(__ZLVRawBeaconData(
                    __ZLVBeaconSource::CoreLocation, kLocationRoadMajor, static_cast<uint16_t>(first + k + 1),
                    kLocationRoadUuid, -60 - static_cast<int32_t>(k), {}, __ZLVTime::now()));
            }
        }
        listener->wait();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kLocationRoadBatch));
    state.counters["p99_us"] = listener->p99();
    engine->removeListener(listener);
    __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});
}

} // namespace

BENCHMARK(PlatformRoad_RangingToEngineListener)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(Reference_EngineSupplierDirect)->Unit(benchmark::kMicrosecond)->UseRealTime();
