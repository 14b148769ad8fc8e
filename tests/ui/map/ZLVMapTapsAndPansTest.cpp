// Taps and pans on the map, through the map view controller to its listener: what a tap resolves into
// (the added annotation, the application's feature, the site's point of interest, or the empty map),
// the second look at rooms tapped outside their drawn outline, and when a pan is significant.
#include "ui/map/ZLVMapView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "MapControllerFixture.h"
#include "api/model/ZLVFeature.h"
#include "api/model/ZLVGeoPolygon.h"
#include "api/model/ZLVLocation.h"
#include "platform/ui/input/ZLVPanGestureRecognizer.h"
#include "ui/map/ZLVFeatureMapViewMarker.h"
#include "ui/map/ZLVMapFillLayer.h"

namespace {

using namespace map_controller_fixture;
using State = ZLVGestureRecognizer::State;

class MapTapsAndPansTest : public MapControllerFixture {
protected:
    void SetUp() override {
        MapControllerFixture::SetUp();
        // The L-shaped unit is a shop the facade knows: its identifier is the unit's "fid".
        shopL = poiOnLevel("Shop L", kInsideL, 1);
        pois->add(kSite, shopL);
        loader->serve(kTilesAddress, lTiles(shopL->identifier()));
        embedAndLoad();
        controller->setLevel(levelOf(kBuilding, 1));
        showBuilding(18);
        listener->take();
    }

    // The fixture's tile set with the L-shaped unit's "fid" replaced.
    std::string lTiles(const std::string& identifier) const {
        std::string text = tilesText(cafe->identifier());
        const std::string from = R"("fid": "room-L")";
        text.replace(text.find(from), from.size(), R"("fid": ")" + identifier + R"(")");
        return text;
    }

    ZLVPanGestureRecognizer& pan() const { return *map->panGestureRecognizer(); }
    ZLVPanGestureRecognizer::Step step(State state, double translation, double velocity = 10) const {
        return {state, {195 + translation, 422}, {translation, 0}, {velocity, 0}, 1};
    }

    std::shared_ptr<ZLVPoi> shopL;
};

TEST_F(MapTapsAndPansTest, ATapResolvesIntoTheApplicationsObjectUnderTheFinger) {
    // The annotation that was added, not a map feature.
    const auto note = std::make_shared<ZLVMapViewAnnotation>("note", ZLVLocationCoordinate2D{41.3801, 2.1704},
                                                             ZLVMapViewLevel(1, kBuilding, kSite), "A note");
    controller->addAnnotation(note);
    tapAt({41.3801, 2.1704});
    ASSERT_EQ(listener->take(), (std::vector<std::string>{"mapDidReceiveTapOnMarker note"}));
    EXPECT_EQ(listener->markers.back(), note);

    // The application's feature of a custom layer.
    const auto polygon = ZLVGeoPolygon::geometryWithGeoJson(
        R"({"type": "Polygon", "coordinates": [[[2.1709, 41.3808], [2.1712, 41.3808], [2.1712, 41.3809],
            [2.1709, 41.3809], [2.1709, 41.3808]]]})");
    const auto stand = ZLVFeature::initWithTypeCode(
        "stand", polygon, ZLVLocation::initWithCoordinate({41.38085, 2.17105}, levelOf(kBuilding, 1)),
        std::nullopt, std::nullopt);
    ASSERT_TRUE(stand);
    controller->addLayer(std::make_shared<ZLVMapFillLayer>("stands"));
    controller->addFeatures({stand}, "stands");
    settle();
    tapAt({41.38085, 2.17105});
    ASSERT_EQ(listener->take(),
              (std::vector<std::string>{"mapDidReceiveTapOnMarker " + stand->identifier()}));
    const auto featureMarker = std::dynamic_pointer_cast<ZLVFeatureMapViewMarker>(listener->markers.back());
    ASSERT_TRUE(featureMarker);
    EXPECT_EQ(featureMarker->feature(), stand);

    // A point of interest of the site's tiles: the facade's record of the displayed level's site.
    tapAt(kCafe);
    ASSERT_EQ(listener->take(), (std::vector<std::string>{"mapDidReceiveTapOnMarker " + cafe->identifier()}));
    const auto poiMarker = std::dynamic_pointer_cast<ZLVFeatureMapViewMarker>(listener->markers.back());
    ASSERT_TRUE(poiMarker);
    EXPECT_EQ(poiMarker->feature(), cafe);

    // A shop the facade does not know, a bench (no point of interest) and the empty map: a tap on the map.
    for (const auto& at : {kGoneShop, kBench, kNothing}) {
        tapAt(at);
        EXPECT_EQ(listener->take(), (std::vector<std::string>{"mapDidReceiveTap"}))
            << at.latitude << ", " << at.longitude;
    }
}

TEST_F(MapTapsAndPansTest, OfTwoResolvableFeaturesTheTopmostIsReported) {
    // An annotation drawn over the cafe's symbol: the map lists the cafe first, the annotation last.
    const auto over = std::make_shared<ZLVMapViewAnnotation>(
        "over-cafe", kCafe, ZLVMapViewLevel(1, kBuilding, kSite), std::nullopt);
    controller->addAnnotation(over);
    const auto drawn =
        map->mapboxView()->visibleFeaturesAtPoint(map->mapboxView()->convertCoordinateToPoint(kCafe));
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].attribute("fid"), ZLVMapAttributeValue(cafe->identifier()));
    tapAt(kCafe);
    EXPECT_EQ(listener->take(), (std::vector<std::string>{"mapDidReceiveTapOnMarker over-cafe"}));
}

TEST_F(MapTapsAndPansTest, ARoomTappedInsideItsBoxButOutsideItsOutlineIsFoundByTheSecondLook) {
    const ZLVPoint notch = map->mapboxView()->convertCoordinateToPoint(kNotchOfL);
    EXPECT_TRUE(map->mapboxView()->visibleFeaturesAtPoint(notch).empty());
    const auto underneath =
        map->queryFeatures(std::vector<std::string>{"source_zlv", "source_custom_features_zlv"}, std::nullopt,
                           ZLVMapCoordinateBounds{kNotchOfL, kNotchOfL});
    ASSERT_TRUE(underneath);
    ASSERT_EQ(underneath->size(), 1u);
    EXPECT_EQ(underneath->front().attribute("fid"), ZLVMapAttributeValue(shopL->identifier()));

    tapAt(kNotchOfL);
    EXPECT_EQ(listener->take(),
              (std::vector<std::string>{"mapDidReceiveTapOnMarker " + shopL->identifier()}));
    tapAt(kInsideL);
    EXPECT_EQ(listener->take(),
              (std::vector<std::string>{"mapDidReceiveTapOnMarker " + shopL->identifier()}));

    // Another level shown: the room is filtered out of the second look too.
    controller->setLevel(levelOf(kBuilding, 2));
    listener->take();
    tapAt(kNotchOfL);
    EXPECT_EQ(listener->take(), (std::vector<std::string>{"mapDidReceiveTap"}));
    // Without a style the second look finds nothing at all.
    EXPECT_FALSE(ZLVMapView::create({0, 0, 390, 844}, nullptr)
                     ->queryFeatures(std::nullopt, std::nullopt, std::nullopt));
}

TEST_F(MapTapsAndPansTest, APanIsSignificantWhenFastOrFarAndReportedOncePerGesture) {
    const ZLVLocationCoordinate2D before = map->mapboxView()->centerCoordinate();
    const auto significant = [&] {
        const auto events = listener->take();
        return std::count(events.begin(), events.end(), "mapDidReceiveSignificantPanGesture");
    };

    // Slow: translations 30, 40 and 50 from the start are not far enough; 90 is; later ones say nothing.
    ASSERT_TRUE(pan().send(step(State::began, 0)));
    EXPECT_EQ(listener->take(), (std::vector<std::string>{"mapDidReceivePan"}));
    for (const double translation : {30.0, 40.0, 50.0}) {
        pan().send(step(State::changed, translation));
        EXPECT_EQ(significant(), 0) << translation;
        EXPECT_EQ(map->currentPanTranslation(), (ZLVPoint{translation, 0}));
    }
    pan().send(step(State::changed, 90));
    EXPECT_EQ(significant(), 1);
    EXPECT_TRUE(map->sgnificantPanGestureDetected());
    pan().send(step(State::changed, 200, 900));
    EXPECT_EQ(significant(), 0);
    pan().send(step(State::ended, 200));
    EXPECT_EQ(significant(), 0);
    EXPECT_FALSE(map->currentPanTranslation());
    EXPECT_FALSE(map->sgnificantPanGestureDetected());
    // The map's own pan handling had every event: the map moved with the finger.
    EXPECT_LT(map->mapboxView()->centerCoordinate().longitude, before.longitude);

    // The next gesture starts from nothing; faster than 500 points a second is significant at once.
    pan().send(step(State::began, 0));
    pan().send(step(State::changed, 30));
    EXPECT_EQ(significant(), 0);
    pan().send(step(State::cancelled, 30));
    pan().send(step(State::began, 0));
    pan().send({State::changed, {200, 422}, {5, 0}, {400, 400}, 1});
    EXPECT_EQ(significant(), 1);
    pan().send(step(State::ended, 5));
}

} // namespace
