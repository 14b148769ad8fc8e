// The web-map camera: metres per point against the published zoom-level table of 256-point tiles,
// points and coordinates converted both ways, bounds fitted so that their corners are on screen, and
// altitudes that give back their zoom level.
#include "platform/map/ZLVMapViewport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "platform/map/ZLVMapCamera.h"
#include "platform/map/ZLVMapProjection.h"

namespace {

// Metres per pixel at the equator of web maps with 256-pixel tiles, zoom levels 0 to 20, as the
// zoom-level table of the OpenStreetMap wiki lists them (rounded there as here).
constexpr std::array<double, 21> kMapZoomTableMetres = {
    156543.03, 78271.52, 39135.76, 19567.88, 9783.94, 4891.97, 2445.98, 1222.99, 611.50, 305.75, 152.87,
    76.437,    38.219,   19.109,   9.5546,   4.7773,  2.3887,  1.1943,  0.5972,  0.2986, 0.1493};

TEST(MapCameraTest, MetresPerPointFollowTheZoomTable) {
    for (size_t zoom = 0; zoom < kMapZoomTableMetres.size(); ++zoom) {
        const double table = kMapZoomTableMetres[zoom];
        // The table keeps four or more significant figures.
        const double tolerance = table * 4e-4;
        EXPECT_NEAR(ZLVMapProjection::metersPerPoint(0.0, static_cast<double>(zoom)), table, tolerance)
            << zoom;
        // Away from the equator a point spans cos(latitude) times as much.
        EXPECT_NEAR(ZLVMapProjection::metersPerPoint(41.4, static_cast<double>(zoom)),
                    table * std::cos(41.4 * std::numbers::pi / 180.0), tolerance)
            << zoom;
    }
    const ZLVMapViewport viewport{{390, 844}, {41.4, 2.17}, 19, 0, 0};
    EXPECT_NEAR(viewport.metersPerPointAtLatitude(41.4), 0.2986 * 0.750111, 1e-4);
}

TEST(MapCameraTest, PointsAndCoordinatesConvertBothWays) {
    for (double direction : {0.0, 33.0, 90.0, 271.5}) {
        const ZLVMapViewport viewport{{390, 844}, {30.2932, 120.0752}, 18.4, direction, 0};
        const ZLVPoint middle = viewport.pointForCoordinate(viewport.center);
        EXPECT_NEAR(middle.x, 195, 1e-6);
        EXPECT_NEAR(middle.y, 422, 1e-6);
        for (const ZLVPoint point : {ZLVPoint{0, 0}, ZLVPoint{390, 844}, ZLVPoint{12.5, 700.25}}) {
            const ZLVLocationCoordinate2D coordinate = viewport.coordinateForPoint(point);
            const ZLVPoint back = viewport.pointForCoordinate(coordinate);
            const ZLVLocationCoordinate2D again = viewport.coordinateForPoint(back);
            EXPECT_NEAR(again.latitude, coordinate.latitude, 1e-9);
            EXPECT_NEAR(again.longitude, coordinate.longitude, 1e-9);
            EXPECT_NEAR(back.x, point.x, 1e-6);
            EXPECT_NEAR(back.y, point.y, 1e-6);
        }
    }
    // North up: north is up and east is right; facing east, north is on the left.
    const ZLVMapViewport northUp{{400, 400}, {0, 0}, 10, 0, 0};
    EXPECT_LT(northUp.pointForCoordinate({0.01, 0}).y, 200);
    EXPECT_GT(northUp.pointForCoordinate({0, 0.01}).x, 200);
    const ZLVMapViewport eastUp{{400, 400}, {0, 0}, 10, 90, 0};
    EXPECT_LT(eastUp.pointForCoordinate({0.01, 0}).x, 200);
    EXPECT_LT(eastUp.pointForCoordinate({0, 0.01}).y, 200);
    // At zoom 10 a degree of longitude at the equator is 256 * 1024 / 360 points.
    EXPECT_NEAR(northUp.pointForCoordinate({0, 0.01}).x - 200, 256.0 * 1024 / 360 * 0.01, 1e-9);
}

TEST(MapCameraTest, FittedBoundsShowAllFourCorners) {
    // The sample mall's outline, in a phone-sized view, at several headings and paddings.
    const ZLVMapCoordinateBounds mall{{30.291980, 120.073456}, {30.294062, 120.076601}};
    for (double direction : {0.0, 30.0, 90.0}) {
        for (const ZLVEdgeInsets padding : {ZLVEdgeInsets{}, ZLVEdgeInsets{50, 10, 100, 20}}) {
            const ZLVMapViewport start{{390, 844}, {0, 0}, 3, direction, 0};
            const ZLVMapViewport fitted = start.fitting(mall, padding, 0, 22);
            double tightest = 1e9;
            for (const ZLVLocationCoordinate2D corner :
                 {mall.southWest, mall.northEast,
                  ZLVLocationCoordinate2D{mall.southWest.latitude, mall.northEast.longitude},
                  ZLVLocationCoordinate2D{mall.northEast.latitude, mall.southWest.longitude}}) {
                const ZLVPoint point = fitted.pointForCoordinate(corner);
                EXPECT_GE(point.x, padding.left - 1e-6) << direction;
                EXPECT_LE(point.x, 390 - padding.right + 1e-6) << direction;
                EXPECT_GE(point.y, padding.top - 1e-6) << direction;
                EXPECT_LE(point.y, 844 - padding.bottom + 1e-6) << direction;
                tightest = std::min({tightest, point.x - padding.left, 390 - padding.right - point.x,
                                     point.y - padding.top, 844 - padding.bottom - point.y});
            }
            // As large as fits: some corner touches the room's edge.
            EXPECT_NEAR(tightest, 0, 1e-6) << direction;
        }
    }
    // Limits win over the fit; a single point fits at the maximum.
    const ZLVMapViewport start{{390, 844}, {0, 0}, 3, 0, 0};
    EXPECT_EQ(start.fitting(mall, {}, 0, 16).zoomLevel, 16);
    const ZLVMapViewport point = start.fitting({{30.29, 120.07}, {30.29, 120.07}}, {}, 0, 21);
    EXPECT_EQ(point.zoomLevel, 21);
    EXPECT_NEAR(point.center.latitude, 30.29, 1e-9);
    // No room left: the zoom level stays.
    EXPECT_EQ(start.fitting(mall, {500, 0, 500, 0}, 0, 22).zoomLevel, 3);
}

TEST(MapCameraTest, AltitudeAndZoomLevelBelongTogether) {
    const ZLVSize size{390, 844};
    for (double pitch : {0.0, 45.0}) {
        const double altitude = ZLVMapCamera::altitudeForZoomLevel(18.25, pitch, 30.29, size);
        EXPECT_NEAR(ZLVMapCamera::zoomLevelForAltitude(altitude, pitch, 30.29, size), 18.25, 1e-12);
    }
    // Looking straight down the eye stands as high as the view's height spans on the ground.
    EXPECT_NEAR(ZLVMapCamera::altitudeForZoomLevel(19, 0, 0, size),
                844 * ZLVMapProjection::metersPerPoint(0, 19), 1e-9);
    EXPECT_TRUE(std::isnan(ZLVMapCamera::zoomLevelForAltitude(100, 0, 0, {390, 0})));
    EXPECT_TRUE(std::isnan(ZLVMapCamera::zoomLevelForAltitude(0, 0, 0, size)));
}

} // namespace
