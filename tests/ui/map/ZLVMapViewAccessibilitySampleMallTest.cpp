// The map view's marker accessibility elements on the sample mall as an application gets it: the
// development backend serves the site's style and tile set, level F1 is shown, the feature types are
// the site's own, and the whole mall is in view. Every element is a point of interest of F1 and says its
// name, as the tile set (read here on its own, without the map) holds it.
#include "ui/map/ZLVMapView.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "api/TestModeMainLoop.h"
#include "api/managers/ZLVFeatureTypeCoordinator.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/content/__ZLVDataManager.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/JsonReader.h"
#include "engine/model/__ZLVFeatureType.h"
#include "engine/model/__ZLVFeatureTypeCoordinator.h"
#include "platform/map/ZLVBaseMapView.h"
#include "platform/map/ZLVMapFeatureHitTest.h"
#include "platform/map/ZLVMapStyle.h"
#include "platform/map/ZLVMapVectorTileSource.h"
#include "platform/ui/views/ZLVAccessibilityElement.h"
#include "support/FixedConfigurationManager.h"
#include "support/SampleMallMapBackend.h"
#include "support/TempFolder.h"
#include "ui/map/ZLVMapViewDelegate.h"

namespace {

constexpr int32_t kF1 = 1;
constexpr int32_t kMallBuilding = 10;
const std::string kStorageKey("mall-accessibility-key-32-bytes!", 32);

struct MallController : ZLVMapViewDelegate {
    void mapViewDidLoadStyle(ZLVMapView& mapView) override {
        mapView.addDefaultSources();
        mapView.setLevelFilter(kF1, {kMallBuilding});
    }
};

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The sample site's feature types, as the content delivers them.
std::vector<std::shared_ptr<__ZLVFeatureType>> siteFeatureTypes() {
    JsonDocument document(fileText(ZELVOR_SOURCE_DIR "/resources/sample-site/content/featureTypes.json"));
    std::vector<std::shared_ptr<__ZLVFeatureType>> types;
    if (!document.ok() || document.root().getTag() != JSON_ARRAY) {
        return types;
    }
    for (const JsonEntry* entry = document.root().toNode(); entry != nullptr; entry = entry->next) {
        types.push_back(std::make_shared<__ZLVFeatureType>(entry->value));
    }
    return types;
}

class MapViewAccessibilitySampleMallTest : public TestModeMainLoop {
protected:
    void SetUp() override {
        TestModeMainLoop::SetUp();
        storage->init(folder.file("feature-types.sqlite3"), kStorageKey);
        ASSERT_TRUE(storage->isInitialized());
        ASSERT_TRUE(storage->setFeatureTypes(siteFeatureTypes()));
        std::string error;
        ASSERT_TRUE(mall.start(error)) << error;
        configuration = mall.configuration;
        map = ZLVMapView::create({0, 0, 390, 844}, configuration);
        map->setDelegate(controller);
        map->setFeatureTypeCoordinator(ZLVFeatureTypeCoordinator::initWithFeatureTypeCoordinator(
            std::make_shared<__ZLVFeatureTypeCoordinator>(
                std::make_shared<__ZLVDataManager>(nullptr, storage,
                                                   std::weak_ptr<__ZLVConfigurationManager>(), "", ""),
                storage)));
        map->setMapAccessibilityElementsRefreshRate(
            ZLVMapViewAccessibilityElementsRefreshRate::onRegionChange);
        map->mapboxView()->setFollowsLoading(true);
        map->loadStyle();
        loop->runUntilIdle();
        ASSERT_TRUE(map->mapboxView()->style());
        ASSERT_TRUE(map->isMapFullyRendered());
        map->layoutIfNeeded();
    }

    TempFolder folder;
    std::shared_ptr<__ZLVDataStorage> storage = std::make_shared<__ZLVDataStorage>();
    SampleMallMapBackend mall;
    std::shared_ptr<FixedConfigurationManager> configuration;
    std::shared_ptr<MallController> controller = std::make_shared<MallController>();
    std::shared_ptr<ZLVMapView> map;
};

TEST_F(MapViewAccessibilitySampleMallTest, F1sVisibleShopsCarryTheirNames) {
    EXPECT_EQ(map->markerLayerIdentifiers(),
              (std::vector<std::string>{"poi_symbols_zlv", "selected_marker_zlv", "symbol_annotations_zlv"}));

    // The tile set's points of interest on F1, by identifier, with their names.
    const auto tiles =
        nlohmann::json::parse(fileText(ZELVOR_SOURCE_DIR "/resources/sample-site/map/tiles.json"));
    std::map<std::string, std::string> f1Names;
    for (const auto& layer : tiles["layers"]) {
        if (layer["id"] != "pois") {
            continue;
        }
        for (const auto& feature : layer["features"]["features"]) {
            const auto& properties = feature["properties"];
            if (properties["lvl"] == kF1 && properties["bid"] == kMallBuilding) {
                const std::string identifier = "poiMarker-" + std::to_string(properties["sid"].get<int>()) +
                                               ".10.1-[" + properties["fid"].get<std::string>() + "]";
                f1Names[identifier] = properties["name"].get<std::string>();
            }
        }
    }
    ASSERT_GT(f1Names.size(), 50u);

    // The mall's middle at zoom 18 (the shops show from 17 on): one element per point of interest the
    // map shows there, each of F1 and named.
    const auto source = std::dynamic_pointer_cast<ZLVMapVectorTileSource>(
        map->mapboxView()->style()->sourceWithIdentifier("source_zlv"));
    std::optional<ZLVMapCoordinateBounds> mall;
    for (const auto& level : source->featuresInSourceLayers({"levels"}, std::nullopt)) {
        mall = mall ? mall->extended(*level.bounds()) : level.bounds();
    }
    ASSERT_TRUE(mall);
    const ZLVLocationCoordinate2D middle{(mall->southWest.latitude + mall->northEast.latitude) / 2,
                                         (mall->southWest.longitude + mall->northEast.longitude) / 2};
    map->mapboxView()->setCenterCoordinate(middle, 18, 0, false);
    loop->runUntilIdle();
    const auto& elements = map->poiMarkerAccessoryElements();
    ASSERT_GT(elements.size(), 5u);
    std::set<std::string> seen;
    for (const auto& element : elements) {
        const std::string identifier = element->accessibilityIdentifier().value_or("");
        const auto known = f1Names.find(identifier);
        ASSERT_NE(known, f1Names.end()) << identifier;
        EXPECT_EQ(element->accessibilityLabel(), known->second) << identifier;
        EXPECT_EQ(element->accessibilityFrame().size, (ZLVSize{20, 20})) << identifier;
        EXPECT_TRUE(seen.insert(identifier).second) << identifier;
    }
    // Exactly the points of interest whose symbols the map placed in view: those it left out, where
    // the shops crowd, have no element.
    std::set<std::string> placed;
    size_t inView = 0;
    const auto& mapboxView = *map->mapboxView();
    for (const auto& poi : source->featuresInSourceLayers({"pois"}, std::nullopt)) {
        if (poi.attribute("lvl") == ZLVMapAttributeValue(kF1) &&
            mapboxView.bounds().contains(mapboxView.convertCoordinateToPoint(poi.coordinate()))) {
            ++inView;
        }
    }
    for (const auto& symbol : mapboxView.symbolPlacement().symbols()) {
        if (symbol.layer->identifier() == "poi_symbols_zlv" && mapboxView.bounds().contains(symbol.point)) {
            placed.insert("poiMarker-1.10.1-[" + symbol.feature->attribute("fid").textValue() + "]");
        }
    }
    EXPECT_EQ(seen, placed);
    EXPECT_LT(placed.size(), inView);
    // The container lists them after the map's own element.
    const auto& all = map->accessibilityElements();
    EXPECT_EQ(all.size(), elements.size() + map->mapViewAccessoryElements().size());
}

} // namespace
