// What the position facade adds on the way from the engine to an application:
//   Announce_PublicDelegate:      the position manager's advertiser calls the facade's listener wrapper
//                                 directly (no queue hop) with a calculated location, which converts it to
//                                 the public model and calls the delegate.
//   Announce_Reference:           a std::function called with a make_shared copy of the engine's record.
//   BeaconConversion_Public:      one decoded beacon (five decoded fields, three advertisement entries) to
//                                 the public beacon model.
//   BeaconConversion_PlainCopy:   a copy of the same engine record, the least any conversion costs.
//   BeaconConversion_LibuuidText: that copy plus libuuid's text form of the identifier and back, the
//                                 part of the conversion that the public identifier's text type asks for.
// Each announcement row reports the heap allocations per announcement of the announcing thread.
#include "api/ZLVMultiplatformPositioningHelper.h"
#include "api/ZLVPositionManagerDelegate.h"
#include "api/managers/__ZLVPositionManagerListenerWrapper.h"
#include "api/model/ZLVBeaconData.h"
#include "api/model/ZLVCalculatedLocation.h"
#include "engine/core/__ZLVAdvertiser.h"
#include "engine/core/__ZLVUuid.h"
#include "engine/core/__ZLVValue.h"
#include "engine/input/__ZLVBeaconData.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/positioning/__ZLVPositionManagerListener.h"
#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <uuid/uuid.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr const char* kBenchUuid = "f7826da6-4fa2-4e98-8024-bc5b71e0893e";

class BenchLocationDelegate : public ZLVPositionManagerDelegate {
public:
    void
    onPositionManagerCalculatedLocation(const std::shared_ptr<ZLVCalculatedLocation>& location) override {
        accuracySum += location->accuracy();
    }
    double accuracySum = 0;
};

__ZLVCalculatedLocation benchCalculatedLocation() {
    return __ZLVCalculatedLocation(
        __ZLVLocation(__ZLVGeoPoint(46.0512, 14.5061), 1, 7, 3), __ZLVCalculatedLocationType::Indoor,
        __ZLVCalculatedLocationState::Active, __ZLVCalculatedLocation::Accuracy(3.5),
        __ZLVCalculatedLocation::Heading(0.75), __ZLVCalculatedLocation::HeadingAccuracy(0.1),
        __ZLVHeadingAccuracyClass::High);
}

void reportAllocations(benchmark::State& state, int64_t before) {
    state.counters["allocations"] =
        static_cast<double>(threadAllocationCount() - before) / static_cast<double>(state.iterations());
}

void BM_Announce_PublicDelegate(benchmark::State& state) {
    __ZLVAdvertiser<__ZLVPositionManagerListener> advertiser;
    const auto delegate = std::make_shared<BenchLocationDelegate>();
    // Held here: the advertiser keeps its listeners weakly, as the facade's own table keeps the wrapper.
    const auto wrapper = std::make_shared<__ZLVPositionManagerListenerWrapper>(delegate);
    advertiser.addListener(wrapper, nullptr);
    const __ZLVCalculatedLocation location = benchCalculatedLocation();
    const int64_t before = threadAllocationCount();
    for (auto _ : state) {
        advertiser.advertiseToAllListenersDirectly(
            [&location](const std::shared_ptr<__ZLVPositionManagerListener>& listener) {
                listener->onPositionManagerCalculatedLocation(location);
            });
        benchmark::ClobberMemory();
    }
    reportAllocations(state, before);
    if (delegate->accuracySum == 0) {
        state.SkipWithError("the delegate was never called");
    }
}
BENCHMARK(BM_Announce_PublicDelegate);

void BM_Announce_Reference(benchmark::State& state) {
    double accuracySum = 0;
    const std::function<void(const std::shared_ptr<__ZLVCalculatedLocation>&)> callback =
        [&accuracySum](const std::shared_ptr<__ZLVCalculatedLocation>& location) {
            accuracySum += location->getAccuracy();
        };
    const __ZLVCalculatedLocation location = benchCalculatedLocation();
    const int64_t before = threadAllocationCount();
    for (auto _ : state) {
        callback(std::make_shared<__ZLVCalculatedLocation>(location));
        benchmark::ClobberMemory();
    }
    reportAllocations(state, before);
    benchmark::DoNotOptimize(accuracySum);
}
BENCHMARK(BM_Announce_Reference);

__ZLVBeaconData benchDecodedBeacon() {
    const __ZLVRawBeaconData raw(__ZLVBeaconSource::CoreLocation, 1201, 4407, __ZLVUuid(kBenchUuid), -71,
                                 {{"kCBAdvDataLocalName", "ZLV-4407"},
                                  {"kCBAdvDataTxPowerLevel", "-59"},
                                  {"kCBAdvDataIsConnectable", "0"}},
                                 __ZLVTime::TimePoint(__ZLVTime::Duration(1'700'000'000'000'000)));
    return __ZLVBeaconData(raw, __ZLVLocation(__ZLVGeoPoint(46.0512, 14.5061), 1, 7, 3), true,
                           {{"battery", __ZLVValue("87")},
                            {"temperature", __ZLVValue("21.5")},
                            {"firmware", __ZLVValue("4.2.1")},
                            {"zone", __ZLVValue("atrium-north")},
                            {"counter", __ZLVValue(int64_t{48213})}});
}

void BM_BeaconConversion_Public(benchmark::State& state) {
    const __ZLVBeaconData beacon = benchDecodedBeacon();
    for (auto _ : state) {
        auto converted = ZLVMultiplatformPositioningHelper::beaconDataFromMultiplatformBeaconData(beacon);
        benchmark::DoNotOptimize(converted);
    }
}
BENCHMARK(BM_BeaconConversion_Public);

void BM_BeaconConversion_PlainCopy(benchmark::State& state) {
    const __ZLVBeaconData beacon = benchDecodedBeacon();
    for (auto _ : state) {
        auto copy = std::make_shared<__ZLVBeaconData>(beacon);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_BeaconConversion_PlainCopy);

void BM_BeaconConversion_LibuuidText(benchmark::State& state) {
    const __ZLVBeaconData beacon = benchDecodedBeacon();
    uuid_t bytes;
    uuid_parse(kBenchUuid, bytes);
    for (auto _ : state) {
        auto copy = std::make_shared<__ZLVBeaconData>(beacon);
        std::array<char, 37> text{};
        uuid_unparse_lower(bytes, text.data());
        uuid_t parsed;
        const int failed = uuid_parse(text.data(), parsed);
        benchmark::DoNotOptimize(copy);
        benchmark::DoNotOptimize(failed);
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(BM_BeaconConversion_LibuuidText);

} // namespace
