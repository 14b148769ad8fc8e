// The map view's two per-frame and per-change computations, each beside a reference:
// - a level change on the sample mall's style padded to 300 layers (the structural rewrite of every
//   "_zlv" layer's predicate, ZLVMapView::setLevelFilter), beside setting the same new predicates built
//   directly, with no rewrite of what the layers held;
// - the camera's heading along a 50-node route (ZLVMapViewPath::trackingHeading, on the library's
//   Vincenty inverse), beside the same walk on GeographicLib's Geodesic::Inverse over the same legs.
#include "ui/map/ZLVMapView.h"

#include <benchmark/benchmark.h>

#include <GeographicLib/Geodesic.hpp>

#include <cmath>
#include <fstream>
#include <memory>
#include <numbers>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/map/ZLVBaseMapView.h"
#include "platform/map/ZLVMapStyle.h"
#include "platform/map/ZLVMapStyleDocument.h"
#include "ui/map/ZLVMapLevelFilter.h"
#include "ui/map/ZLVMapViewPath.h"

namespace {

constexpr size_t kPaddedLayers = 300;
constexpr int kRouteNodes = 50;

// The sample mall's style with copies of its site layers appended until it holds kPaddedLayers layers.
std::shared_ptr<ZLVMapStyle> paddedMallStyle() {
    std::ifstream in(ZELVOR_SOURCE_DIR "/resources/sample-site/map/style.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    auto style = ZLVMapStyleDocument::read(text.str());
    if (!style) {
        return nullptr;
    }
    const auto model = style->layerWithIdentifier("units_fill_zlv");
    for (size_t i = 0; style->layers().size() < kPaddedLayers; ++i) {
        auto layer = std::make_shared<ZLVMapStyleLayer>("padding_" + std::to_string(i) + "_zlv",
                                                        ZLVMapStyleLayer::Kind::fill, "source_zlv");
        layer->setSourceLayerIdentifier(model->sourceLayerIdentifier());
        // Half of them with a condition of their own besides the level, as custom layers have.
        if (i % 2 == 0) {
            layer->setPredicate(ZLVMapPredicate::andPredicate(
                {ZLVMapPredicate::equalTo("customLayerId", "layer" + std::to_string(i)),
                 *model->predicate()}));
        } else {
            layer->setPredicate(model->predicate());
        }
        style->addLayer(layer);
    }
    return style;
}

std::shared_ptr<ZLVMapView> mallMap() {
    auto map = ZLVMapView::create({0, 0, 390, 844}, nullptr);
    map->mapboxView()->reportStyleLoaded(paddedMallStyle());
    return map;
}

void BM_LevelChangeMapView(benchmark::State& state) {
    const auto map = mallMap();
    if (!map->mapboxView()->style()) {
        state.SkipWithError("the sample mall's style did not load");
        return;
    }
    int32_t level = 1;
    for (auto _ : state) {
        level = level == 1 ? 2 : 1;
        map->setLevelFilter(level, {10});
    }
    state.counters["layers"] = static_cast<double>(map->mapboxView()->style()->layers().size());
}

// The reference: the same final predicates, built from what the program knows each layer needs rather
// than rewritten from what the layer holds.
void BM_LevelChangeDirectPredicates(benchmark::State& state) {
    const auto map = mallMap();
    const auto style = map->mapboxView()->style();
    if (!style) {
        state.SkipWithError("the sample mall's style did not load");
        return;
    }
    std::vector<std::optional<ZLVMapPredicate>> own;
    for (const auto& layer : style->layers()) {
        const auto kept = ZLVMapLevelFilter::subpredicatesWithoutLevelAndBuilding(layer->predicate());
        own.push_back(kept.empty() ? std::nullopt : std::optional<ZLVMapPredicate>(kept.front()));
    }
    int32_t level = 1;
    for (auto _ : state) {
        level = level == 1 ? 2 : 1;
        const ZLVMapPredicate levelAndBuilding = ZLVMapPredicate::andPredicate(
            {ZLVMapPredicate::orPredicate(
                 {ZLVMapPredicate::equalTo("lvl", level), ZLVMapPredicate::equalTo("lvl", "*ALL*")}),
             ZLVMapPredicate::orPredicate(
                 {ZLVMapPredicate::equalTo("bid", 10), ZLVMapPredicate::equalTo("bid", "*ALL*")})});
        for (size_t i = 0; i < style->layers().size(); ++i) {
            const auto& layer = style->layers()[i];
            if (layer->identifier().find("_zlv") == std::string::npos) {
                continue;
            }
            layer->setVisible(true);
            layer->setPredicate(own[i] ? ZLVMapPredicate::andPredicate({*own[i], levelAndBuilding})
                                       : ZLVMapPredicate::andPredicate({levelAndBuilding}));
        }
    }
}

// A walk of kRouteNodes nodes, 0.4 m apart, bending a little at each node.
ZLVMapViewPath route() {
    std::mt19937_64 random(85);
    std::uniform_real_distribution<double> bend(-20, 20);
    std::vector<ZLVLocationCoordinate2D> nodes{{41.3851, 2.1734}};
    double azimuth = 30;
    for (int i = 1; i < kRouteNodes; ++i) {
        ZLVLocationCoordinate2D next;
        GeographicLib::Geodesic::WGS84().Direct(nodes.back().latitude, nodes.back().longitude, azimuth, 0.4,
                                                next.latitude, next.longitude);
        nodes.push_back(next);
        azimuth += bend(random);
    }
    return ZLVMapViewPath(nodes, ZLVMapViewLevel(1, 10, 1));
}

void BM_TrackingHeadingLibrary(benchmark::State& state) {
    const ZLVMapViewPath path = route();
    for (auto _ : state) {
        benchmark::DoNotOptimize(path.trackingHeading());
    }
}

// The same walk (near point at 3 m, far point at 10 m, the turn rule) with GeographicLib's inverse.
double referenceHeading(const std::vector<ZLVLocationCoordinate2D>& c) {
    const GeographicLib::Geodesic& geodesic = GeographicLib::Geodesic::WGS84();
    const auto inverse = [&](const ZLVLocationCoordinate2D& a, const ZLVLocationCoordinate2D& b,
                             double& azimuth) {
        double distance, azimuth2;
        geodesic.Inverse(a.latitude, a.longitude, b.latitude, b.longitude, distance, azimuth, azimuth2);
        return distance;
    };
    const auto at = [](const ZLVLocationCoordinate2D& a, const ZLVLocationCoordinate2D& b, double f) {
        return ZLVLocationCoordinate2D{a.latitude + (b.latitude - a.latitude) * f,
                                       a.longitude + (b.longitude - a.longitude) * f};
    };
    std::optional<ZLVLocationCoordinate2D> nearPoint, farPoint;
    double walked = 0, ignored;
    for (size_t k = 1; k < c.size(); ++k) {
        const double length = inverse(c[k - 1], c[k], ignored);
        if (!nearPoint && walked + length > 3) {
            nearPoint = at(c[k - 1], c[k], (3 - walked) / length);
        }
        if (walked + length > 10) {
            farPoint = at(c[k - 1], c[k], (10 - walked) / length);
            break;
        }
        walked += length;
    }
    double far, near;
    inverse(c[0], farPoint.value_or(c.back()), far);
    if (!nearPoint) {
        return std::fmod(far + 360, 360);
    }
    inverse(c[0], *nearPoint, near);
    double apart = std::fabs(std::fmod(far + 360, 360) - std::fmod(near + 360, 360));
    apart = apart > 180 ? 360 - apart : apart;
    if (apart < 90) {
        return std::fmod(far + 360, 360);
    }
    double turn = std::remainder(far - near, 360);
    return std::fmod((turn >= 0 ? near + 90 : near - 90) + 360, 360);
}

void BM_TrackingHeadingGeographicLib(benchmark::State& state) {
    const ZLVMapViewPath path = route();
    for (auto _ : state) {
        benchmark::DoNotOptimize(referenceHeading(path.coordinates()));
    }
    // Both walks agree to well under a hundredth of a degree.
    const double difference = std::fabs(*path.trackingHeading() - referenceHeading(path.coordinates()));
    state.counters["difference_degrees"] = std::min(difference, 360 - difference);
}

} // namespace

BENCHMARK(BM_LevelChangeMapView);
BENCHMARK(BM_LevelChangeDirectPredicates);
BENCHMARK(BM_TrackingHeadingLibrary);
BENCHMARK(BM_TrackingHeadingGeographicLib);
