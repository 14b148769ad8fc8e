// The map view controller on the sample mall as an application gets it: the development backend serves
// the site's style and tile set, the controller sits in a phone-sized window of the toolkit and shows
// level F1, the site, POI and feature-type facades answer from the mall's content files. A tap on a
// shop's symbol gives that shop; a route from a shop on F1 to one on F3, found by the library's
// pathfinder on the mall's graph, is drawn on F1 up to where it leaves the level.
#include "ui/map/ZLVMapViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MapControllerFixture.h"
#include "api/model/ZLVLocation.h"
#include "api/model/ZLVPath.h"
#include "api/model/ZLVPathNode.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVTime.h"
#include "engine/routing/__ZLVInternalGraphHelper.h"
#include "engine/routing/__ZLVInternalPosition.h"
#include "engine/routing/__ZLVPathfinder.h"
#include "platform/ui/graphics/ZLVSnapshotCanvas.h"
#include "support/SampleMallMapBackend.h"
#include "support/SampleMallTileShops.h"
#include "support/SnapshotPicture.h"
#include "support/TestPictures.h"
#include "ui/map/ZLVFeatureMapViewMarker.h"
#include "ui/map/ZLVSiteGeometryManager.h"

namespace {

using map_controller_fixture::RecordingListener;
using map_controller_fixture::sampleFeatureTypes;

constexpr int32_t kMall = 1;
constexpr int32_t kMallBuilding = 10;

const sample_mall::Routing& mall() {
    static const sample_mall::Routing routing = [] {
        sample_mall::Routing read = sample_mall::routing();
        // Linked, with the buildings' boxes, as the site-building manager does it.
        for (const auto& building : read.site->getBuildings()) {
            building->setSite(read.site);
            for (const auto& level : building->getLevels()) {
                level->setBuilding(building);
            }
            building->calculateBoundingBox();
        }
        return read;
    }();
    return routing;
}

// A point of interest of the tile set: its identifier, name and place.
struct TilePoi {
    std::string fid;
    std::string name;
    ZLVLocationCoordinate2D at;
};

// The tile set's shops on a level of the mall, in file order.
std::vector<TilePoi> tileShops(int32_t level) {
    std::vector<TilePoi> shops;
    for (const auto& shop : sampleMallTileShops(level, kMallBuilding)) {
        shops.push_back({shop.fid, shop.name, {shop.latitude, shop.longitude}});
    }
    return shops;
}

class MapViewControllerSampleMallTest : public UIToolkitFixture {
protected:
    void SetUp() override {
        UIToolkitFixture::SetUp();
        std::string error;
        ASSERT_TRUE(backend.start(error)) << error;
        records = std::make_shared<sample_mall::Buildings>(mall().site);
        for (const auto& record : PoiFixtures::sampleMallPois()) {
            record->populateLocation(*records);
            pois->add(kMall, ZLVPoi::initWithPoi(record));
        }
        storage->init(folder.file("feature-types.sqlite3"),
                      std::string("sample-mall-map-controller-key-32", 32));
        ASSERT_TRUE(storage->setFeatureTypes(sampleFeatureTypes()));

        controller = ZLVMapViewController::create(backend.configuration, sites, pois);
        map = controller->mapView();
        map->setFeatureTypeCoordinator(ZLVFeatureTypeCoordinator::initWithFeatureTypeCoordinator(
            std::make_shared<__ZLVFeatureTypeCoordinator>(
                std::make_shared<__ZLVDataManager>(nullptr, storage,
                                                   std::weak_ptr<__ZLVConfigurationManager>(), "", ""),
                storage)));
        map->mapboxView()->setFollowsLoading(true);
        controller->addListener(listener);
        window->setRootViewController(controller);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        settle();
        ASSERT_TRUE(controller->isMapFullyRendered());
        ASSERT_TRUE(levelF(1));
        ASSERT_TRUE(controller->siteGeometryManager()->zoomLevelToFitBuilding(*levelF(1)->building()));
        controller->setLevel(levelF(1), true);
        ASSERT_TRUE(controller->level());
        loop->advance(1);
        listener->take();
    }
    void TearDown() override {
        controller.reset();
        map.reset();
        UIToolkitFixture::TearDown();
    }

    std::shared_ptr<ZLVLevel> levelF(int32_t index) const {
        for (const auto& level : ZLVSite::initWithSite(mall().site)->buildings().front()->levels()) {
            if (level->index() == index) {
                return level;
            }
        }
        return nullptr;
    }

    SampleMallMapBackend backend;
    std::shared_ptr<sample_mall::Buildings> records;
    std::shared_ptr<ListedSites> sites = std::make_shared<ListedSites>(std::vector{mall().site});
    std::shared_ptr<ListedPois> pois = std::make_shared<ListedPois>();
    TempFolder folder;
    std::shared_ptr<__ZLVDataStorage> storage = std::make_shared<__ZLVDataStorage>();
    std::shared_ptr<ZLVMapViewController> controller;
    std::shared_ptr<ZLVMapView> map;
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
};

TEST_F(MapViewControllerSampleMallTest, ATapOnAShopsSymbolOnF1GivesThatShop) {
    const auto shops = tileShops(1);
    ASSERT_FALSE(shops.empty());
    const TilePoi& shop = shops.front();
    // Close in on the shop, so that its symbol is the one under the finger.
    map->mapboxView()->setCenterCoordinate(shop.at, 20, 0, false);
    settle();
    listener->take();

    const ZLVPoint point = map->mapboxView()->convertCoordinateToPoint(shop.at);
    ASSERT_TRUE(map->tapGestureRecognizer()->simulateTapAtLocation(point));
    settle();
    ASSERT_EQ(listener->take(), (std::vector<std::string>{"mapDidReceiveTapOnMarker " + shop.fid}));
    const auto marker = std::dynamic_pointer_cast<ZLVFeatureMapViewMarker>(listener->markers.back());
    ASSERT_TRUE(marker);
    const auto poi = std::dynamic_pointer_cast<ZLVPoi>(marker->feature());
    ASSERT_TRUE(poi);
    EXPECT_EQ(poi->title(), shop.name);
    EXPECT_EQ(poi->location()->level()->index(), 1);
}

TEST_F(MapViewControllerSampleMallTest, ARouteFromF1ToF3IsDrawnOnF1UpToWhereItLeavesTheLevel) {
    const auto from = tileShops(1);
    const auto to = tileShops(3);
    ASSERT_FALSE(from.empty());
    ASSERT_FALSE(to.empty());
    const auto start = pois->poisForSiteWithIdentifier(ZLVSite::initWithSite(mall().site), from.front().fid);
    const auto end = pois->poisForSiteWithIdentifier(ZLVSite::initWithSite(mall().site), to.front().fid);
    ASSERT_TRUE(start && end);

    __ZLVPathfinder pathfinder(mall().graph, mall().obstacles, mall().configurations,
                               __ZLVPathfindingMode::All, records);
    const auto internal = pathfinder.findPath(
        __ZLVInternalPosition::fromLocation(start->cppPoi()->getLocation(), mall().centre),
        __ZLVInternalPosition::fromLocation(end->cppPoi()->getLocation(), mall().centre), ZLV::kUnsetReal,
        __ZLVTime::now());
    ASSERT_TRUE(internal);
    const auto path = ZLVPath::initWithPath(
        __ZLVInternalGraphHelper::toPath(internal, nullptr, nullptr, mall().centre, records));
    ASSERT_TRUE(path);

    controller->setCurrentPath(path);
    settle();
    ASSERT_TRUE(map->path());
    // One stretch on F1: the route's nodes from the start up to the last one on F1, where it leaves.
    const auto nodes = path->nodes();
    size_t leaves = 0;
    while (leaves < nodes.size() && nodes[leaves]->location()->level()->index() == 1) {
        ++leaves;
    }
    ASSERT_GT(leaves, 1u);
    ASSERT_LT(leaves, nodes.size());
    ASSERT_EQ(map->path()->lines().size(), 1u);
    const auto& line = map->path()->lines().front();
    ASSERT_EQ(line.size(), leaves);
    const ZLVCoordinate last = nodes[leaves - 1]->location()->coordinate();
    EXPECT_EQ(line.back(), (ZLVLocationCoordinate2D{last.latitude, last.longitude}));
    // It leaves by the lift.
    EXPECT_EQ(nodes[leaves - 1]->typeCode(), "lift-node");

    // The picture, for people: F1 around the route, up to where it leaves the level.
    ZLVMapCoordinateBounds around{line.front(), line.front()};
    for (const auto& coordinate : line) {
        around = around.extended({coordinate, coordinate});
    }
    map->mapboxView()->setVisibleCoordinateBounds(around, {120, 60, 120, 60}, false);
    settle();
    TempFolder scratch;
    const std::string picture = testPicturePath("map-view-controller-route-f1", scratch);
    ASSERT_TRUE(ZLVSnapshotCanvas::snapshot(*controller->view(), picture));
    EXPECT_EQ(SnapshotPicture::read(picture).width, 390);
}

} // namespace
