/*
 * Finds the smallest circle around a list of points by taking them in random order and rebuilding
 * the circle only when a point falls outside it. The rebuild is nested: smallestEnclosingCircle
 * fixes one boundary point and calls circleWithOnePoint, which fixes a second and calls
 * circleWithTwoPoints, which looks for a third. Each level rescans only the points visited so far,
 * so the shuffle is what keeps the expected work linear. A negative radius means no circle yet.
 */
#include "engine/model/ZLVSmallestEnclosingCircle.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ZLV {

namespace {

constexpr double kMultiplicativeEpsilon = 1 + 1e-14;
constexpr std::uint_fast32_t kModulus = 2147483647;

struct Vec {
    double x;
    double y;
};

bool isValid(const EnclosingCircle& c) {
    return c.radius >= 0;
}

bool contains(const EnclosingCircle& c, const Vec& p) {
    // The slack is relative, so it vanishes at radius 0: such a circle contains only exact
    // duplicates of its centre.
    return std::hypot(p.x - c.x, p.y - c.y) <= c.radius * kMultiplicativeEpsilon;
}

EnclosingCircle diameterCircle(const Vec& a, const Vec& b) {
    const double cx = (a.x + b.x) * 0.5;
    const double cy = (a.y + b.y) * 0.5;
    // The midpoint is rounded, so the two distances can differ slightly; the larger one covers
    // both ends.
    return {cx, cy, std::max(std::hypot(cx - a.x, cy - a.y), std::hypot(cx - b.x, cy - b.y))};
}

EnclosingCircle circumcircle(const Vec& a, const Vec& b, const Vec& c) {
    // Shift by the centre of the three points' bounding box so the products stay small.
    const double ox = (std::min({a.x, b.x, c.x}) + std::max({a.x, b.x, c.x})) / 2;
    const double oy = (std::min({a.y, b.y, c.y}) + std::max({a.y, b.y, c.y})) / 2;
    const double ax = a.x - ox, ay = a.y - oy;
    const double bx = b.x - ox, by = b.y - oy;
    const double cx = c.x - ox, cy = c.y - oy;
    // Four times the signed area of the triangle: (0, 0), (2, 0), (0, 2) give 8. Zero means
    // collinear or coincident points, which have no circumcircle.
    const double d = (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by)) * 2;
    if (d == 0) {
        return {};
    }
    const double aa = ax * ax + ay * ay;
    const double bb = bx * bx + by * by;
    const double cc = cx * cx + cy * cy;
    const double x = ox + (aa * (by - cy) + bb * (cy - ay) + cc * (ay - by)) / d;
    const double y = oy + (aa * (cx - bx) + bb * (ax - cx) + cc * (bx - ax)) / d;
    const double r =
        std::max({std::hypot(x - a.x, y - a.y), std::hypot(x - b.x, y - b.y), std::hypot(x - c.x, y - c.y)});
    return {x, y, r};
}

// Over points [0, end) with p and q known to lie on the boundary.
EnclosingCircle circleWithTwoPoints(const std::vector<Vec>& points, size_t end, const Vec& p, const Vec& q) {
    const EnclosingCircle base = diameterCircle(p, q);
    EnclosingCircle left;
    EnclosingCircle right;
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    // Every candidate centre lies on the perpendicular bisector of pq, so this cross product
    // orders the centres along it, growing to the left of p to q.
    const auto measure = [&](const EnclosingCircle& c) { return dx * (c.y - p.y) - dy * (c.x - p.x); };
    for (size_t k = 0; k < end; ++k) {
        const Vec& r = points[k];
        if (contains(base, r)) {
            continue;
        }
        const double side = dx * (r.y - p.y) - dy * (r.x - p.x);
        const EnclosingCircle c = circumcircle(p, q, r);
        if (!isValid(c)) {
            continue;
        }
        // The furthest centre on a side also covers that side's other points. With p = (0, 0) and
        // q = (2, 0), the point (1, 2) gives centre (1, 0.75) and measure 1.5; (1, 3) then gives
        // about 2.67 and replaces it.
        if (side > 0 && (!isValid(left) || measure(c) > measure(left))) {
            left = c;
        } else if (side < 0 && (!isValid(right) || measure(c) < measure(right))) {
            right = c;
        }
    }
    if (!isValid(left) && !isValid(right)) {
        return base;
    }
    if (!isValid(left)) {
        return right;
    }
    if (!isValid(right)) {
        return left;
    }
    return left.radius <= right.radius ? left : right;
}

// Over points [0, end) with p = points[end - 1] known to lie on the boundary.
EnclosingCircle circleWithOnePoint(const std::vector<Vec>& points, size_t end, const Vec& p) {
    EnclosingCircle c{p.x, p.y, 0.0};
    for (size_t j = 0; j < end; ++j) {
        const Vec& q = points[j];
        if (!contains(c, q)) {
            // Radius 0 means only p, or copies of it, has been met, so the pair's diameter circle
            // is enough.
            c = c.radius == 0 ? diameterCircle(p, q) : circleWithTwoPoints(points, j + 1, p, q);
        }
    }
    return c;
}

std::minstd_rand& threadGenerator() {
    thread_local std::minstd_rand generator([] {
        // A multiplicative generator cannot leave state 0, so a value that reduces to 0, such as
        // 2147483647, becomes 1.
        const std::uint_fast32_t seed = std::random_device{}() % kModulus;
        return seed == 0 ? 1 : seed;
    }());
    return generator;
}

} // namespace

EnclosingCircle smallestEnclosingCircle(const std::vector<__ZLVPoint>& points, std::minstd_rand& generator) {
    std::vector<Vec> shuffled;
    shuffled.reserve(points.size());
    for (const auto& p : points) {
        shuffled.push_back({p.getX(), p.getY()});
    }
    const size_t n = shuffled.size();
    // Written as k + 1 < n because n - 1 would wrap around for an empty list.
    for (size_t k = 0; k + 1 < n; ++k) {
        std::uniform_int_distribution<size_t> pick(k, n - 1);
        std::swap(shuffled[k], shuffled[pick(generator)]);
    }
    EnclosingCircle c;
    for (size_t i = 0; i < n; ++i) {
        if (!isValid(c) || !contains(c, shuffled[i])) {
            c = circleWithOnePoint(shuffled, i + 1, shuffled[i]);
        }
    }
    return c;
}

EnclosingCircle smallestEnclosingCircle(const std::vector<__ZLVPoint>& points) {
    return smallestEnclosingCircle(points, threadGenerator());
}

} // namespace ZLV
