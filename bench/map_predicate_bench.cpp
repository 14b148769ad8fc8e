// A map's marker filter: an or-compound of 5,000 `fid == <identifier>` conditions evaluated on the
// attributes of 20,000 features (every fourth is a marker), beside std::unordered_set membership of the
// same identifiers. Also: building the predicate, and evaluating it one condition after the other, as
// a predicate without the hashed shortcut would.
#include "platform/map/ZLVMapPredicate.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// Runs three ways of filtering over one fixed data set, each of which has to keep the same number
// of features, and times the building of the predicate separately. The data is made once, on the
// first call to mapBenchData, and shared by reference. Each filter sets itself up before its timed
// loop and counts its matches from zero in each pass, so the count of the last pass is what
// mapBenchCheck compares after the loop.
constexpr int kMapBenchFeatures = 20000;
// Has to stay a quarter of kMapBenchFeatures, because mapBenchData takes the indices divisible by
// 4: 20,000 / 4 = 5,000.
constexpr int kMapBenchMarkers = 5000;

struct MapBenchData {
    std::vector<ZLVMapAttributes> features;
    std::vector<std::string> markers;
};

const MapBenchData& mapBenchData() {
    static const MapBenchData data = [] {
        MapBenchData made;
        std::mt19937_64 random(82);
        for (int i = 0; i < kMapBenchFeatures; ++i) {
            // Identifiers in the shape of the site's (UUID texts).
            char fid[40];
            // The text is 8+4+4+4+12 digits and 4 hyphens, 36 characters, so it fits in fid with
            // its terminator. The second group is the index, which stays below 65,536, so no two
            // identifiers are equal whatever the random parts are.
            std::snprintf(fid, sizeof fid, "%08llx-%04x-4%03x-8%03x-%012llx",
                          static_cast<unsigned long long>(random() & 0xffffffffULL), i & 0xffff,
                          static_cast<unsigned>(random() & 0xfff), static_cast<unsigned>(random() & 0xfff),
                          static_cast<unsigned long long>(random() & 0xffffffffffffULL));
            made.features.push_back(
                {{"fid", std::string(fid)}, {"lvl", i % 5}, {"bid", 10}, {"typeCode", "shop"}});
            if (i % 4 == 0) {
                made.markers.emplace_back(fid);
            }
        }
        return made;
    }();
    return data;
}

ZLVMapPredicate mapBenchPredicate() {
    std::vector<ZLVMapPredicate> equalities;
    for (const auto& marker : mapBenchData().markers) {
        equalities.push_back(ZLVMapPredicate::equalTo("fid", marker));
    }
    return ZLVMapPredicate::orPredicate(std::move(equalities));
}

void mapBenchCheck(benchmark::State& state, int matched) {
    if (matched != kMapBenchMarkers) {
        state.SkipWithError("the filter did not keep exactly the markers");
    }
    // An item is one feature tested, not one condition, so the rates of the three filters compare
    // directly.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kMapBenchFeatures);
}

void BM_MapPredicateOrCompound(benchmark::State& state) {
    const auto& data = mapBenchData();
    const ZLVMapPredicate predicate = mapBenchPredicate();
    int matched = 0;
    for (auto _ : state) {
        matched = 0;
        for (const auto& attributes : data.features) {
            matched += predicate.evaluate(attributes) ? 1 : 0;
        }
        benchmark::DoNotOptimize(matched);
    }
    mapBenchCheck(state, matched);
}
BENCHMARK(BM_MapPredicateOrCompound)->Unit(benchmark::kMillisecond);

void BM_UnorderedSetMembership(benchmark::State& state) {
    const auto& data = mapBenchData();
    const std::unordered_set<std::string> markers(data.markers.begin(), data.markers.end());
    int matched = 0;
    for (auto _ : state) {
        matched = 0;
        for (const auto& attributes : data.features) {
            // The tests run in this order so that a missing attribute or one that is not text
            // counts as no match before its text is read.
            const auto fid = attributes.find("fid");
            matched +=
                fid != attributes.end() && fid->second.isText() && markers.contains(fid->second.textValue());
        }
        benchmark::DoNotOptimize(matched);
    }
    mapBenchCheck(state, matched);
}
BENCHMARK(BM_UnorderedSetMembership)->Unit(benchmark::kMillisecond);

void BM_MapPredicateOneConditionAfterAnother(benchmark::State& state) {
    const auto& data = mapBenchData();
    const ZLVMapPredicate predicate = mapBenchPredicate();
    int matched = 0;
    for (auto _ : state) {
        matched = 0;
        for (const auto& attributes : data.features) {
            // A feature that is no marker has to fail each condition: 15,000 such features against
            // 5,000 conditions make 75 million evaluations in one pass, hence the single iteration
            // below.
            for (const auto& condition : predicate.subpredicates()) {
                if (condition.evaluate(attributes)) {
                    ++matched;
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(matched);
    }
    mapBenchCheck(state, matched);
}
BENCHMARK(BM_MapPredicateOneConditionAfterAnother)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MapPredicateBuild(benchmark::State& state) {
    // Makes the shared data before timing starts; otherwise the first iteration would include it.
    mapBenchData();
    for (auto _ : state) {
        benchmark::DoNotOptimize(mapBenchPredicate());
    }
}
BENCHMARK(BM_MapPredicateBuild)->Unit(benchmark::kMillisecond);

} // namespace
