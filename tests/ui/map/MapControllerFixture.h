#pragma once

// The map view controller embedded in a window of the toolkit, over the map stand-in and a small site
// made by hand: site 12 with building 10 (levels 0, 1 and 2) and building 11 beside it (level 1), and
// site 13 further east. The
// style and the tile set come from memory through the map's loader, which follows the loading as a
// real map would when the test pumps the main loop. The feature types are the sample site's own
// ("shop" is of the point-of-interest class), and a listener records every event as text.
//
// What the tile set holds on level 1 of building 10: an L-shaped shop unit ("room-L", the north-east
// quarter of its square cut away), the shop "Cafe Uno" (a point of interest the POI facade knows), a
// shop the facade does not know ("shop-gone") and a bench (not of the point-of-interest class).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "api/managers/ZLVFeatureTypeCoordinator.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVPoi.h"
#include "api/model/ZLVSite.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/content/__ZLVDataManager.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/JsonReader.h"
#include "engine/model/__ZLVFeatureType.h"
#include "engine/model/__ZLVFeatureTypeCoordinator.h"
#include "engine/poi/__ZLVPoi.h"
#include "platform/map/MapTestFixtures.h"
#include "platform/map/ZLVBaseMapView.h"
#include "platform/map/ZLVMapStyle.h"
#include "platform/ui/input/ZLVTapGestureRecognizer.h"
#include "support/FixedConfigurationManager.h"
#include "support/HandMadeSites.h"
#include "support/ListedMapFacades.h"
#include "support/PoiFixtures.h"
#include "support/TempFolder.h"
#include "support/UIToolkitFixture.h"
#include "tools/walk-simulator/SampleMall.h"
#include "ui/map/ZLVMapEventsListener.h"
#include "ui/map/ZLVMapView.h"
#include "ui/map/ZLVMapViewAnnotation.h"
#include "ui/map/ZLVMapViewBounds.h"
#include "ui/map/ZLVMapViewController.h"
#include "ui/map/ZLVMapViewMarker.h"

namespace map_controller_fixture {

constexpr const char* kStyleAddress = "https://maps.test/style.json";
constexpr const char* kTilesAddress = "https://maps.test/tiles.json";
constexpr int32_t kSite = 12;
constexpr int32_t kBuilding = 10;
constexpr int32_t kNextBuilding = 11;

// The rooms and points, in degrees.
constexpr ZLVLocationCoordinate2D kCafe{41.3808, 2.1702};
constexpr ZLVLocationCoordinate2D kGoneShop{41.3808, 2.1708};
constexpr ZLVLocationCoordinate2D kBench{41.3801, 2.1712};
constexpr ZLVLocationCoordinate2D kInsideL{41.3803, 2.1703};
constexpr ZLVLocationCoordinate2D kNotchOfL{41.3805, 2.1705};
constexpr ZLVLocationCoordinate2D kNothing{41.3809, 2.1714};

inline std::string styleText() {
    return R"({"zelvorStyle": 1, "name": "Hand-made site", "layers": [
        {"id": "units_fill_zlv", "type": "fill", "source": "source_zlv", "sourceLayer": "units",
         "properties": {"fillColor": "#E0E0E0"}},
        {"id": "units_outline_zlv", "type": "line", "source": "source_zlv", "sourceLayer": "units",
         "properties": {"lineColor": "#808080", "lineWidth": 1}},
        {"id": "path_default_zlv", "type": "line", "source": "source_path_zlv", "visible": false},
        {"id": "poi_symbols_zlv", "type": "symbol", "source": "source_zlv", "sourceLayer": "pois",
         "minZoom": 15, "properties": {"text": {"key": "name"}}},
        {"id": "selected_marker_zlv", "type": "symbol", "source": "source_selected_zlv"},
        {"id": "symbol_annotations_zlv", "type": "symbol", "source": "source_annotations_zlv"}]})";
}

inline std::string point(const std::string& fid, const std::string& typeCode, ZLVLocationCoordinate2D at,
                         int32_t level = 1, int32_t building = kBuilding) {
    return R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [)" +
           std::to_string(at.longitude) + ", " + std::to_string(at.latitude) +
           R"(]}, "properties": {"fid": ")" + fid + R"(", "typeCode": ")" + typeCode + R"(", "name": ")" +
           fid + R"(", "lvl": )" + std::to_string(level) + R"(, "bid": )" + std::to_string(building) +
           R"(, "sid": 12}})";
}

// The tile set, with the cafe's identifier as the POI facade knows it.
inline std::string tilesText(const std::string& cafeIdentifier) {
    return R"({"zelvorTileSet": 1, "layers": [
        {"id": "units", "features": {"type": "FeatureCollection", "features": [
            {"type": "Feature", "geometry": {"type": "Polygon", "coordinates": [[[2.1702, 41.3802],
              [2.1706, 41.3802], [2.1706, 41.3804], [2.1704, 41.3804], [2.1704, 41.3806], [2.1702, 41.3806],
              [2.1702, 41.3802]]]},
             "properties": {"fid": "room-L", "typeCode": "shop", "lvl": 1, "bid": 10, "sid": 12}}]}},
        {"id": "pois", "features": {"type": "FeatureCollection", "features": [)" +
           point(cafeIdentifier, "shop", kCafe) + ", " + point("shop-gone", "shop", kGoneShop) + ", " +
           point("bench-1", "bench", kBench) + "]}}]}";
}

// The sample site's feature types, as the content delivers them.
inline std::vector<std::shared_ptr<__ZLVFeatureType>> sampleFeatureTypes() {
    JsonDocument document(sample_mall::readText("featureTypes.json"));
    std::vector<std::shared_ptr<__ZLVFeatureType>> types;
    for (const JsonEntry* entry = document.root().toNode(); entry != nullptr; entry = entry->next) {
        types.push_back(std::make_shared<__ZLVFeatureType>(entry->value));
    }
    return types;
}

// Every event as text, in order; a marker tap names the marker's identifier.
struct RecordingListener : ZLVMapEventsListener {
    std::vector<std::string> events;
    std::vector<std::shared_ptr<ZLVMapViewMarker>> markers;
    std::vector<std::shared_ptr<ZLVLevel>> levels;
    std::vector<std::string> siteLists;

    // The loading events go to a list of their own: the map reports the end of loading after every
    // complete drawing.
    std::vector<std::string> loading;
    void mapDidStartLoading(ZLVMapViewController&) override { loading.push_back("mapDidStartLoading"); }
    void mapWillStartLoadingBaseLayers(ZLVMapViewController&) override {
        loading.push_back("mapWillStartLoadingBaseLayers");
    }
    void mapDidEndLoading(ZLVMapViewController&) override { loading.push_back("mapDidEndLoading"); }
    void mapDidFailToLoadWith(ZLVMapViewController&, ZLVMapLoadingFailure error) override {
        loading.push_back("mapDidFailToLoad " + std::to_string(ZLVMapLoadingFailureCode(error)));
    }
    void mapDidChangeMapTrackingMode(ZLVMapViewController&, ZLVMapTrackingMode from,
                                     ZLVMapTrackingMode to) override {
        events.push_back("mapDidChangeMapTrackingMode " + std::to_string(static_cast<int>(from)) + " " +
                         std::to_string(static_cast<int>(to)));
    }
    void mapDidChangeLevel(ZLVMapViewController&, const std::shared_ptr<ZLVLevel>& level) override {
        events.push_back("mapDidChangeLevel " + std::to_string(level->index()));
        levels.push_back(level);
    }
    void mapDidChangeRegion(ZLVMapViewController&, bool) override { events.push_back("mapDidChangeRegion"); }
    void mapDidDetectSites(ZLVMapViewController&, const std::vector<std::shared_ptr<ZLVSite>>& sites,
                           const std::vector<std::shared_ptr<ZLVBuilding>>& buildings) override {
        events.push_back("mapDidDetectSites");
        siteLists.push_back(describe(sites, buildings));
    }
    void mapDidDetectSitesOnFocus(ZLVMapViewController&, const std::vector<std::shared_ptr<ZLVSite>>& sites,
                                  const std::vector<std::shared_ptr<ZLVBuilding>>& buildings) override {
        events.push_back("mapDidDetectSitesOnFocus");
        siteLists.push_back(describe(sites, buildings));
    }
    void mapDidReceiveTapOnMarker(ZLVMapViewController&,
                                  const std::shared_ptr<ZLVMapViewMarker>& marker) override {
        events.push_back("mapDidReceiveTapOnMarker " + marker->identifier());
        markers.push_back(marker);
    }
    void mapDidReceiveTap(ZLVMapViewController&) override { events.push_back("mapDidReceiveTap"); }
    void mapDidReceivePan(ZLVMapViewController&) override { events.push_back("mapDidReceivePan"); }
    void mapDidReceiveSignificantPanGesture(ZLVMapViewController&) override {
        events.push_back("mapDidReceiveSignificantPanGesture");
    }
    void mapDidZoom(ZLVMapViewController&, double) override { events.push_back("mapDidZoom"); }
    void mapDidScrollTo(ZLVMapViewController&, const std::shared_ptr<ZLVMapViewBounds>&) override {
        events.push_back("mapDidScrollTo");
    }
    void mapDidRotate(ZLVMapViewController&, double) override { events.push_back("mapDidRotate"); }

    // "sites 12; buildings 10 11".
    static std::string describe(const std::vector<std::shared_ptr<ZLVSite>>& sites,
                                const std::vector<std::shared_ptr<ZLVBuilding>>& buildings) {
        std::string text = "sites";
        for (const auto& site : sites) {
            text += " " + std::to_string(site->internalIdentifier());
        }
        text += "; buildings";
        for (const auto& building : buildings) {
            text += " " + std::to_string(building->internalIdentifier());
        }
        return text;
    }
    std::vector<std::string> take() { return std::exchange(events, {}); }
};

class MapControllerFixture : public UIToolkitFixture {
protected:
    void SetUp() override {
        UIToolkitFixture::SetUp();
        records = std::make_shared<sample_mall::Buildings>(siteRecord);
        cafe = poiOnLevel("Cafe Uno", kCafe, 1);
        pois->add(kSite, cafe);
        loader->serve(kStyleAddress, styleText());
        loader->serve(kTilesAddress, tilesText(cafe->identifier()));
        storage->init(folder.file("feature-types.sqlite3"),
                      std::string("map-controller-fixture-key-32b!!", 32));
        ASSERT_TRUE(storage->setFeatureTypes(sampleFeatureTypes()));

        controller = ZLVMapViewController::create(configuration, sites, pois, loader);
        map = controller->mapView();
        map->setFeatureTypeCoordinator(ZLVFeatureTypeCoordinator::initWithFeatureTypeCoordinator(
            std::make_shared<__ZLVFeatureTypeCoordinator>(
                std::make_shared<__ZLVDataManager>(nullptr, storage,
                                                   std::weak_ptr<__ZLVConfigurationManager>(), "", ""),
                storage)));
        map->mapboxView()->setFollowsLoading(true);
        controller->addListener(listener);
    }
    void TearDown() override {
        controller.reset();
        map.reset();
        UIToolkitFixture::TearDown();
    }

    // Embeds the controller in the window, shows it and lets the map load.
    void embedAndLoad() {
        window->setRootViewController(controller);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        settle();
    }
    // Shows the hand-made building's middle at `zoomLevel`.
    void showBuilding(double zoomLevel = 18) {
        map->mapboxView()->setCenterCoordinate({41.3805, 2.1708}, zoomLevel, 0, false);
        settle();
    }
    // A tap where `at` is drawn.
    void tapAt(const ZLVLocationCoordinate2D& at) {
        const ZLVPoint point = map->mapboxView()->convertCoordinateToPoint(at);
        ASSERT_TRUE(map->tapGestureRecognizer()->simulateTapAtLocation(point));
        settle();
    }

    // Whether the controller shows that level.
    bool shows(int32_t building, int32_t index) const {
        const auto level = controller->level();
        const auto wanted = levelOf(building, index);
        return level && wanted && level->isEqual(*wanted);
    }
    std::shared_ptr<ZLVLevel> levelOf(int32_t building, int32_t index) const {
        for (const auto& candidate : site->buildings()) {
            if (candidate->internalIdentifier() != building) {
                continue;
            }
            for (const auto& level : candidate->levels()) {
                if (level->index() == index) {
                    return level;
                }
            }
        }
        return nullptr;
    }
    // A point of interest of site 12 on that level of building 10, with its level, building and site.
    std::shared_ptr<ZLVPoi> poiOnLevel(const std::string& title, ZLVLocationCoordinate2D at, int32_t level,
                                       int32_t building = kBuilding) const {
        auto record = PoiFixtures::make({title, "shop", at.latitude, at.longitude, building, level});
        record->populateLocation(*records);
        return ZLVPoi::initWithPoi(record);
    }

    std::shared_ptr<__ZLVSite> siteRecord =
        hand_made_sites::makeSite(kSite, {{kBuilding, {41.3800, 2.1700, 41.3810, 2.1716}, {0, 1, 2}},
                                          {kNextBuilding, {41.3800, 2.1720, 41.3810, 2.1730}, {1}}});
    std::shared_ptr<ZLVSite> site = ZLVSite::initWithSite(siteRecord);
    std::shared_ptr<sample_mall::Buildings> records;
    // Site 13 (building 30) stands east of building 11.
    std::shared_ptr<__ZLVSite> neighbourRecord =
        hand_made_sites::makeSite(13, {{30, {41.3800, 2.1732, 41.3810, 2.1740}, {1}}});
    std::shared_ptr<ListedSites> sites =
        std::make_shared<ListedSites>(std::vector{siteRecord, neighbourRecord});
    std::shared_ptr<ListedPois> pois = std::make_shared<ListedPois>();
    std::shared_ptr<ZLVPoi> cafe;
    std::shared_ptr<FixedConfigurationManager> configuration = std::make_shared<FixedConfigurationManager>(
        R"({"sdkConfiguration": {"styleJsonUrl": ")" + std::string(kStyleAddress) + R"(", "mapBaseUrl": ")" +
        kTilesAddress + R"("}})");
    std::shared_ptr<MemoryMapLoader> loader = std::make_shared<MemoryMapLoader>();
    TempFolder folder;
    std::shared_ptr<__ZLVDataStorage> storage = std::make_shared<__ZLVDataStorage>();
    std::shared_ptr<ZLVMapViewController> controller;
    std::shared_ptr<ZLVMapView> map;
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
};

} // namespace map_controller_fixture
