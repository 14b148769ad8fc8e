// How a map view's snapshot draws each kind of layer, on a small set of shapes placed at known points of
// the view: a fill with its hole open, a line in the colour its feature's attribute names, a circle with
// its ring outside the disc, and a shape collection drawn member by member by the layers of each kind.
#include "platform/map/ZLVMapFeatureDrawing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "MapTestFixtures.h"
#include "api/TestModeMainLoop.h"
#include "platform/map/ZLVBaseMapView.h"
#include "platform/map/ZLVMapShapeSource.h"
#include "platform/ui/graphics/ZLVSnapshotCanvas.h"
#include "support/SnapshotPicture.h"
#include "support/TempFolder.h"

namespace {

using MapFeatureDrawingTest = TestModeMainLoop;

// The view is 200 by 200 points and every shape is placed by view point, so each probe below can
// name the pixel it reads. The probes compare exact colours, which is why they sit well inside a
// shape or clear of its edge, where no blended edge pixel can reach them.
TEST_F(MapFeatureDrawingTest, EachLayerKindDrawsItsShapesInItsColours) {
    auto map = ZLVBaseMapView::create(std::make_shared<MemoryMapLoader>());
    map->setFrame({0, 0, 200, 200});
    map->setBackgroundColor(ZLVColor::white());
    map->setCenterCoordinate({0, 0}, 20, 0, false);
    map->reportStyleLoaded(ZLVMapStyle::create("drawing"));
    // Converts with the map's camera as it is at the call, so frame, centre and zoom level have to
    // be set before any shape is made. Moving the camera afterwards would shift the shapes away
    // from the probed points.
    const auto at = [&](double x, double y) { return map->convertPointToCoordinate({x, y}); };
    // Corners run clockwise on screen from the top left, and the first is not repeated at the end.
    // The polygon's hole is built by the same lambda and so winds the same way as its outer ring;
    // a fill by nonzero winding alone would paint the hole over.
    const auto square = [&](double left, double top, double right, double bottom) {
        return ZLVMapFeature::Ring{at(left, top), at(right, top), at(right, bottom), at(left, bottom)};
    };
    const auto tagged = [](ZLVMapFeature feature, const char* kind) {
        feature.setAttribute("kind", kind);
        return feature;
    };
    auto line = tagged(ZLVMapFeature::polyline({at(100, 30), at(180, 30)}), "line");
    line.setAttribute("colour", "#00FF00");
    // Only the collection carries the "group" tag, its two members have no attributes at all. A
    // layer therefore has to choose them by the collection's attributes. The shapes keep clear of
    // each other, so the expected colours do not rest on the order of the layers.
    const auto shapes = ZLVMapFeature::shapeCollection({
        tagged(ZLVMapFeature::polygon(square(20, 20, 80, 80), {square(40, 40, 60, 60)}), "area"),
        line,
        tagged(ZLVMapFeature::point(at(140, 140)), "dot"),
        tagged(ZLVMapFeature::shapeCollection(
                   {ZLVMapFeature::point(at(40, 140)), ZLVMapFeature::polygon(square(20, 160, 60, 190))}),
               "group"),
    });
    ASSERT_TRUE(map->style()->addSource(std::make_shared<ZLVMapShapeSource>("shapes", shapes)));
    // Two equalities on the same key; passing one kind twice, as the line layer does, gives a
    // plain single test.
    const auto kindIs = [](const char* first, const char* second) {
        return ZLVMapPredicate::orPredicate(
            {ZLVMapPredicate::equalTo("kind", first), ZLVMapPredicate::equalTo("kind", second)});
    };
    auto areas = std::make_shared<ZLVMapStyleLayer>("areas", ZLVMapStyleLayer::Kind::fill, "shapes");
    areas->setPredicate(kindIs("area", "group"));
    areas->setProperty("fillColor", ZLVMapExpression::constant("#C81E28"));
    auto lines = std::make_shared<ZLVMapStyleLayer>("lines", ZLVMapStyleLayer::Kind::line, "shapes");
    lines->setPredicate(kindIs("line", "line"));
    // The colour is read from each feature's own "colour" attribute, here "#00FF00", while the
    // other layers use constants.
    lines->setProperty("lineColor", ZLVMapExpression::keyPath("colour"));
    // A width of 6 around y = 30 covers 27 to 33, so the probe at y = 34 is already background.
    lines->setProperty("lineWidth", ZLVMapExpression::constant(6));
    auto dots = std::make_shared<ZLVMapStyleLayer>("dots", ZLVMapStyleLayer::Kind::circle, "shapes");
    dots->setPredicate(kindIs("dot", "group"));
    dots->setProperty("circleRadius", ZLVMapExpression::constant(10));
    dots->setProperty("circleColor", ZLVMapExpression::constant("#1E3CDC"));
    // The disc ends 10 points from the centre and the ring runs from 10 to 14. From the centre at
    // x = 140, the probe at 152 is 12 away and meets the ring; the one at 156 is 16 away and meets
    // the background.
    dots->setProperty("circleStrokeWidth", ZLVMapExpression::constant(4));
    dots->setProperty("circleStrokeColor", ZLVMapExpression::constant("#FFC800"));
    for (const auto& layer : {areas, lines, dots}) {
        ASSERT_TRUE(map->style()->addLayer(layer));
    }

    TempFolder folder;
    const std::string file = folder.file("shapes.png");
    ASSERT_TRUE(ZLVSnapshotCanvas::snapshot(*map, file));
    const SnapshotPicture picture = SnapshotPicture::read(file);
    const uint32_t white = SnapshotPicture::opaque(255, 255, 255);
    const uint32_t red = SnapshotPicture::opaque(0xC8, 0x1E, 0x28);
    const uint32_t green = SnapshotPicture::opaque(0, 0xFF, 0);
    const uint32_t blue = SnapshotPicture::opaque(0x1E, 0x3C, 0xDC);
    const uint32_t yellow = SnapshotPicture::opaque(0xFF, 0xC8, 0);
    const struct {
        ZLVPoint point;
        uint32_t color;
        const char* what;
    } probes[] = {
        {{30, 30}, red, "the polygon's inside"},
        {{50, 50}, white, "its hole"},
        {{140, 30}, green, "the line, in its feature's colour"},
        {{140, 34}, white, "beside the line, past half its width"},
        {{140, 140}, blue, "the circle's disc"},
        {{152, 140}, yellow, "the ring outside the disc"},
        {{156, 140}, white, "past the ring"},
        {{40, 140}, blue, "the group's point, drawn by the circle layer"},
        {{40, 175}, red, "the group's polygon, drawn by the fill layer"},
        {{140, 80}, white, "no shape"},
    };
    for (const auto& probe : probes) {
        EXPECT_EQ(picture.at(probe.point), probe.color) << probe.what;
    }
}

} // namespace
