/*
 * Decides whether a point or a rectangle meets a feature as a style layer shows it. hitsPoint and
 * hitsRect both enter hitTestFeature, where a null rectangle selects the point test. It descends
 * into shape collections, projects coordinates to view points, so that widths and radii in points
 * compare directly with distances, and chooses a test by layer kind: areas by ring crossings,
 * lines by distance to segments, circles and symbols by their reach around a centre. The first hit
 * ends the search.
 */
#include "platform/map/ZLVMapFeatureHitTest.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using HitRing = std::vector<ZLVPoint>;

HitRing hitTestProjected(const ZLVMapFeature::Ring& ring, const ZLVMapViewport& viewport) {
    HitRing points;
    points.reserve(ring.size());
    for (const auto& coordinate : ring) {
        points.push_back(viewport.pointForCoordinate(coordinate));
    }
    return points;
}

double hitTestSegmentDistance(const ZLVPoint& point, const ZLVPoint& a, const ZLVPoint& b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    // The position along ab of the point nearest to `point`, 0 at a and 1 at b; a segment of no
    // length uses a.
    double t = lengthSquared > 0 ? ((point.x - a.x) * dx + (point.y - a.y) * dy) / lengthSquared : 0.0;
    // Clamping keeps the nearest point on the segment: from (0, 0) to (10, 0), point (13, 4) has t
    // = 1.3, cut to 1, and distance hypot(3, 4) = 5.
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(point.x - (a.x + t * dx), point.y - (a.y + t * dy));
}

// Even-odd crossing test over every ring.
bool hitTestInsideRings(const ZLVPoint& point, const std::vector<HitRing>& rings) {
    bool inside = false;
    for (const auto& ring : rings) {
        // `j` trails `i` and starts at the last point, so the edge back to the start is tested
        // whether or not the ring repeats its first point.
        for (size_t i = 0, j = ring.empty() ? 0 : ring.size() - 1; i < ring.size(); j = i++) {
            const ZLVPoint& a = ring[i];
            const ZLVPoint& b = ring[j];
            // An edge counts only when its ends lie on different sides of the point's height; this
            // leaves out horizontal edges, which would divide by zero below. In a square from 0 to
            // 10 with a hole from 4 to 6, (5, 5) crosses the edges at x 6 and x 10, and two flips
            // leave it outside.
            if ((a.y > point.y) != (b.y > point.y) &&
                point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x) {
                inside = !inside;
            }
        }
    }
    return inside;
}

// Whether segments ab and cd share a point.
bool hitTestSegmentsMeet(const ZLVPoint& a, const ZLVPoint& b, const ZLVPoint& c, const ZLVPoint& d) {
    // The sign tells on which side of the line through o and p the point q lies; 0 means on it.
    const auto cross = [](const ZLVPoint& o, const ZLVPoint& p, const ZLVPoint& q) {
        return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
    };
    // Only a bounding box test, so it proves q is on the segment just when q is already known to
    // be on its line.
    const auto within = [](const ZLVPoint& o, const ZLVPoint& p, const ZLVPoint& q) {
        return std::min(o.x, p.x) <= q.x && q.x <= std::max(o.x, p.x) && std::min(o.y, p.y) <= q.y &&
               q.y <= std::max(o.y, p.y);
    };
    const double d1 = cross(c, d, a);
    const double d2 = cross(c, d, b);
    const double d3 = cross(a, b, c);
    const double d4 = cross(a, b, d);
    // A true crossing, with the ends of each segment on opposite sides of the other. For (0,
    // 0)-(4, 4) and (0, 4)-(4, 0) the four values are -16, 16, 16 and -16.
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) {
        return true;
    }
    // An end exactly on the other segment counts too, which covers touching ends and overlapping
    // collinear segments. Collinear segments with a gap between them fail every `within`.
    return (d1 == 0 && within(c, d, a)) || (d2 == 0 && within(c, d, b)) || (d3 == 0 && within(a, b, c)) ||
           (d4 == 0 && within(a, b, d));
}

bool hitTestSegmentMeetsRect(const ZLVPoint& a, const ZLVPoint& b, const ZLVRect& rect) {
    // Needed for a segment wholly inside, which crosses none of the four edges tested below.
    if (rect.contains(a) || rect.contains(b)) {
        return true;
    }
    const ZLVPoint corners[4] = {{rect.minX(), rect.minY()},
                                 {rect.maxX(), rect.minY()},
                                 {rect.maxX(), rect.maxY()},
                                 {rect.minX(), rect.maxY()}};
    for (int i = 0; i < 4; ++i) {
        if (hitTestSegmentsMeet(a, b, corners[i], corners[(i + 1) % 4])) {
            return true;
        }
    }
    return false;
}

ZLVRect hitTestGrown(const ZLVRect& rect, double margin) {
    // The margin is added on both sides, hence twice in the size: a span from 10 to 30 with margin
    // 3 becomes 7 to 33.
    return {rect.minX() - margin, rect.minY() - margin, rect.maxX() - rect.minX() + 2 * margin,
            rect.maxY() - rect.minY() + 2 * margin};
}

// The lines a line layer draws of a feature: polylines, and the rings of polygons.
std::vector<HitRing> hitTestLines(const ZLVMapFeature& feature, const ZLVMapViewport& viewport) {
    std::vector<HitRing> lines;
    // An outline runs back to its first point.
    const auto addRing = [&](const ZLVMapFeature::Ring& ring) {
        HitRing line = hitTestProjected(ring, viewport);
        // Only an open ring gets its first point again; a closed one would gain a segment of no
        // length.
        if (line.size() > 1 && !(line.front() == line.back())) {
            line.push_back(line.front());
        }
        lines.push_back(std::move(line));
    };
    const auto addPolygon = [&](const ZLVMapFeature& polygon) {
        addRing(polygon.coordinates());
        for (const auto& ring : polygon.interiorRings()) {
            addRing(ring);
        }
    };
    switch (feature.kind()) {
    case ZLVMapFeature::Kind::polyline:
        lines.push_back(hitTestProjected(feature.coordinates(), viewport));
        break;
    case ZLVMapFeature::Kind::multiPolyline:
        for (const auto& member : feature.members()) {
            lines.push_back(hitTestProjected(member.coordinates(), viewport));
        }
        break;
    case ZLVMapFeature::Kind::polygon:
        addPolygon(feature);
        break;
    case ZLVMapFeature::Kind::multiPolygon:
        for (const auto& member : feature.members()) {
            addPolygon(member);
        }
        break;
    default:
        break;
    }
    return lines;
}

// The areas a fill layer draws: one list of rings per polygon.
std::vector<std::vector<HitRing>> hitTestAreas(const ZLVMapFeature& feature, const ZLVMapViewport& viewport) {
    // Polygons stay apart so that overlapping ones of the same feature do not cancel out in the
    // even-odd test.
    std::vector<std::vector<HitRing>> areas;
    const auto addPolygon = [&](const ZLVMapFeature& polygon) {
        std::vector<HitRing> rings = {hitTestProjected(polygon.coordinates(), viewport)};
        for (const auto& ring : polygon.interiorRings()) {
            rings.push_back(hitTestProjected(ring, viewport));
        }
        areas.push_back(std::move(rings));
    };
    if (feature.kind() == ZLVMapFeature::Kind::polygon) {
        addPolygon(feature);
    } else if (feature.kind() == ZLVMapFeature::Kind::multiPolygon) {
        for (const auto& member : feature.members()) {
            addPolygon(member);
        }
    }
    return areas;
}

HitRing hitTestPoints(const ZLVMapFeature& feature, const ZLVMapViewport& viewport) {
    if (feature.kind() == ZLVMapFeature::Kind::point) {
        return {viewport.pointForCoordinate(feature.coordinate())};
    }
    if (feature.kind() == ZLVMapFeature::Kind::pointCollection) {
        return hitTestProjected(feature.coordinates(), viewport);
    }
    return {};
}

// The test of one drawn piece: `rect` given for a rectangle query, else the point query at `point`.
bool hitTestFeature(const ZLVMapFeature& feature, const ZLVMapStyleLayer& layer,
                    const ZLVMapViewport& viewport, const ZLVPoint& point, const ZLVRect* rect) {
    if (feature.kind() == ZLVMapFeature::Kind::shapeCollection) {
        for (const auto& member : feature.members()) {
            if (hitTestFeature(member, layer, viewport, point, rect)) {
                return true;
            }
        }
        return false;
    }
    if (!layer.drawsKind(feature.kind())) {
        return false;
    }
    const ZLVMapAttributes& attributes = feature.attributes();
    switch (layer.kind()) {
    case ZLVMapStyleLayer::Kind::fill:
    case ZLVMapStyleLayer::Kind::fillExtrusion:
        for (const auto& rings : hitTestAreas(feature, viewport)) {
            if (!rect) {
                if (hitTestInsideRings(point, rings)) {
                    return true;
                }
                continue;
            }
            const ZLVPoint corner{rect->minX(), rect->minY()};
            // One corner is enough: when no edge meets the rectangle, it lies wholly inside or
            // wholly outside the area, and within a hole counts as outside. A polygon lying inside
            // the rectangle is found by the edge loop instead.
            if (hitTestInsideRings(corner, rings)) {
                return true;
            }
            for (const auto& ring : rings) {
                for (size_t i = 0, j = ring.empty() ? 0 : ring.size() - 1; i < ring.size(); j = i++) {
                    if (hitTestSegmentMeetsRect(ring[j], ring[i], *rect)) {
                        return true;
                    }
                }
            }
        }
        return false;
    case ZLVMapStyleLayer::Kind::line: {
        const double halfWidth =
            layer.numberProperty("lineWidth", attributes, ZLVMapFeatureHitTest::kDefaultLineWidth) / 2.0;
        for (const auto& line : hitTestLines(feature, viewport)) {
            // The sum stands on the left because `line.size() - 1` would wrap around for an empty
            // line.
            for (size_t i = 0; i + 1 < line.size(); ++i) {
                // The line is tested as a bare centre line, with the rectangle grown by half the
                // width or the distance compared with it: a width of 6 hits up to 3 points away.
                if (rect ? hitTestSegmentMeetsRect(line[i], line[i + 1], hitTestGrown(*rect, halfWidth))
                         : hitTestSegmentDistance(point, line[i], line[i + 1]) <= halfWidth) {
                    return true;
                }
            }
        }
        return false;
    }
    case ZLVMapStyleLayer::Kind::circle:
    case ZLVMapStyleLayer::Kind::symbol: {
        const bool isCircle = layer.kind() == ZLVMapStyleLayer::Kind::circle;
        // For a point query, circles reach by true distance and symbols by a square: with a reach
        // of 10, an offset of (8, 8) is about 11.3 away, so it misses a circle but hits a symbol.
        const double reach = isCircle ? layer.numberProperty("circleRadius", attributes,
                                                             ZLVMapFeatureHitTest::kDefaultCircleRadius)
                                      : ZLVMapFeatureHitTest::kSymbolSize / 2.0;
        for (const auto& centre : hitTestPoints(feature, viewport)) {
            if (rect) {
                if (hitTestGrown(*rect, reach).contains(centre)) {
                    return true;
                }
            } else if (isCircle
                           ? std::hypot(point.x - centre.x, point.y - centre.y) <= reach
                           : std::abs(point.x - centre.x) <= reach && std::abs(point.y - centre.y) <= reach) {
                return true;
            }
        }
        return false;
    }
    }
    return false;
}

} // namespace

bool ZLVMapFeatureHitTest::hitsPoint(const ZLVMapFeature& feature, const ZLVMapStyleLayer& layer,
                                     const ZLVMapViewport& viewport, const ZLVPoint& point) {
    return hitTestFeature(feature, layer, viewport, point, nullptr);
}

bool ZLVMapFeatureHitTest::hitsRect(const ZLVMapFeature& feature, const ZLVMapStyleLayer& layer,
                                    const ZLVMapViewport& viewport, const ZLVRect& rect) {
    // The empty point is never read once a rectangle is given.
    return hitTestFeature(feature, layer, viewport, {}, &rect);
}
