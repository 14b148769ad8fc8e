// What the application puts on the map view, on the sample mall's style: annotations with and without
// annotation layers, custom layers and their features, and what a style reload keeps.
#include "ui/map/ZLVMapView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "api/TestModeMainLoop.h"
#include "api/model/ZLVFeature.h"
#include "api/model/ZLVGeoPoint.h"
#include "api/model/ZLVGeoPolygon.h"
#include "api/model/ZLVLocation.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVLocation.h"
#include "platform/map/MapTestFixtures.h"
#include "platform/map/ZLVBaseMapView.h"
#include "platform/map/ZLVMapShapeSource.h"
#include "platform/map/ZLVMapStyle.h"
#include "platform/map/ZLVMapStyleDocument.h"
#include "platform/ui/resources/ZLVImage.h"
#include "support/FixedConfigurationManager.h"
#include "ui/map/ZLVMapFillLayer.h"
#include "ui/map/ZLVMapLevelFilter.h"
#include "ui/map/ZLVMapSymbolLayer.h"
#include "ui/map/ZLVMapViewAnnotation.h"
#include "ui/map/ZLVMapViewAnnotationLayer.h"
#include "ui/map/ZLVMapViewDelegate.h"

namespace {

// Feeds a map view a style read from disk, reports the loading stages by hand, and checks how
// custom content ends up in that style. After the fixture's reload() the controller has added the
// sources and set level 1 of building 10. The tests then add and remove content and compare three
// places that must agree: the shape sources, the style layers and the view's own maps by
// identifier. A second reload() brings a fresh style, which separates what the view remembers from
// what lived only in the old style.
constexpr const char* kStyleAddress = "https://maps.test/style.json";
constexpr const char* kTilesAddress = "https://maps.test/tiles.json";

// Parses the file anew on each call, so a reloaded style carries nothing over from the one before.
std::shared_ptr<ZLVMapStyle> sampleStyle() {
    std::ifstream in(ZELVOR_SOURCE_DIR "/resources/sample-site/map/style.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    auto style = ZLVMapStyleDocument::read(text.str(), &error);
    // Not an ASSERT, which only works in functions returning void. After a failure the null style
    // is still returned.
    EXPECT_TRUE(style) << error;
    return style;
}

// The controller's part after a style has loaded: the sources, then the level it shows.
struct ControllerDouble : ZLVMapViewDelegate {
    // Level 1 of building 10 is what the layer predicates below are compared with, so a change
    // here must be made there too.
    void mapViewDidLoadStyle(ZLVMapView& mapView) override {
        mapView.addDefaultSources();
        mapView.setLevelFilter(1, {10});
    }
};

// Each call makes a new object. Two calls with the same identifier stand for one annotation given
// twice, which the map has to recognise by identifier.
std::shared_ptr<ZLVMapViewAnnotation> annotation(const std::string& identifier, int32_t level = 1) {
    return std::make_shared<ZLVMapViewAnnotation>(identifier, ZLVLocationCoordinate2D{41.38, 2.17},
                                                  ZLVMapViewLevel(level, 10, 1), identifier + " text");
}

// Also a new object per call, so passing "shops" twice checks that layers are matched by
// identifier and not by pointer.
std::shared_ptr<ZLVMapViewAnnotationLayer> annotationLayer(const std::string& identifier) {
    return std::make_shared<ZLVMapViewAnnotationLayer>(identifier, nullptr, std::nullopt, std::nullopt);
}

// Each kiosk has an identifier of its own, even at the same coordinate. The removal test relies on
// this: another kiosk at the first one's place must not remove it.
std::shared_ptr<ZLVFeature> kiosk(double latitude = 41.38) {
    return ZLVFeature::initWithTypeCode("kiosk", ZLVGeoPoint::initWithCoordinate({latitude, 2.17}),
                                        ZLVLocation::initWithLocation(std::make_shared<__ZLVLocation>(
                                            __ZLVGeoPoint(latitude, 2.17), 1, 1, 10)),
                                        std::nullopt, std::nullopt);
}

// The identifiers of a shape list, in order.
std::vector<std::string> identifiersOf(const std::vector<ZLVMapFeature>& shapes) {
    std::vector<std::string> identifiers;
    for (const auto& shape : shapes) {
        identifiers.push_back(shape.identifier().textValue());
    }
    return identifiers;
}

class MapViewCustomContentTest : public TestModeMainLoop {
protected:
    void SetUp() override {
        TestModeMainLoop::SetUp();
        map = ZLVMapView::create({0, 0, 390, 844}, configurationManager, loader);
        // Before reload(), because the controller's callback is what adds the sources every test
        // reads.
        map->setDelegate(controller);
        reload();
    }

    // Plays the base map's part, reporting the stages in loading order. When it returns, the
    // controller's callback has run on the new style.
    void reload() {
        map->loadStyle();
        map->mapboxView()->reportWillStartLoadingMap();
        map->mapboxView()->reportStyleLoaded(sampleStyle());
        map->mapboxView()->reportWillStartRenderingMap();
        map->mapboxView()->reportFinishedRenderingMap(true);
    }

    // Looked up on each call, since reload() replaces the style. Layers fetched earlier belong to
    // the old one.
    ZLVMapStyle& style() const { return *map->mapboxView()->style(); }
    // Null when the source is absent or of another kind. shapesOf() dereferences the result, so
    // call that only for shape sources in the style.
    std::shared_ptr<ZLVMapShapeSource> source(const std::string& identifier) const {
        return std::dynamic_pointer_cast<ZLVMapShapeSource>(style().sourceWithIdentifier(identifier));
    }
    // The members of a source's shape collection; none when it holds something else.
    std::vector<ZLVMapFeature> shapesOf(const std::string& identifier) const {
        const auto& shape = source(identifier)->shape();
        // An emptied annotation source holds a single point, which reads as no members here. Tests
        // that care about the exact shape compare source()->shape() instead.
        if (!shape || shape->kind() != ZLVMapFeature::Kind::shapeCollection) {
            return {};
        }
        return shape->members();
    }
    // In drawing order, bottom first: the entry after a layer lies right above it.
    std::vector<std::string> layerIdentifiers() const {
        std::vector<std::string> identifiers;
        for (const auto& layer : style().layers()) {
            identifiers.push_back(layer->identifier());
        }
        return identifiers;
    }

    // The raw pieces carry the quotes around both addresses, giving one JSON object. The
    // std::string is needed because literals and character pointers cannot be added together.
    std::shared_ptr<FixedConfigurationManager> configurationManager =
        std::make_shared<FixedConfigurationManager>(R"({"sdkConfiguration": {"styleJsonUrl": ")" +
                                                    std::string(kStyleAddress) + R"(", "mapBaseUrl": ")" +
                                                    kTilesAddress + R"("}})");
    std::shared_ptr<ControllerDouble> controller = std::make_shared<ControllerDouble>();
    std::shared_ptr<MemoryMapLoader> loader = std::make_shared<MemoryMapLoader>();
    std::shared_ptr<ZLVMapView> map;
};

} // namespace

TEST_F(MapViewCustomContentTest, AnnotationsWithoutALayer) {
    const auto first = annotation("A");
    map->addAnnotations({first, annotation("B")});
    EXPECT_EQ(identifiersOf(shapesOf("source_annotations_zlv")), (std::vector<std::string>{"A", "B"}));
    // The shape is the annotation's own feature, with nothing added for a layer.
    EXPECT_EQ(shapesOf("source_annotations_zlv")[0], first->feature());
    map->removeAnnotation(*first);
    EXPECT_EQ(identifiersOf(shapesOf("source_annotations_zlv")), (std::vector<std::string>{"B"}));
    EXPECT_EQ(map->annotationsMapId().size(), 1u);
    EXPECT_TRUE(map->annotationsMapId().contains("B"));
    // Added again with the same identifier: one shape, the new one.
    map->addAnnotations({annotation("B", 3), annotation("C")});
    EXPECT_EQ(identifiersOf(shapesOf("source_annotations_zlv")), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(shapesOf("source_annotations_zlv")[0].attribute("lvl"), ZLVMapAttributeValue(3));
    // Unknown identifiers change nothing; no style layer was added for them.
    map->removeAnnotation(*annotation("Z"));
    EXPECT_EQ(shapesOf("source_annotations_zlv").size(), 2u);
    // Style layers made for the application are named "layer_" + identifier + "_zlv", so this
    // prefix would reveal one. The template's name starts with "symbol_".
    const auto layers = layerIdentifiers();
    EXPECT_EQ(std::count_if(layers.begin(), layers.end(),
                            [](const std::string& id) { return id.starts_with("layer_"); }),
              0);
}

TEST_F(MapViewCustomContentTest, AnnotationLayersGetOneFilteredStyleLayerAboveTheTemplate) {
    map->addAnnotations({annotation("A")}, annotationLayer("shops"));
    // A second layer object named "shops" must reuse the style layer made for the first.
    map->addAnnotations({annotation("B")}, annotationLayer("shops"));
    map->addAnnotations({annotation("C")}, annotationLayer("toilets"));
    const auto layers = layerIdentifiers();
    // The slice from here to the end is compared whole. "toilets" came last, so it sits directly
    // above the template and has pushed "shops" up.
    const auto templateAt = std::find(layers.begin(), layers.end(), "symbol_annotations_zlv");
    ASSERT_NE(templateAt, layers.end());
    // Each new one right above the template.
    EXPECT_EQ(std::vector<std::string>(templateAt, layers.end()),
              (std::vector<std::string>{"symbol_annotations_zlv", "layer_toilets_zlv", "layer_shops_zlv"}));
    const auto shops = style().layerWithIdentifier("layer_shops_zlv");
    EXPECT_EQ(shops->kind(), ZLVMapStyleLayer::Kind::symbol);
    EXPECT_EQ(shops->sourceIdentifier(), "source_custom_annotations_zlv");
    // Both annotation layers draw from one source, so the first condition keeps out the other
    // layer's annotations. The second is the level filter in force when the layer was added.
    EXPECT_EQ(shops->predicate(),
              ZLVMapPredicate::andPredicate(
                  {ZLVMapPredicate::equalTo("customLayerId", "layer_shops_zlv"),
                   *ZLVMapLevelFilter::levelAndBuildingPredicate(1, std::vector<int32_t>{10})}));
    // The same object as in the style, not a copy.
    EXPECT_EQ(map->annotationLayersMapId().at("shops"), shops);
    EXPECT_EQ(identifiersOf(shapesOf("source_custom_annotations_zlv")),
              (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(shapesOf("source_custom_annotations_zlv")[1].attribute("customLayerId"),
              ZLVMapAttributeValue("layer_shops_zlv"));
    // An annotation is recorded in one of the two maps, never both: here all three have a layer,
    // so the other map is empty.
    EXPECT_EQ(map->customAnnotationsMapId().size(), 3u);
    EXPECT_TRUE(map->annotationsMapId().empty());

    // Removing the layer removes its annotations only.
    map->removeAnnotationLayer("shops");
    EXPECT_EQ(identifiersOf(shapesOf("source_custom_annotations_zlv")), (std::vector<std::string>{"C"}));
    EXPECT_FALSE(style().layerWithIdentifier("layer_shops_zlv"));
    EXPECT_TRUE(style().layerWithIdentifier("layer_toilets_zlv"));
    EXPECT_EQ(map->customAnnotationsMapId().size(), 1u);
    EXPECT_FALSE(map->annotationLayersMapId().contains("shops"));

    // An annotation moved from a layer to none is drawn once.
    map->addAnnotations({annotation("C")});
    // The shape has left this source. If it stayed, the template and "layer_toilets_zlv" would
    // both draw "C".
    EXPECT_TRUE(shapesOf("source_custom_annotations_zlv").empty());
    EXPECT_EQ(identifiersOf(shapesOf("source_annotations_zlv")), (std::vector<std::string>{"C"}));
    EXPECT_FALSE(map->customAnnotationsMapId().contains("C"));

    // Removing everything leaves empty points in both sources and no annotation layer.
    map->addAnnotations({annotation("D")}, annotationLayer("shops"));
    map->removeAllAnnotations();
    for (const char* identifier : {"source_annotations_zlv", "source_custom_annotations_zlv"}) {
        // Compares the shape itself, since shapesOf() would return an empty list for an empty
        // collection as well.
        EXPECT_EQ(source(identifier)->shape(), ZLVMapFeature::point({})) << identifier;
    }
    EXPECT_FALSE(style().layerWithIdentifier("layer_shops_zlv"));
    EXPECT_FALSE(style().layerWithIdentifier("layer_toilets_zlv"));
    EXPECT_TRUE(map->annotationLayersMapId().empty());
    EXPECT_TRUE(map->annotationsMapId().empty());
    EXPECT_TRUE(map->customAnnotationsMapId().empty());
}

TEST_F(MapViewCustomContentTest, WithoutTheCustomAnnotationsSourceAnnotationsFallBack) {
    style().removeSource(style().sourceWithIdentifier("source_custom_annotations_zlv"));
    map->addAnnotations({annotation("A")}, annotationLayer("shops"));
    EXPECT_EQ(identifiersOf(shapesOf("source_annotations_zlv")), (std::vector<std::string>{"A"}));
    // Stored like an annotation that never had a layer: no layer attribute, and no style layer
    // made for it.
    EXPECT_FALSE(shapesOf("source_annotations_zlv")[0].hasAttribute("customLayerId"));
    EXPECT_FALSE(style().layerWithIdentifier("layer_shops_zlv"));
    EXPECT_TRUE(map->annotationsMapId().contains("A"));
}

TEST_F(MapViewCustomContentTest, CustomLayersAndTheirFeatures) {
    ZLVMapFillLayer walls("walls");
    map->addCustomLayer(walls);
    const auto added = style().layerWithIdentifier("layer_walls_zlv");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->kind(), ZLVMapStyleLayer::Kind::fill);
    // "walls" becomes "layer_walls_zlv" both as the style layer's name and as the value its
    // features must carry in "customLayerId".
    EXPECT_EQ(added->predicate(),
              ZLVMapPredicate::andPredicate(
                  {ZLVMapPredicate::equalTo("customLayerId", "layer_walls_zlv"),
                   *ZLVMapLevelFilter::levelAndBuildingPredicate(1, std::vector<int32_t>{10})}));
    const auto layers = layerIdentifiers();
    EXPECT_EQ(*(std::find(layers.begin(), layers.end(), "symbol_annotations_zlv") + 1), "layer_walls_zlv");
    // Added twice: one style layer.
    map->addCustomLayer(walls);
    const auto again = layerIdentifiers();
    EXPECT_EQ(std::count(again.begin(), again.end(), "layer_walls_zlv"), 1);

    const auto first = kiosk(41.38);
    const auto second = kiosk(41.381);
    map->addCustomFeatures({first, second}, "walls");
    // No layer has this name, so the feature is dropped rather than kept for later: two remain,
    // not three.
    map->addCustomFeatures({kiosk()}, "never-added");
    EXPECT_EQ(map->customFeaturesMapId().size(), 2u);
    const auto shapes = shapesOf("source_custom_features_zlv");
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes, map->customFeatureShapes());
    EXPECT_EQ(shapes[0].attribute("typeCode"), ZLVMapAttributeValue("custom_feature"));
    EXPECT_EQ(shapes[0].attribute("customLayerId"), ZLVMapAttributeValue("layer_walls_zlv"));
    // The view writes "fid" from the feature's identifier, which ties a shape on the map back to
    // the application's object.
    EXPECT_EQ(shapes[0].attribute("fid"), ZLVMapAttributeValue(first->identifier()));

    // A feature not on the map changes nothing; one on the map goes.
    map->removeCustomFeatures({kiosk()});
    // The same coordinate as the first kiosk but another identifier, so nothing goes.
    EXPECT_EQ(shapesOf("source_custom_features_zlv"), shapes);
    map->removeCustomFeatures({first});
    EXPECT_EQ(identifiersOf(shapesOf("source_custom_features_zlv")),
              (std::vector<std::string>{second->identifier()}));
    EXPECT_FALSE(map->customFeaturesMapId().contains(first->identifier()));

    // Removing the layer drops its features: adding it again shows none of them.
    map->removeCustomLayer("walls");
    EXPECT_FALSE(style().layerWithIdentifier("layer_walls_zlv"));
    EXPECT_TRUE(shapesOf("source_custom_features_zlv").empty());
    EXPECT_TRUE(map->customFeaturesMapId().empty());
    // The new layer has the same name and so the same predicate. Shapes left behind would match it
    // and reappear.
    map->addCustomLayer(walls);
    EXPECT_TRUE(shapesOf("source_custom_features_zlv").empty());

    map->addCustomFeatures({first, second}, "walls");
    map->removeAllCustomFeatures();
    // Unlike the annotation sources, this one is emptied to an empty collection and not to a
    // point.
    EXPECT_EQ(source("source_custom_features_zlv")->shape(), ZLVMapFeature::shapeCollection({}));
    EXPECT_TRUE(map->customFeatureShapes().empty());
    // Removing features leaves their layer, which can take new ones straight away.
    EXPECT_TRUE(style().layerWithIdentifier("layer_walls_zlv"));
}

TEST_F(MapViewCustomContentTest, AnApplicationFidDoesNotStopRemoval) {
    map->addCustomLayer(ZLVMapFillLayer("walls"));
    // Uses the two attribute names the view writes itself, to check that the application's values
    // do not get in the way.
    const auto tagged = ZLVFeature::initWithTypeCode(
        "kiosk", ZLVGeoPoint::initWithCoordinate({41.38, 2.17}),
        ZLVLocation::initWithCoordinate({41.38, 2.17}), std::nullopt,
        ZLVAttributes{{"fid", ZLVAttributeValue("not-mine")}, {"customLayerId", ZLVAttributeValue("x")}});
    map->addCustomFeatures({tagged}, "walls");
    // Without this the final check would also pass if the feature had never been added.
    ASSERT_EQ(shapesOf("source_custom_features_zlv").size(), 1u);
    map->removeCustomFeatures({tagged});
    EXPECT_TRUE(shapesOf("source_custom_features_zlv").empty());
}

TEST_F(MapViewCustomContentTest, SymbolLayerIconsAndMarkerLayers) {
    const auto icon = std::make_shared<ZLVImage>(ZLVSize{8, 8});
    // Three cases: an image name new to the style, a name the style already has, and no name at
    // all.
    ZLVMapSymbolLayer fresh("fresh");
    fresh.setIconImageName("kiosk-icon");
    fresh.setIconImage(icon);
    ZLVMapSymbolLayer known("known");
    known.setIconImageName("poi"); // the style's own image
    known.setIconImage(icon);
    // Must be in the style before "known" is added, so that its name is already taken.
    style().setImage("poi", std::make_shared<ZLVImage>(ZLVSize{4, 4}));
    ZLVMapSymbolLayer nameless("nameless");

    map->setMapAccessibilityElementsRefreshRate(ZLVMapViewAccessibilityElementsRefreshRate::none);
    // Later checks compare with this list, so marker layers the style brings along do not matter.
    const auto markers = map->markerLayerIdentifiers();
    map->addCustomLayer(fresh);
    map->addCustomLayer(known);
    // With the refresh rate at none, added symbol layers are not listed as marker layers.
    EXPECT_EQ(map->markerLayerIdentifiers(), markers);
    EXPECT_EQ(style().imageForName("kiosk-icon"), icon);
    // The existing image wins. Replacing it would change every style layer that uses "poi".
    EXPECT_NE(style().imageForName("poi"), icon);
    const auto templateIcon =
        style().layerWithIdentifier("symbol_annotations_zlv")->property("iconImageName");
    EXPECT_EQ(style().layerWithIdentifier("layer_fresh_zlv")->property("iconImageName"),
              ZLVMapExpression::constant("kiosk-icon"));
    // Since its image was not taken, "known" keeps the icon of the template, not the constant
    // "poi".
    EXPECT_EQ(style().layerWithIdentifier("layer_known_zlv")->property("iconImageName"), templateIcon);

    map->setMapAccessibilityElementsRefreshRate(ZLVMapViewAccessibilityElementsRefreshRate::onRegionChange);
    map->addCustomLayer(nameless);
    EXPECT_EQ(style().layerWithIdentifier("layer_nameless_zlv")->property("iconImageName"), templateIcon);
    // Only layers added while the rate is on are listed: "fresh" and "known" came earlier and stay
    // out. The new one goes last.
    auto expected = markers;
    expected.push_back("layer_nameless_zlv");
    EXPECT_EQ(map->markerLayerIdentifiers(), expected);
    map->removeCustomLayer("nameless");
    EXPECT_EQ(map->markerLayerIdentifiers(), markers);
    map->setMapAccessibilityElementsRefreshRate(ZLVMapViewAccessibilityElementsRefreshRate::none);
    // "fresh" was never listed, so removing it must leave the list as it is.
    map->removeCustomLayer("fresh");
    EXPECT_EQ(map->markerLayerIdentifiers(), markers);
}

TEST_F(MapViewCustomContentTest, AReloadedStyleGetsTheCustomFeaturesBack) {
    map->addCustomLayer(ZLVMapFillLayer("walls"));
    map->addCustomFeatures({kiosk()}, "walls");
    map->addAnnotations({annotation("A")});
    // Taken from the view before the reload, as the old style's source is gone afterwards.
    const auto shapes = map->customFeatureShapes();
    reload();
    // The source is filled during the reload, before any layer exists to draw it.
    EXPECT_EQ(shapesOf("source_custom_features_zlv"), shapes);
    // The style layer is the controller's to add again; then the features show.
    EXPECT_FALSE(style().layerWithIdentifier("layer_walls_zlv"));
    map->addCustomLayer(ZLVMapFillLayer("walls"));
    EXPECT_TRUE(style().layerWithIdentifier("layer_walls_zlv"));
    // Adding the layer again neither doubles the features nor drops them.
    EXPECT_EQ(shapesOf("source_custom_features_zlv"), shapes);
}

TEST_F(MapViewCustomContentTest, NothingHappensWithoutTheCustomFeaturesSource) {
    style().removeSource(style().sourceWithIdentifier("source_custom_features_zlv"));
    // Read after the source is removed, so that only changes made by the calls below could move
    // it.
    const uint64_t revision = style().revision();
    map->addCustomLayer(ZLVMapFillLayer("walls"));
    map->addCustomFeatures({kiosk()}, "walls");
    map->removeAllCustomFeatures();
    EXPECT_EQ(style().revision(), revision);
    // Nor does the view remember the feature, so a later reload has nothing to bring back.
    EXPECT_TRUE(map->customFeaturesMapId().empty());
}
