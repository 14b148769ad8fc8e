// MD5 throughput on a 10 MB buffer: ours beside Botan's.
#include "engine/core/ZLVChecksums.h"

#include <benchmark/benchmark.h>
#include <botan/hash.h>

#include <random>
#include <string>

namespace {

// Hashes one shared pseudo-random buffer with two MD5 implementations and reports bytes per second
// for each; the buffer is filled on the first call, which both benchmarks make before their timed
// loops.
const std::string& tenMegabytes() {
    static const std::string data = [] {
        std::string bytes(10 * 1024 * 1024, '\0');
        std::mt19937_64 random(1321);
        for (auto& c : bytes) {
            c = static_cast<char>(random());
        }
        return bytes;
    }();
    return data;
}

void BM_Md5Zelvor(benchmark::State& state) {
    const std::string& data = tenMegabytes();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ZLV::md5Hex(data));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}

void BM_Md5Botan(benchmark::State& state) {
    const std::string& data = tenMegabytes();
    auto md5 = Botan::HashFunction::create_or_throw("MD5");
    for (auto _ : state) {
        md5->update(reinterpret_cast<const uint8_t*>(data.data()), data.size());
        // Calling final also resets the hash object for a new message, so one object serves all
        // iterations and its creation stays outside the timing.
        benchmark::DoNotOptimize(md5->final());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}

BENCHMARK(BM_Md5Zelvor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Md5Botan)->Unit(benchmark::kMillisecond);

} // namespace
