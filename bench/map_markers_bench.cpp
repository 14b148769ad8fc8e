// The markers' visibility handler: 10,000 markers on a 100 x 100 grid re-evaluated for a region change
// (the visible region moves back and forth between two places, so every change flips the markers at
// the edges), beside a Boost.Geometry R-tree, built once, queried for the same tested box: the least an
// index can cost to find the markers in view. The handler's map view is gone, so what is measured is
// the handler's own work, not the stand-in map's annotation views.
#include "ui/map/ZLVMapMarkerViewsVisibilityHandler.h"

#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <iterator>
#include <memory>
#include <vector>

#include "ui/map/ZLVMapAnnotation.h"
#include "ui/map/ZLVMapMarker.h"
#include "ui/map/ZLVMapView.h"
#include "ui/map/ZLVMapViewBounds.h"

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using Point = bg::model::point<double, 2, bg::cs::cartesian>; // longitude, latitude
using Box = bg::model::box<Point>;

constexpr int kSide = 100;        // 10,000 markers
constexpr double kSpacing = 1e-5; // degrees between neighbours, about a metre

ZLVLocationCoordinate2D gridPoint(int i) {
    return {41.38 + (i / kSide) * kSpacing, 2.17 + (i % kSide) * kSpacing};
}

std::vector<std::shared_ptr<ZLVMapMarker>> gridMarkers() {
    std::vector<std::shared_ptr<ZLVMapMarker>> markers;
    markers.reserve(kSide * kSide);
    for (int i = 0; i < kSide * kSide; ++i) {
        markers.push_back(
            ZLVMapMarker::create(nullptr, gridPoint(i), nullptr, "pin", std::nullopt, std::nullopt));
    }
    return markers;
}

// Two visible regions a quarter of the grid wide, one beside the other.
std::shared_ptr<ZLVMapViewBounds> region(bool second) {
    const double south = 41.38 + 30 * kSpacing;
    const double west = 2.17 + (second ? 40 : 30) * kSpacing;
    return ZLVMapViewBounds::fromCoordinateBounds(
        {{south, west}, {south + 25 * kSpacing, west + 25 * kSpacing}});
}

size_t visibleCount(const std::vector<std::shared_ptr<ZLVMapMarker>>& markers);

void BM_HandlerRegionChange(benchmark::State& state) {
    const auto markers = gridMarkers();
    auto map = ZLVMapView::create({0, 0, 390, 844}, nullptr);
    ZLVMapMarkerViewsVisibilityHandler handler(map);
    map.reset();
    handler.addMarkers(markers);
    bool second = false;
    for (auto _ : state) {
        second = !second;
        handler.setBounds(region(second));
    }
    state.counters["shown"] = static_cast<double>(visibleCount(markers));
}

// Reference: the R-tree's query of the box the handler tests (the region enlarged to twice its size).
void BM_ReferenceRTreeQuery(benchmark::State& state) {
    std::vector<std::pair<Point, int>> points;
    for (int i = 0; i < kSide * kSide; ++i) {
        const auto at = gridPoint(i);
        points.emplace_back(Point(at.longitude, at.latitude), i);
    }
    const bgi::rtree<std::pair<Point, int>, bgi::rstar<16>> tree(points.begin(), points.end());
    std::vector<Box> boxes;
    for (const bool second : {false, true}) {
        const auto tested = ZLVMapMarkerViewsVisibilityHandler::enlargedBounds(*region(second));
        boxes.emplace_back(
            Point(tested->southWestCoordinate().longitude, tested->southWestCoordinate().latitude),
            Point(tested->northEastCoordinate().longitude, tested->northEastCoordinate().latitude));
    }
    std::vector<std::pair<Point, int>> found;
    bool second = false;
    for (auto _ : state) {
        second = !second;
        found.clear();
        tree.query(bgi::within(boxes[second ? 1 : 0]), std::back_inserter(found));
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["shown"] = static_cast<double>(found.size());
}

size_t visibleCount(const std::vector<std::shared_ptr<ZLVMapMarker>>& markers) {
    size_t shown = 0;
    for (const auto& marker : markers) {
        shown += marker->mapAnnotation()->isVisible() ? 1 : 0;
    }
    return shown;
}

} // namespace

BENCHMARK(BM_HandlerRegionChange);
BENCHMARK(BM_ReferenceRTreeQuery);
