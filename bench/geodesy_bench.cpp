// Geodesic distances and point-in-polygon tests per second.
// - Vincenty's inverse (ours) beside GeographicLib's Geodesic::Inverse, on 1,000 lines of up to 10 km.
// - Point in polygon on rings of 10, 100 and 1,000 vertices (about 100 m across): ours, which projects the
//   ring into the local plane about its first vertex on every call; ours on the ring prepared once (as a
//   geofence's polygon keeps it), which answers alike without projecting the point in most cases; and a
//   plain even-odd test on the raw degrees (the same rule, no projection and no validity checks).
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVGeometricAlgorithms.h"
#include "engine/model/__ZLVPlanarRing.h"

#include <GeographicLib/Geodesic.hpp>
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

struct Line {
    __ZLVGeoPoint from, to;
};

const std::vector<Line>& lines() {
    static const std::vector<Line> data = [] {
        const GeographicLib::Geodesic& geodesic = GeographicLib::Geodesic::WGS84();
        std::mt19937 random(1118);
        std::uniform_real_distribution<double> latitude(-80, 80), longitude(-180, 180), azimuth(-180, 180),
            length(1, 10000);
        std::vector<Line> result;
        for (int i = 0; i < 1000; ++i) {
            const double lat1 = latitude(random), lon1 = longitude(random);
            double lat2, lon2;
            geodesic.Direct(lat1, lon1, azimuth(random), length(random), lat2, lon2);
            result.push_back({{lat1, lon1}, {lat2, lon2}});
        }
        return result;
    }();
    return data;
}

void BM_VincentyInverseZelvor(benchmark::State& state) {
    const std::vector<Line>& data = lines();
    size_t i = 0;
    for (auto _ : state) {
        const Line& line = data[i++ % data.size()];
        benchmark::DoNotOptimize(__ZLVGeometricAlgorithms::vincentyInverse(line.from, line.to));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_GeodesicInverseGeographicLib(benchmark::State& state) {
    const GeographicLib::Geodesic& geodesic = GeographicLib::Geodesic::WGS84();
    const std::vector<Line>& data = lines();
    size_t i = 0;
    for (auto _ : state) {
        const Line& line = data[i++ % data.size()];
        double distance, azimuth1, azimuth2;
        geodesic.Inverse(line.from.getLat(), line.from.getLon(), line.to.getLat(), line.to.getLon(), distance,
                         azimuth1, azimuth2);
        benchmark::DoNotOptimize(distance);
        benchmark::DoNotOptimize(azimuth2);
    }
    state.SetItemsProcessed(state.iterations());
}

// A star-shaped ring of `count` vertices about 50 m around a point in Zurich, and query points spread
// over its box (about half of them inside).
struct Ring {
    std::vector<__ZLVGeoPoint> vertices;
    std::vector<__ZLVGeoPoint> queries;
};

Ring makeRing(int count) {
    constexpr double kLatitude = 47.3769, kLongitude = 8.5417;
    constexpr double kDegreesPerMetre = 1.0 / 111000.0;
    std::mt19937 random(count);
    std::uniform_real_distribution<double> radius(25, 50), offset(-50, 50);
    const double longitudeScale = 1 / std::cos(kLatitude * std::numbers::pi / 180);
    Ring ring;
    for (int i = 0; i < count; ++i) {
        const double angle = 2 * std::numbers::pi * i / count;
        const double r = radius(random);
        ring.vertices.emplace_back(kLatitude + r * std::sin(angle) * kDegreesPerMetre,
                                   kLongitude + r * std::cos(angle) * kDegreesPerMetre * longitudeScale);
    }
    for (int i = 0; i < 256; ++i) {
        ring.queries.emplace_back(kLatitude + offset(random) * kDegreesPerMetre,
                                  kLongitude + offset(random) * kDegreesPerMetre * longitudeScale);
    }
    return ring;
}

// The plain even-odd rule on longitude (x) and latitude (y), with a ray towards increasing latitude.
bool plainPointInRing(const __ZLVGeoPoint& point, const std::vector<__ZLVGeoPoint>& ring) {
    bool inside = false;
    const double px = point.getLon(), py = point.getLat();
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const double xi = ring[i].getLon(), yi = ring[i].getLat(), xj = ring[j].getLon(),
                     yj = ring[j].getLat();
        if ((xi > px) != (xj > px) && py < yi + (px - xi) * (yj - yi) / (xj - xi)) {
            inside = !inside;
        }
    }
    return inside;
}

void BM_PointInPolygonZelvor(benchmark::State& state) {
    const Ring ring = makeRing(static_cast<int>(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(__ZLVGeometricAlgorithms::isPointInPolygon(
            ring.queries[i++ % ring.queries.size()], ring.vertices));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PointInPolygonZelvorPrepared(benchmark::State& state) {
    const Ring ring = makeRing(static_cast<int>(state.range(0)));
    const __ZLVPlanarRing prepared(ring.vertices);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(prepared.contains(ring.queries[i++ % ring.queries.size()]));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PointInPolygonPlainDegrees(benchmark::State& state) {
    const Ring ring = makeRing(static_cast<int>(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(plainPointInRing(ring.queries[i++ % ring.queries.size()], ring.vertices));
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_VincentyInverseZelvor);
BENCHMARK(BM_GeodesicInverseGeographicLib);
BENCHMARK(BM_PointInPolygonZelvor)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_PointInPolygonZelvorPrepared)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_PointInPolygonPlainDegrees)->Arg(10)->Arg(100)->Arg(1000);

} // namespace
