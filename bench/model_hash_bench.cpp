// Hash and equality of the public models that compare by their GeoJSON text, and the cost of that text.
// - A polygon model of 200 vertices (about 100 m across): its hash, its equality with a model over a
//   separate copy of the record, and beside them nlohmann-json's dump of the same polygon, the
//   reference for what building the text the hash relies on costs.
// - Inserting 10,000 feature models (point geometries, distinct identifiers) into an unordered_set.
#include "api/model/ZLVFeature.h"
#include "api/model/ZLVGeoPolygon.h"
#include "api/model/ZLVLocation.h"
#include "engine/model/__ZLVFeature.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVGeoPolygon.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <unordered_set>
#include <vector>

namespace {

constexpr int kBenchPolygonVertices = 200;
constexpr int kBenchFeatureCount = 10000;

// A star-shaped ring of 200 vertices around (41.4, 2.1), radii between 40 and 60 m.
std::vector<__ZLVGeoPoint> benchRing() {
    std::vector<__ZLVGeoPoint> ring;
    for (int i = 0; i < kBenchPolygonVertices; ++i) {
        const double angle = 2 * std::numbers::pi * i / kBenchPolygonVertices;
        const double metres = (i % 2 == 0) ? 60.0 : 40.0;
        ring.emplace_back(41.4 + metres * std::sin(angle) / 111320.0,
                          2.1 + metres * std::cos(angle) /
                                    (111320.0 * std::cos(41.4 * std::numbers::pi / 180)));
    }
    return ring;
}

std::shared_ptr<ZLVGeoPolygon> benchPolygon() {
    return ZLVGeoPolygon::initWithGeoPolygon(std::make_shared<__ZLVGeoPolygon>(benchRing()));
}

void BM_PolygonModelHash(benchmark::State& state) {
    const auto polygon = benchPolygon();
    for (auto _ : state) {
        benchmark::DoNotOptimize(polygon->hash());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PolygonModelHash);

void BM_PolygonModelEquality(benchmark::State& state) {
    const auto polygon = benchPolygon();
    const auto copy = benchPolygon();
    for (auto _ : state) {
        benchmark::DoNotOptimize(polygon->isEqual(*copy));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PolygonModelEquality);

// Reference: nlohmann-json's own dump of the same polygon, as a GeoJSON object built from the ring.
void BM_PolygonJsonDumpReference(benchmark::State& state) {
    const auto ring = std::make_shared<__ZLVGeoPolygon>(benchRing())->getOuter();
    nlohmann::json coordinates = nlohmann::json::array();
    for (const auto& point : ring) {
        coordinates.push_back({point.getLon(), point.getLat()});
    }
    const nlohmann::json geometry = {{"type", "Polygon"}, {"coordinates", {coordinates}}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(geometry.dump());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PolygonJsonDumpReference);

std::vector<std::shared_ptr<ZLVFeature>> benchFeatures() {
    std::vector<std::shared_ptr<ZLVFeature>> features;
    for (int i = 0; i < kBenchFeatureCount; ++i) {
        char fid[40];
        std::snprintf(fid, sizeof fid, "00000000-0000-4000-8000-%012d", i);
        const __ZLVGeoPoint point(41.4 + i * 1e-6, 2.1);
        features.push_back(ZLVFeature::initWithFeature(std::make_shared<__ZLVFeature>(
            __ZLVUuid::fromString(fid), "poi", std::make_shared<__ZLVGeoPoint>(point),
            __ZLVLocation(point, 1, 3, 12), "", __ZLVFeature::PropertyMap())));
    }
    return features;
}

void BM_InsertFeatureModelsIntoUnorderedSet(benchmark::State& state) {
    const auto features = benchFeatures();
    for (auto _ : state) {
        std::unordered_set<ZLVFeature> set;
        for (const auto& feature : features) {
            set.insert(*feature);
        }
        benchmark::DoNotOptimize(set.size());
    }
    state.SetItemsProcessed(state.iterations() * kBenchFeatureCount);
}
BENCHMARK(BM_InsertFeatureModelsIntoUnorderedSet)->Unit(benchmark::kMillisecond);

} // namespace
