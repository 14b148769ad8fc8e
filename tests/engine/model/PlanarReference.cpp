/*
 * Works out planar answers the slow way, by testing a query against every wall in a flat list, and
 * builds random layouts to query. Callers first flatten their polygons with wallsOf and pass that
 * list to the other queries, so rings and holes no longer matter there. The inside test counts
 * crossings, which makes wall order and direction irrelevant and lets the layouts reverse rings
 * freely. Nothing is kept between calls: all randomness comes from the caller's generator, so the
 * order of draws decides which layout a seed gives.
 */
#include "PlanarReference.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace PlanarReference {

namespace {

constexpr double kPi = 3.141592653589793;

double cross(double ax, double ay, double bx, double by) {
    return ax * by - ay * bx;
}

double distanceToSegment(const __ZLVPoint& p, const __ZLVLine& s) {
    const __ZLVPoint a = s.getStart();
    const __ZLVPoint d = s.getEnd() - a;
    const double lengthSquared = d.getX() * d.getX() + d.getY() * d.getY();
    // A segment of zero length keeps t = 0 and is measured as its start point, which avoids a
    // division by zero. Otherwise the projection is clamped to the ends: for p = (5, 4) and a
    // segment from (0, 0) to (2, 0), t = 10 / 4 becomes 1 and the distance is 5, to (2, 0).
    double t = 0;
    if (lengthSquared > 0) {
        t = std::clamp(((p - a).getX() * d.getX() + (p - a).getY() * d.getY()) / lengthSquared, 0.0, 1.0);
    }
    return p.distanceTo(a + d * t);
}

std::vector<__ZLVPoint> maybeReversed(std::vector<__ZLVPoint> ring, std::mt19937& rng) {
    if (std::bernoulli_distribution(0.5)(rng)) {
        std::reverse(ring.begin(), ring.end());
    }
    return ring;
}

// A star-shaped ring about `centre`; with at least five corners and radii from 2 it holds the disc
// of radius 1.6, which keeps the holes (radii up to 1.5) inside.
std::vector<__ZLVPoint> star(std::mt19937& rng, const __ZLVPoint& centre, double minRadius, double maxRadius,
                             int minCorners) {
    const int corners = std::uniform_int_distribution<int>(minCorners, 12)(rng);
    std::uniform_real_distribution<double> radius(minRadius, maxRadius);
    const double turn = std::uniform_real_distribution<double>(0, 2 * kPi)(rng);
    std::vector<__ZLVPoint> ring;
    for (int i = 0; i < corners; ++i) {
        // Angles only grow with i, so the ring runs counter-clockwise and does not cross itself,
        // however much the radii vary.
        const double angle = turn + 2 * kPi * i / corners;
        const double r = radius(rng);
        ring.push_back(centre + __ZLVPoint(std::cos(angle) * r, std::sin(angle) * r));
    }
    return ring;
}

} // namespace

std::vector<__ZLVLine> wallsOf(const __ZLVMultiPolygon& polygons) {
    std::vector<__ZLVLine> walls;
    const auto addRing = [&](const std::vector<__ZLVPoint>& ring) {
        for (size_t i = 0; i < ring.size(); ++i) {
            // The modulo joins the last corner to the first. A ring that already repeats its first
            // corner gets a closing edge of zero length, dropped by the length test below.
            const __ZLVLine wall(ring[i], ring[(i + 1) % ring.size()]);
            if (wall.getLength() > 0) {
                walls.push_back(wall);
            }
        }
    };
    for (const auto& polygon : polygons) {
        addRing(polygon.getOuter());
        for (const auto& inner : polygon.getInners()) {
            addRing(inner);
        }
    }
    return walls;
}

bool isInside(const std::vector<__ZLVLine>& walls, const __ZLVPoint& p) {
    bool inside = false;
    for (const auto& w : walls) {
        const double ay = w.getStartY(), by = w.getEndY();
        // An end at exactly the height of p counts as below it, so a corner shared by two walls is
        // not counted twice. With p at y = 1, a wall from y = 0 to 1 is skipped and the next, from
        // 1 to 2, is counted. Horizontal walls never pass, so by - ay is not zero in the division.
        if ((ay > p.getY()) != (by > p.getY())) {
            const double x = w.getStartX() + (w.getEndX() - w.getStartX()) * (p.getY() - ay) / (by - ay);
            if (p.getX() < x) {
                inside = !inside;
            }
        }
    }
    return inside;
}

std::vector<__ZLVBspIntersection> pieces(const std::vector<__ZLVLine>& walls, const __ZLVLine& segment) {
    const double sx = segment.getStartX(), sy = segment.getStartY();
    const double dx = segment.getEndX() - sx, dy = segment.getEndY() - sy;
    std::vector<double> cuts{0.0, 1.0};
    for (const auto& w : walls) {
        const double wx = w.getEndX() - w.getStartX(), wy = w.getEndY() - w.getStartY();
        const double denominator = cross(dx, dy, wx, wy);
        // A wall parallel to the segment adds no cut, even when it lies on the same line.
        if (denominator == 0) {
            continue;
        }
        const double ax = w.getStartX() - sx, ay = w.getStartY() - sy;
        const double t = cross(ax, ay, wx, wy) / denominator;
        const double u = cross(ax, ay, dx, dy) / denominator;
        // t excludes the ends because 0 and 1 are already in the list. u includes them, so a
        // crossing through a corner may be recorded by both walls; the filtering below joins such
        // cuts.
        if (t > 0 && t < 1 && u >= 0 && u <= 1) {
            cuts.push_back(t);
        }
    }
    std::sort(cuts.begin(), cuts.end());
    // Cuts closer than the tree's 1e-6 m tolerance are one (coincident walls of touching obstacles,
    // both sides of a hairline gap).
    const double minimumStep = 1e-6 / segment.getLength();
    std::vector<double> kept{0.0};
    for (const double t : cuts) {
        if (t - kept.back() >= minimumStep) {
            kept.push_back(t);
        }
    }
    // The end of the segment must stay even if 1.0 was dropped for being too close to the cut
    // before it. On a 2 m segment the step is 5e-7, so cuts 0, 0.4, 0.4000001, 1 become 0, 0.4, 1.
    // A segment shorter than 1e-6 m keeps a single cut and gives no pieces.
    kept.back() = 1.0;
    cuts = kept;
    const auto at = [&](double t) { return __ZLVPoint(sx + dx * t, sy + dy * t); };
    std::vector<__ZLVBspIntersection> result;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        // No wall is crossed between two kept cuts, apart from those joined above, so the middle
        // speaks for the whole piece.
        const bool inside = isInside(walls, at((cuts[i] + cuts[i + 1]) / 2));
        // A wall shared by two rooms leaves both sides inside, so the piece is extended across it
        // instead of starting a new one.
        if (!result.empty() && result.back().isInside == inside) {
            result.back().line = __ZLVLine(result.back().line.getStart(), at(cuts[i + 1]));
        } else {
            result.push_back({__ZLVLine(at(cuts[i]), at(cuts[i + 1])), inside});
        }
    }
    return result;
}

double distance(const std::vector<__ZLVLine>& walls, const __ZLVPoint& p) {
    // With no walls the result stays infinite.
    double best = std::numeric_limits<double>::infinity();
    for (const auto& w : walls) {
        best = std::min(best, distanceToSegment(p, w));
    }
    return best;
}

bool isClear(const std::vector<__ZLVLine>& walls, const __ZLVPoint& p, double margin) {
    return std::all_of(walls.begin(), walls.end(),
                       [&](const __ZLVLine& w) { return distanceToSegment(p, w) > margin; });
}

bool isClear(const std::vector<__ZLVLine>& walls, const __ZLVLine& segment, double margin) {
    // Only end points are measured, so a segment that properly crosses a wall still passes. Two
    // segments that do not cross are closest at an end point of one of them, so these checks also
    // rule out near misses.
    if (!isClear(walls, segment.getStart(), margin) || !isClear(walls, segment.getEnd(), margin)) {
        return false;
    }
    return std::all_of(walls.begin(), walls.end(), [&](const __ZLVLine& w) {
        return distanceToSegment(w.getStart(), segment) > margin &&
               distanceToSegment(w.getEnd(), segment) > margin;
    });
}

__ZLVMultiPolygon randomRooms(std::mt19937& rng, double originX, double originY) {
    const double size = std::uniform_real_distribution<double>(2, 5)(rng);
    const int cells = std::uniform_int_distribution<int>(3, 7)(rng);
    __ZLVMultiPolygon rooms;
    for (int i = 0; i < cells; ++i) {
        for (int j = 0; j < cells; ++j) {
            if (std::bernoulli_distribution(0.5)(rng)) {
                const double x = originX + i * size, y = originY + j * size;
                rooms.emplace_back(
                    maybeReversed({{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}}, rng));
            }
        }
    }
    return rooms;
}

__ZLVMultiPolygon randomStars(std::mt19937& rng, double originX, double originY) {
    const int cells = std::uniform_int_distribution<int>(1, 4)(rng);
    __ZLVMultiPolygon stars;
    for (int i = 0; i < cells; ++i) {
        for (int j = 0; j < cells; ++j) {
            // Cells are 10 wide and outer radii stay below 4.5, so stars in neighbouring cells
            // cannot touch: one centred at x = 5 ends before 9.5 and the next starts after 10.5.
            const __ZLVPoint centre(originX + 10 * i + 5, originY + 10 * j + 5);
            std::vector<std::vector<__ZLVPoint>> holes;
            if (std::bernoulli_distribution(0.4)(rng)) {
                holes.push_back(maybeReversed(star(rng, centre, 0.5, 1.5, 3), rng));
            }
            stars.emplace_back(maybeReversed(star(rng, centre, 2, 4.5, 5), rng), holes);
        }
    }
    return stars;
}

__ZLVPoint randomPoint(std::mt19937& rng, double minX, double minY, double maxX, double maxY) {
    // Braces evaluate from left to right, so x is drawn before y and a seed gives the same point
    // everywhere the distribution behaves alike.
    return {std::uniform_real_distribution<double>(minX, maxX)(rng),
            std::uniform_real_distribution<double>(minY, maxY)(rng)};
}

} // namespace PlanarReference
