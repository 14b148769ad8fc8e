// The JSON reader beside nlohmann-json's parser on a GeoJSON FeatureCollection of about 12 MB, built
// at start-up by repeating the features of the fixture floor plans. Throughput shows as bytes_per_second.
#include "engine/core/JsonReader.h"
#include "engine/core/__ZLVValue.h"

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

constexpr size_t kTargetBytes = 12u << 20;

std::string buildFeatureCollection() {
    const std::filesystem::path root = std::filesystem::path(ZELVOR_FIXTURES_DIR) / "floorplans";
    nlohmann::json features = nlohmann::json::array();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().filename() != "geojson_map.json")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        const nlohmann::json plan = nlohmann::json::parse(content.str());
        for (const auto& feature : plan.at("features")) {
            features.push_back(feature);
        }
    }
    if (features.empty()) {
        throw std::runtime_error("no floor plan features found");
    }
    // Repeat the features until the text reaches the target size; the serialized form keeps the
    // fixtures' number texts.
    std::string text = R"({"type": "FeatureCollection", "features": [)";
    for (size_t i = 0; text.size() < kTargetBytes; ++i) {
        if (i > 0)
            text += ", ";
        text += features[i % features.size()].dump();
    }
    text += "]}";
    return text;
}

const std::string& document() {
    static const std::string text = buildFeatureCollection();
    return text;
}

// The writable copy of the text (into a buffer kept across iterations), the in-place parse and the
// release of the arena.
void BM_ZelvorJsonReader(benchmark::State& state) {
    const std::string& text = document();
    std::string buffer(text.size(), '\0');
    JsonArena arena;
    for (auto _ : state) {
        std::memcpy(buffer.data(), text.data(), text.size());
        JsonValue root;
        char* end = nullptr;
        if (parseJson(buffer.data(), &end, &root, arena) != kJsonOk)
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(root);
        arena.releaseAll();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

void BM_NlohmannJsonParse(benchmark::State& state) {
    const std::string& text = document();
    for (auto _ : state) {
        nlohmann::json tree = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(tree);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// Parse and copy the tree into owned values, as feature properties are read.
void BM_ZelvorJsonReaderToValue(benchmark::State& state) {
    const std::string& text = document();
    for (auto _ : state) {
        JsonDocument doc(text);
        __ZLVValue value(doc.root());
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

} // namespace

BENCHMARK(BM_ZelvorJsonReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NlohmannJsonParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZelvorJsonReaderToValue)->Unit(benchmark::kMillisecond);
