// Reading a points-of-interest document of about 20 MB (the sample mall's points of interest repeated)
// into records with the content reader, beside nlohmann-json and simdjson's DOM parsing the same text
// (trees only, no records). Then the engine's JSON reader alone beside simdjson's DOM parse, the
// physical yardstick of parsing. Throughput shows as bytes_per_second.
#include "engine/content/json/__ZLVJsonToPoiConverter.h"
#include "engine/core/JsonReader.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/poi/__ZLVPoi.h"

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

constexpr size_t kContentBenchTargetBytes = 20u << 20;

std::string buildPoiDocument() {
    std::ifstream in(std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site/content/1/pois.json",
                     std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    const nlohmann::json sample = nlohmann::json::parse(content.str());
    const auto& features = sample.at("features");
    if (features.empty()) {
        throw std::runtime_error("the sample mall has no points of interest");
    }
    // Each copy gets an identifier of its own, so the records are as many distinct points of interest.
    std::string text = R"({"type": "FeatureCollection", "features": [)";
    for (size_t i = 0; text.size() < kContentBenchTargetBytes; ++i) {
        nlohmann::json feature = features[i % features.size()];
        char fid[40];
        std::snprintf(fid, sizeof fid, "00000000-0000-4000-8000-%012zu", i);
        feature["properties"]["fid"] = fid;
        if (i > 0)
            text += ",";
        text += feature.dump();
    }
    text += "]}";
    return text;
}

const std::string& poiDocument() {
    static const std::string text = buildPoiDocument();
    return text;
}

void contentBenchBytes(benchmark::State& state, size_t size) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
    state.counters["MB"] = static_cast<double>(size) / 1e6;
}

// The whole content reading: parse, walk, one record per feature (geometry, location, properties,
// translations), grouped by site.
void BM_PoiDocumentToRecords(benchmark::State& state) {
    __ZLVLogger::setMinimumLevel(__ZLVLogger::kOff);
    const std::string& text = poiDocument();
    size_t records = 0;
    for (auto _ : state) {
        __ZLVJsonToPoiConverter converter;
        if (!converter.convertJson(text, 1))
            state.SkipWithError("reading failed");
        const auto pois = converter.getPois();
        records = pois.empty() ? 0 : pois.begin()->second.size();
        benchmark::DoNotOptimize(records);
    }
    contentBenchBytes(state, text.size());
    state.counters["records"] = static_cast<double>(records);
}

void BM_NlohmannParseOfPoiDocument(benchmark::State& state) {
    const std::string& text = poiDocument();
    for (auto _ : state) {
        nlohmann::json tree = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(tree);
    }
    contentBenchBytes(state, text.size());
}

void BM_SimdjsonDomParseOfPoiDocument(benchmark::State& state) {
    const simdjson::padded_string text(poiDocument());
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(text).get(root) != simdjson::SUCCESS)
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(root);
    }
    contentBenchBytes(state, text.size());
}

// The engine's reader alone, as the content reader runs it: a private copy of the text, the in-place
// parse, the release of the arena.
void BM_ZelvorJsonReaderOfPoiDocument(benchmark::State& state) {
    const std::string& text = poiDocument();
    for (auto _ : state) {
        const JsonDocument document(text);
        if (!document.ok())
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(document.root());
    }
    contentBenchBytes(state, text.size());
}

} // namespace

BENCHMARK(BM_PoiDocumentToRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NlohmannParseOfPoiDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimdjsonDomParseOfPoiDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZelvorJsonReaderOfPoiDocument)->Unit(benchmark::kMillisecond);
