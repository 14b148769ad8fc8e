// The prepared ring answers exactly as the free point-in-polygon test does, on rings from a few metres to
// a hundred kilometres across, anywhere on the globe, for points far away, near the box, on vertices and
// on edges.
#include "engine/model/__ZLVPlanarRing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "engine/model/__ZLVGeometricAlgorithms.h"
#include "support/LogCapture.h"

namespace {

// Places the vertices at evenly growing angles around the centre, each at a random 0.3 to 1.0 of
// the given size. The ring is therefore jagged and full of dents but does not cross itself. Its
// first point is repeated at the end, so it holds count + 1 points.
std::vector<__ZLVGeoPoint> starRing(std::mt19937& random, double latitude, double longitude, double metres,
                                    int count) {
    std::uniform_real_distribution<double> radius(0.3, 1.0);
    const double degreesPerMetre = 1.0 / 111000.0;
    // A degree of longitude shrinks with the cosine of the latitude: at 60 degrees it covers half
    // the metres, so the offset in degrees is doubled. The ring then keeps its shape in metres.
    const double longitudeScale = 1 / std::cos(latitude * std::numbers::pi / 180);
    std::vector<__ZLVGeoPoint> ring;
    for (int i = 0; i < count; ++i) {
        const double angle = 2 * std::numbers::pi * i / count;
        const double r = metres * radius(random);
        double lon = longitude + r * std::cos(angle) * degreesPerMetre * longitudeScale;
        // Brings a longitude that ran past the antimeridian back into range, for example 180.0001
        // to -179.9999.
        lon = lon > 180 ? lon - 360 : (lon < -180 ? lon + 360 : lon);
        ring.emplace_back(latitude + r * std::sin(angle) * degreesPerMetre, lon);
    }
    ring.push_back(ring.front());
    return ring;
}

TEST(PlanarRingTest, SameAnswersAsTheFreeTest) {
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(20261216);
    std::uniform_real_distribution<double> latitude(-85, 85), longitude(-180, 180), unit(0, 1);
    const double sizes[] = {5, 60, 800, 12000, 100000};
    size_t inside = 0, total = 0;
    for (int round = 0; round < 60; ++round) {
        // Sizes repeat every five rounds and antimeridian rings every six, so over 60 rounds each
        // size meets the antimeridian twice. The vertex parameter grows from 4 to 181.
        const double size = sizes[round % 5];
        const double lat = latitude(random);
        // Every sixth ring straddles the antimeridian.
        const double lon = round % 6 == 0 ? 179.9999 : longitude(random);
        const std::vector<__ZLVGeoPoint> ring = starRing(random, lat, lon, size, 4 + round * 3);
        const __ZLVPlanarRing prepared(ring);

        std::vector<__ZLVGeoPoint> points;
        // Samples reach 2.5 times the ring's size from its centre, so they fall inside, near and
        // clearly outside it.
        const double spread = 2.5 * size / 111000.0;
        for (int i = 0; i < 400; ++i) {
            const double plat = lat + (2 * unit(random) - 1) * spread;
            double plon = lon + (2 * unit(random) - 1) * spread / std::cos(lat * std::numbers::pi / 180);
            plon = plon > 180 ? plon - 360 : (plon < -180 ? plon + 360 : plon);
            points.emplace_back(plat, plon);
        }
        for (size_t i = 0; i + 1 < ring.size(); ++i) {
            const __ZLVGeoPoint& a = ring[i];
            const __ZLVGeoPoint& b = ring[i + 1];
            points.push_back(a);
            // An edge over the antimeridian is skipped here: halfway between 179.9 and -179.9 the
            // plain average is 0, on the other side of the globe.
            if (std::fabs(a.getLon() - b.getLon()) < 180) {
                // The step of 1e-9 gives points almost on a vertex, where rounding is most likely
                // to tell two methods apart.
                for (double t : {0.5, 0.25, 1e-9}) {
                    points.emplace_back(a.getLat() + t * (b.getLat() - a.getLat()),
                                        a.getLon() + t * (b.getLon() - a.getLon()));
                }
            }
        }
        // Two far points: one mirrored across the equator, one half a turn around the globe.
        points.emplace_back(-lat, lon);
        points.emplace_back(lat, lon > 0 ? lon - 180 : lon + 180);
        for (const __ZLVGeoPoint& point : points) {
            const bool expected = __ZLVGeometricAlgorithms::isPointInPolygon(point, ring);
            ASSERT_EQ(prepared.contains(point), expected)
                << "ring " << round << " at " << lat << ", " << lon << ": point " << point.getLat() << ", "
                << point.getLon();
            inside += expected;
            ++total;
        }
    }
    // Both answers occur often enough for the comparison to mean something.
    EXPECT_GT(inside, total / 10);
    EXPECT_LT(inside, total - total / 10);
}

TEST(PlanarRingTest, RingsTheFreeTestRefusesAreRefusedAlike) {
    // Capturing starts before the rings are built, so the warning counts whether the constructor
    // or contains gives it.
    LogCapture log;
    const __ZLVPlanarRing tooShort({__ZLVGeoPoint(46, 14), __ZLVGeoPoint(46.001, 14)});
    EXPECT_FALSE(tooShort.contains(__ZLVGeoPoint(46.0005, 14)));
    // One unset vertex makes the whole ring answer false; it is not just left out of the ring.
    const __ZLVPlanarRing withInvalid(
        {__ZLVGeoPoint(46, 14), __ZLVGeoPoint(), __ZLVGeoPoint(46.001, 14.001), __ZLVGeoPoint(46, 14)});
    EXPECT_FALSE(withInvalid.contains(__ZLVGeoPoint(46.0005, 14.0005)));
    EXPECT_TRUE(
        log.contains("Not all vertices of the given polygon has valid geo-coordinates, will return false"));
}

} // namespace
