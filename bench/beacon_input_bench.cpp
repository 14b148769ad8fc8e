// Beacon input: the cost of one raw beacon reading through the engine location data supplier, and of
// building the lookup codec's table from the enciphered cache.
// - feedBeaconData: readings per second (items_per_second) and the 99th-percentile latency of one call
//   (p99_us), for one lookup codec over 10,000 mapped beacons, one bit-field codec with an encryption
//   and a scramble, and two bit-field codecs that both place every reading, so that each reading is
//   chosen by a 20 s history filled at 50 readings per second (1,000 readings). Beside them the
//   reference: a bare std::unordered_map lookup of the same 20-byte key.
// - The lookup table built from 10,000 and 100,000 stored mapped beacons (read and deciphered from the
//   cache database), beside a std::unordered_map filled with the same keys from memory.
#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/configuration/__ZLVConfigurationSection.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/JsonReader.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "engine/input/ZLVBeaconPayload.h"
#include "engine/input/__ZLVBeaconCodec.h"
#include "engine/input/__ZLVBeaconCodecEncryption.h"
#include "engine/input/__ZLVBeaconCodecManager.h"
#include "engine/input/__ZLVBeaconCodecScramble.h"
#include "engine/input/__ZLVBeaconData.h"
#include "engine/input/__ZLVJsonBeaconCodec.h"
#include "engine/input/__ZLVLocationDataSupplier.h"
#include "engine/model/__ZLVMappedBeacon.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

const __ZLVUuid kBenchUuid("f7826da6-4fa2-4e98-8024-bc5b71e0893e");
const std::string kBenchKey("beacon-input-bench-storage-key!!", 32);
constexpr auto kBenchReadingInterval = std::chrono::milliseconds(20); // 50 readings per second

std::string benchFolder() {
    static const std::string folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zelvor-beacon-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        return pattern;
    }();
    return folder;
}

// Beacon i: major 1 + i / 65535, minor 1 + i % 65535, spread over three levels.
std::pair<uint16_t, uint16_t> benchIdentifiers(int i) {
    return {static_cast<uint16_t>(1 + i / 65535), static_cast<uint16_t>(1 + i % 65535)};
}

std::shared_ptr<__ZLVMappedBeacon> benchBeacon(int i) {
    const auto [major, minor] = benchIdentifiers(i);
    char text[512];
    std::snprintf(text, sizeof text,
                  R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [%.7f, %.7f]},
                      "properties": {"fid": "%08x-0000-4000-8000-000000000000", "typeCode": "beacon", "sid": 12,
                      "bid": 3, "lvl": %d, "uuid": "%s", "major": %u, "minor": %u, "isEnabled": true}})",
                  14.5 + (i % 1000) * 1e-6, 46.05 + (i / 1000) * 1e-6, i, i % 3,
                  kBenchUuid.toString().c_str(), major, minor);
    const JsonDocument document(text);
    return std::make_shared<__ZLVMappedBeacon>(document.root());
}

// One enciphered cache database per beacon count, filled once.
std::shared_ptr<__ZLVDataStorage> benchStorage(int beacons) {
    static std::map<int, std::shared_ptr<__ZLVDataStorage>> storages;
    auto& storage = storages[beacons];
    if (!storage) {
        storage = std::make_shared<__ZLVDataStorage>();
        storage->init(benchFolder() + "/zelvor-data-storage-" + std::to_string(beacons) + ".sqlite3",
                      kBenchKey);
        std::vector<std::shared_ptr<__ZLVMappedBeacon>> list;
        list.reserve(beacons);
        for (int i = 0; i < beacons; ++i) {
            list.push_back(benchBeacon(i));
        }
        storage->setMappedBeacons(list);
    }
    return storage;
}

// Fields that make a complete location without a building lookup: level, building, site, a point in
// [0, 1) degrees and the enabled flag; behind an XOR and a scramble of the whole payload.
std::shared_ptr<__ZLVBeaconCodec> benchBitFieldCodec(uint32_t key) {
    auto codec = std::make_shared<__ZLVBeaconCodec>();
    codec->addField(
        std::make_shared<__ZLVBeaconCodecField>("level", 0, 4, __ZLVBeaconCodecFieldTypeUnsignedInteger));
    codec->addField(
        std::make_shared<__ZLVBeaconCodecField>("facility", 4, 12, __ZLVBeaconCodecFieldTypeUnsignedInteger));
    codec->addField(
        std::make_shared<__ZLVBeaconCodecField>("venue", 16, 8, __ZLVBeaconCodecFieldTypeUnsignedInteger));
    codec->addField(
        std::make_shared<__ZLVBeaconCodecField>("lat", 32, 24, __ZLVBeaconCodecFieldTypeNormalizedFloat));
    codec->addField(
        std::make_shared<__ZLVBeaconCodecField>("lon", 56, 24, __ZLVBeaconCodecFieldTypeNormalizedFloat));
    codec->addField(
        std::make_shared<__ZLVBeaconCodecField>("isEnabled", 80, 1, __ZLVBeaconCodecFieldTypeBoolean));
    codec->addOperation(std::make_shared<__ZLVBeaconCodecEncryption>(0, 160, key));
    codec->addOperation(std::make_shared<__ZLVBeaconCodecScramble>(0, 160));
    return codec;
}

// A reading whose payload the bit-field codec decodes to a complete location: the values encoded, and
// minor, major and UUID taken back out of the payload. `i` varies the point.
__ZLVRawBeaconData benchEncodedReading(const __ZLVBeaconCodec& codec, int i, __ZLVTime::TimePoint time) {
    const std::unordered_map<std::string, __ZLVValue> values = {
        {"level", __ZLVValue(int64_t{1})},  {"facility", __ZLVValue(int64_t{3})},
        {"venue", __ZLVValue(int64_t{12})}, {"lat", __ZLVValue(0.25 + (i % 1000) * 1e-4)},
        {"lon", __ZLVValue(0.5)},           {"isEnabled", __ZLVValue(true)}};
    const std::string payload = codec.encode(values, ZLV::kBeaconPayloadSize);
    auto byte = [&](int index) { return static_cast<unsigned char>(payload[index]); };
    uint64_t a = 0;
    uint64_t b = 0;
    for (int k = 0; k < 8; ++k) {
        a = (a << 8) | byte(19 - k);
        b = (b << 8) | byte(11 - k);
    }
    return __ZLVRawBeaconData(__ZLVBeaconSource::CoreLocation, static_cast<uint16_t>(byte(2) | byte(3) << 8),
                              static_cast<uint16_t>(byte(0) | byte(1) << 8), __ZLVUuid(a, b), -60 - i % 30,
                              {}, time);
}

class BenchListener : public __ZLVLocationDataListener {
public:
    void onLocationDataSupplierReceivedBeaconData(const __ZLVBeaconData& beaconData) override {
        valid.fetch_add(beaconData.isValid() ? 1 : 0, std::memory_order_relaxed);
    }
    std::atomic<int64_t> valid{0};
};

double benchPercentile(std::vector<double>& values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(fraction * values.size()));
    std::nth_element(values.begin(), values.begin() + index, values.end());
    return values[index];
}

enum BenchCodecs { kLookupCodec = 0, kBitFieldCodec = 1, kTwoMatchingCodecs = 2 };

// feedBeaconData in the three set-ups. Readings advance 20 ms apart; the two-codec set-up is run first
// through a full 20 s history so that every timed reading is chosen by 1,000 readings.
void BM_FeedBeaconData(benchmark::State& state) {
    const auto setup = static_cast<BenchCodecs>(state.range(0));
    constexpr int kBeacons = 10'000;
    const auto storage = benchStorage(kBeacons);
    std::vector<std::shared_ptr<__ZLVBeaconCodecInterface>> stored;
    const auto first = benchBitFieldCodec(0x5eed1234);
    if (setup == kBitFieldCodec) {
        stored = {first};
    } else if (setup == kTwoMatchingCodecs) {
        // The same fields under the same operations: both place every reading.
        stored = {first, benchBitFieldCodec(0x5eed1234)};
    }
    storage->setBeaconCodecs(stored);

    auto codecManager = std::make_shared<__ZLVBeaconCodecManager>(storage, std::weak_ptr<__ZLVDataManager>());
    codecManager->resetCache();
    auto configurationManager = std::make_shared<__ZLVConfigurationManager>(nullptr, nullptr, "");
    auto overrides = std::make_shared<__ZLVConfiguration>(true);
    overrides->getPositionManagerConfiguration()->setBoolean("shouldFavorLookupCodec", false, false);
    configurationManager->updateRuntimeConfiguration(overrides);
    auto supplier = std::make_shared<__ZLVLocationDataSupplier>(configurationManager, nullptr, codecManager);
    auto listener = std::make_shared<BenchListener>();
    auto listenerQueue = std::make_shared<__ZLVSerialDispatchQueue>("BenchListenerQueue");
    supplier->addListener(listener, listenerQueue);
    __ZLVGlobalDispatchQueue::instance().dispatchSync([] {}); // the start job

    // The readings: stored beacons for the lookup codec, encoded payloads for the bit-field codecs.
    std::vector<__ZLVRawBeaconData> readings;
    __ZLVTime::TimePoint time = __ZLVTime::now();
    for (int i = 0; i < 4096; ++i) {
        if (setup == kLookupCodec) {
            const auto [major, minor] = benchIdentifiers((i * 7919) % kBeacons);
            readings.emplace_back(__ZLVBeaconSource::CoreLocation, major, minor, kBenchUuid, -60 - i % 30,
                                  __ZLVRawBeaconData::AdvertisementData(), time);
        } else {
            readings.push_back(benchEncodedReading(*first, i, time));
        }
    }
    size_t next = 0;
    auto feed = [&] {
        const __ZLVRawBeaconData& base = readings[next++ % readings.size()];
        time += kBenchReadingInterval;
        supplier->feedBeaconData(__ZLVRawBeaconData(base.getSource(), base.getMajor(), base.getMinor(),
                                                    base.getUuid(), base.getRssi(), {}, time));
    };
    if (setup == kTwoMatchingCodecs) {
        for (int i = 0; i < 1000; ++i) {
            feed();
        }
    }

    std::vector<double> latencies;
    latencies.reserve(1 << 16);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        feed();
        latencies.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetItemsProcessed(state.iterations());
    listenerQueue->dispatchSync([] {});
    state.counters["p99_us"] = benchPercentile(latencies, 0.99);
    state.counters["valid"] =
        benchmark::Counter(static_cast<double>(listener->valid.load()) / static_cast<double>(next));
    supplier->removeListener(listener);
    __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});
    storage->setBeaconCodecs({});
}
BENCHMARK(BM_FeedBeaconData)
    ->ArgName("codecs")
    ->Arg(kLookupCodec)
    ->Arg(kBitFieldCodec)
    ->Arg(kTwoMatchingCodecs)
    ->UseRealTime();

// The reference: a hash lookup of the same 20-byte key in a map of the same size.
void BM_FeedBeaconData_UnorderedMapReference(benchmark::State& state) {
    struct Place {
        double lat;
        double lon;
        int32_t level;
    };
    constexpr int kBeacons = 10'000;
    std::unordered_map<std::string, Place> table;
    for (int i = 0; i < kBeacons; ++i) {
        const auto [major, minor] = benchIdentifiers(i);
        table.emplace(ZLV::makeBeaconKey(major, minor, kBenchUuid), Place{46.05, 14.5, i % 3});
    }
    std::vector<std::string> keys;
    for (int i = 0; i < 4096; ++i) {
        const auto [major, minor] = benchIdentifiers((i * 7919) % kBeacons);
        keys.push_back(ZLV::makeBeaconKey(major, minor, kBenchUuid));
    }
    size_t next = 0;
    std::vector<double> latencies;
    latencies.reserve(1 << 16);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto found = table.find(keys[next++ % keys.size()]);
        benchmark::DoNotOptimize(found->second.level);
        latencies.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["p99_us"] = benchPercentile(latencies, 0.99);
}
BENCHMARK(BM_FeedBeaconData_UnorderedMapReference)->UseRealTime();

void BM_LookupTableBuild(benchmark::State& state) {
    const auto storage = benchStorage(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const __ZLVJsonBeaconCodec codec(storage);
        if (codec.getBeaconCount() != static_cast<size_t>(state.range(0))) {
            state.SkipWithError("the table does not hold every stored beacon");
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LookupTableBuild)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: the same keys and places put into a std::unordered_map from memory (no reading,
// deciphering or record decoding).
void BM_LookupTableBuild_UnorderedMapReference(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    std::vector<std::pair<std::string, __ZLVLocation>> source;
    source.reserve(count);
    for (int i = 0; i < count; ++i) {
        const auto [major, minor] = benchIdentifiers(i);
        source.emplace_back(ZLV::makeBeaconKey(major, minor, kBenchUuid),
                            __ZLVLocation(__ZLVGeoPoint(46.05, 14.5), i % 3, 12, 3));
    }
    for (auto _ : state) {
        std::unordered_map<std::string, __ZLVLocation> table;
        table.reserve(count);
        for (const auto& [key, location] : source) {
            table.insert_or_assign(key, location);
        }
        benchmark::DoNotOptimize(table.size());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_LookupTableBuild_UnorderedMapReference)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
