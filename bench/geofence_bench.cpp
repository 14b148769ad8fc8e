// Microseconds per position check of the geofence checker with 10, 100 and 1,000 level geofences of 10 to
// 200 vertices spread over a site of about 1 km, beside Clipper's PointInPolygon run on the same rings (in
// degrees scaled to integers) for the same points: the containment work alone, without decisions, states
// or the hop onto the checker's queue.
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/JsonReader.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/model/__ZLVPlanarRing.h"
#include "engine/model/__ZLVSiteBuildingManager.h"
#include "engine/services/__ZLVGeofence.h"
#include "engine/services/__ZLVGeofenceChecker.h"

#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <numbers>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The site's centre in degrees. `makeSite` places rings and query points around it by offsets in
// metres.
constexpr double kBenchLatitude = 30.2930, kBenchLongitude = 120.0755;
// Holds for latitude. A metre east spans more degrees away from the equator, so `makeSite` also
// divides by the cosine of the latitude, a factor of about 1.16 here.
constexpr double kBenchDegreesPerMetre = 1.0 / 111000.0;
// Clipper works on integers: degrees times 10⁷ (about a centimetre).
constexpr double kBenchClipperScale = 1e7;

// `rings`, `paths` and `geofences` run in parallel: index g is the same ring in degrees, in
// Clipper's integers and as a parsed geofence. `queries` is independent of them.
struct Site {
    std::vector<std::vector<__ZLVGeoPoint>> rings;
    std::vector<ClipperLib::Path> paths;
    std::vector<__ZLVGeoPoint> queries;
    std::vector<std::shared_ptr<__ZLVGeofence>> geofences;
};

Site makeSite(int count) {
    // Seeding with `count` gives the three benchmarks the same site for the same argument, so
    // their times compare like with like.
    std::mt19937 random(count);
    // A vertex lies at radius times wobble from its ring's centre, so between 3 m (5 x 0.6) and 30
    // m.
    std::uniform_real_distribution<double> position(-500, 500), radius(5, 30), wobble(0.6, 1.0);
    std::uniform_int_distribution<int> vertices(10, 200);
    const double longitudeScale = 1 / std::cos(kBenchLatitude * std::numbers::pi / 180);
    const auto at = [&](double north, double east) {
        return __ZLVGeoPoint(kBenchLatitude + north * kBenchDegreesPerMetre,
                             kBenchLongitude + east * kBenchDegreesPerMetre * longitudeScale);
    };
    Site site;
    for (int g = 0; g < count; ++g) {
        const double north = position(random), east = position(random), r = radius(random);
        const int n = vertices(random);
        std::vector<__ZLVGeoPoint> ring;
        ClipperLib::Path path;
        std::string coordinates;
        // Runs to n inclusive because a GeoJSON ring repeats its first position at the end: n = 10
        // gives 11 points. The closing point copies `ring.front()`, so it is exactly equal, and it
        // draws no random number.
        for (int i = 0; i <= n; ++i) {
            const double angle = 2 * std::numbers::pi * (i % n) / n;
            const double w = i < n ? wobble(random) : 1.0;
            const __ZLVGeoPoint p =
                i < n ? at(north + r * w * std::sin(angle), east + r * w * std::cos(angle)) : ring.front();
            ring.push_back(p);
            // Longitude is X and latitude Y. `BM_PointInPolygonClipper` must convert its query
            // points with the same order and scale.
            path.emplace_back(std::llround(p.getLon() * kBenchClipperScale),
                              std::llround(p.getLat() * kBenchClipperScale));
            char pair[64];
            // GeoJSON puts longitude first. Nine decimals keep the text within about 0.1 mm of the
            // ring in `rings`, and a pair with its separator takes some 31 characters, well inside
            // the buffer.
            std::snprintf(pair, sizeof pair, "%s[%.9f, %.9f]", i ? ", " : "", p.getLon(), p.getLat());
            coordinates += pair;
        }
        char uuid[40];
        // The prefix has 24 characters and the padded index 12, so 36 plus the terminator fit.
        // Each geofence gets its own identifier: g = 7 ends in 000000000007.
        std::snprintf(uuid, sizeof uuid, "00000000-0000-4000-8000-%012d", g);
        const std::string text = R"({"type": "Feature", "geometry": {"type": "Polygon", "coordinates": [[)" +
                                 coordinates + R"(]]}, "properties": {"fid": ")" + uuid +
                                 R"(", "typeCode": "geofence", "sid": 1, "bid": 1, "lvl": 0}})";
        const JsonDocument document(text);
        site.geofences.push_back(std::make_shared<__ZLVGeofence>(document.root()));
        site.rings.push_back(std::move(ring));
        site.paths.push_back(std::move(path));
    }
    // The points cover the same 1 km square as the ring centres. A ring covers roughly 700 m², so
    // with 10 geofences nearly all points fall outside, while with 1,000 many fall inside one or
    // more.
    for (int i = 0; i < 256; ++i) {
        site.queries.push_back(at(position(random), position(random)));
    }
    return site;
}

std::string benchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zelvor-geofence-bench-XXXXXX").string();
    // `mkdtemp` overwrites the X characters in place, so `pattern` then holds the path of the new
    // folder, a different one on each call.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    return pattern;
}

void BM_CheckLocationZelvor(benchmark::State& state) {
    __ZLVLogger::setMinimumLevel(__ZLVLogger::kError);
    const Site site = makeSite(static_cast<int>(state.range(0)));
    const std::string folder = benchFolder();
    auto storage = std::make_shared<__ZLVDataStorage>();
    // The explicit length must not exceed the literal's, or the constructor would read past its
    // end.
    storage->init(folder + "/zelvor-data-storage.sqlite3",
                  std::string("geofence-bench-key-32-bytes-long", 32));
    storage->setGeofences(1, site.geofences);
    auto configurationManager = std::make_shared<__ZLVConfigurationManager>(
        storage, std::make_shared<__ZLVSiteBuildingManager>(storage, std::weak_ptr<__ZLVDataManager>()), "");
    auto checker = std::make_shared<__ZLVGeofenceChecker>(storage, configurationManager,
                                                          std::weak_ptr<__ZLVDataManager>());
    checker->loadGeofences(1, 0);
    size_t i = 0;
    double seconds = 1'000'000;
    for (auto _ : state) {
        __ZLVCalculatedLocation location(
            __ZLVLocation(site.queries[i++ % site.queries.size()], 0, 1, 1),
            __ZLVCalculatedLocationType::Indoor, __ZLVCalculatedLocationState::Active,
            __ZLVCalculatedLocation::Accuracy(3), __ZLVCalculatedLocation::Heading(0),
            __ZLVCalculatedLocation::HeadingAccuracy(0.1), __ZLVHeadingAccuracyClass::High);
        // Each check is stamped one second after the previous one, the first at 1,000,001, so time
        // never stands still or runs back when the query points repeat after 256 checks.
        location.setTimestamp(__ZLVTime::toTimePoint(seconds += 1));
        checker->checkLocation(location);
    }
    // Teardown comes after the timed loop and is not measured. The checker stops first, and the
    // folder holding the database goes last.
    checker->stop();
    storage.reset();
    std::filesystem::remove_all(folder);
    // An item is one position checked against the whole site, not one ring tested.
    state.SetItemsProcessed(state.iterations());
}

void BM_PointInPolygonClipper(benchmark::State& state) {
    const Site site = makeSite(static_cast<int>(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        const __ZLVGeoPoint& q = site.queries[i++ % site.queries.size()];
        const ClipperLib::IntPoint point(std::llround(q.getLon() * kBenchClipperScale),
                                         std::llround(q.getLat() * kBenchClipperScale));
        int inside = 0;
        for (const ClipperLib::Path& path : site.paths) {
            // `PointInPolygon` returns 1 inside, 0 outside and -1 on the boundary. Comparing with
            // 0 counts the boundary as inside and keeps -1 from lowering the sum.
            inside += ClipperLib::PointInPolygon(point, path) != 0;
        }
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(state.iterations());
}

// The geographic test alone on the same rings, prepared once as the geofences' polygons prepare them.
void BM_PointInPolygonZelvorPrepared(benchmark::State& state) {
    const Site site = makeSite(static_cast<int>(state.range(0)));
    // Builds one prepared ring from each vertex list before timing starts, so the loop measures
    // `contains` alone.
    std::vector<__ZLVPlanarRing> prepared(site.rings.begin(), site.rings.end());
    size_t i = 0;
    for (auto _ : state) {
        const __ZLVGeoPoint& q = site.queries[i++ % site.queries.size()];
        int inside = 0;
        for (const __ZLVPlanarRing& ring : prepared) {
            inside += ring.contains(q);
        }
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(state.iterations());
}

// Wall time: the work runs on the checker's queue while the calling thread waits.
BENCHMARK(BM_CheckLocationZelvor)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PointInPolygonClipper)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PointInPolygonZelvorPrepared)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
