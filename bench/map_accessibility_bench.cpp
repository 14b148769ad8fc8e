// The map view's marker accessibility elements, rebuilt after a region change or a rendered frame:
// 500 visible markers refreshed through the map (ZLVMapView::refreshMarkerAccessibilityElements: the
// map's query of its marker layers, the checks of each feature, the identifiers and frames), beside
// building the same 500 elements from a plain list of the markers' values. Both must stay well inside
// the 33 ms of a frame at 30 frames per second (the counter frame_budget_ms).
#include "ui/map/ZLVMapView.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/map/ZLVBaseMapView.h"
#include "platform/map/ZLVMapStyle.h"
#include "platform/map/ZLVMapStyleDocument.h"
#include "platform/ui/views/ZLVAccessibilityElement.h"
#include "tests/support/FixedConfigurationManager.h"

namespace {

constexpr int kMarkers = 500;
constexpr double kFrameBudgetMilliseconds = 33;
const ZLVLocationCoordinate2D kCentre{41.38, 2.17};

// What the plain list holds of each marker.
struct Marker {
    int sid;
    int bid;
    int lvl;
    std::string fid;
    std::string name;
    ZLVLocationCoordinate2D coordinate;
};

// 500 markers on a 25 × 20 grid about the centre, all within a 390 × 844 view at zoom 18.
std::vector<Marker> markers() {
    std::vector<Marker> list;
    for (int i = 0; i < kMarkers; ++i) {
        list.push_back(
            {5,
             10,
             2,
             "fid-" + std::to_string(i),
             "Shop " + std::to_string(i),
             {kCentre.latitude + (i / 25 - 10) * 0.0001, kCentre.longitude + (i % 25 - 12) * 0.00002}});
    }
    return list;
}

std::string styleDocument(const std::vector<Marker>& list) {
    std::string features;
    for (const Marker& marker : list) {
        if (!features.empty()) {
            features += ",";
        }
        features +=
            R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [)" +
            std::to_string(marker.coordinate.longitude) + ", " + std::to_string(marker.coordinate.latitude) +
            R"(]}, "properties": {"typeCode": "custom_feature", "sid": )" + std::to_string(marker.sid) +
            R"(, "bid": )" + std::to_string(marker.bid) + R"(, "lvl": )" + std::to_string(marker.lvl) +
            R"(, "fid": ")" + marker.fid + R"(", "name": ")" + marker.name + R"("}})";
    }
    return R"({"zelvorStyle": 1, "sources": [{"id": "marks", "type": "shape", "data": {"type": "FeatureCollection",
        "features": [)" +
           features + R"(]}}], "layers": [{"id": "marks_zlv", "type": "symbol", "source": "marks"}]})";
}

std::shared_ptr<ZLVMapView> markerMap(const std::vector<Marker>& list) {
    auto configuration = std::make_shared<FixedConfigurationManager>(
        R"({"sdkConfiguration": {"styleJsonUrl": "https://maps.test/style.json",
                                  "mapBaseUrl": "https://maps.test/tiles.json"}})");
    auto map = ZLVMapView::create({0, 0, 390, 844}, configuration);
    map->setMapAccessibilityElementsRefreshRate(ZLVMapViewAccessibilityElementsRefreshRate::onRegionChange);
    map->layoutIfNeeded();
    map->loadStyle();
    map->mapboxView()->reportStyleLoaded(ZLVMapStyleDocument::read(styleDocument(list)));
    map->mapboxView()->setCenterCoordinate(kCentre, 18, 0, false);
    return map;
}

void BM_RefreshMarkerElementsMapView(benchmark::State& state) {
    const auto list = markers();
    const auto map = markerMap(list);
    map->refreshMarkerAccessibilityElements();
    if (map->poiMarkerAccessoryElements().size() != list.size()) {
        state.SkipWithError("not every marker is visible");
        return;
    }
    for (auto _ : state) {
        map->refreshMarkerAccessibilityElements();
        benchmark::DoNotOptimize(map->poiMarkerAccessoryElements().data());
    }
    state.counters["elements"] = static_cast<double>(map->poiMarkerAccessoryElements().size());
    state.counters["frame_budget_ms"] = kFrameBudgetMilliseconds;
}
BENCHMARK(BM_RefreshMarkerElementsMapView)->Unit(benchmark::kMillisecond);

// The reference: the same elements from the list, with no query and no attribute checks.
void BM_RefreshMarkerElementsPlainList(benchmark::State& state) {
    const auto list = markers();
    const auto map = markerMap(list);
    ZLVMapView::AccessibilityElements elements;
    for (auto _ : state) {
        elements.clear();
        for (const Marker& marker : list) {
            auto element = std::make_shared<ZLVAccessibilityElement>(*map);
            element->setAccessibilityIdentifier("poiMarker-" + std::to_string(marker.sid) + "." +
                                                std::to_string(marker.bid) + "." +
                                                std::to_string(marker.lvl) + "-[" + marker.fid + "]");
            element->setAccessibilityLabel(marker.name);
            const ZLVPoint point = map->mapboxView()->convertCoordinateToPoint(marker.coordinate);
            element->setAccessibilityFrame({point.x - 10, point.y - 10, 20, 20});
            elements.push_back(std::move(element));
        }
        benchmark::DoNotOptimize(elements.data());
    }
    state.counters["elements"] = static_cast<double>(elements.size());
    state.counters["frame_budget_ms"] = kFrameBudgetMilliseconds;
}
BENCHMARK(BM_RefreshMarkerElementsPlainList)->Unit(benchmark::kMillisecond);

} // namespace
