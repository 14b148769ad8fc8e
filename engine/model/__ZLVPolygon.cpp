#include "engine/model/__ZLVPolygon.h"
#include "engine/core/ZLVUnset.h"

#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVPolygonHelper.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

void closeRing(std::vector<__ZLVPoint>& ring) {
    if (!(ring.back() == ring.front())) {
        ring.push_back(ring.front());
    }
}

void orientAsOuter(std::vector<__ZLVPoint>& ring) {
    if (__ZLVPolygonHelper::getSignedArea(ring) < 0) {
        std::reverse(ring.begin(), ring.end());
    }
}

void orientAsInner(std::vector<__ZLVPoint>& ring) {
    // A zero-area hole is reversed as well.
    if (__ZLVPolygonHelper::getSignedArea(ring) >= 0) {
        std::reverse(ring.begin(), ring.end());
    }
}

} // namespace

__ZLVPolygon::__ZLVPolygon(const std::vector<__ZLVPoint>& outer) : __ZLVPolygon(outer, {}) {}

__ZLVPolygon::__ZLVPolygon(const std::vector<__ZLVPoint>& outer,
                           const std::vector<std::vector<__ZLVPoint>>& inners)
    : _outer(outer), _inners(inners) {
    if (_outer.size() >= 3) {
        closeRing(_outer);
        orientAsOuter(_outer);
    } else {
        ZLV_LOG_WARNING("Outer contour shouldn't have less than 3 corners!");
    }
    for (auto& inner : _inners) {
        if (inner.size() >= 3) {
            orientAsInner(inner);
            closeRing(inner);
        } else {
            ZLV_LOG_WARNING("Inner contour shouldn't have less than 3 corners!");
        }
    }
}

void __ZLVPolygon::addInner(const std::vector<__ZLVPoint>& ring) {
    if (ring.size() < 3) {
        ZLV_LOG_WARNING("An inner contour shouldn't have less than 3 corners!");
        return;
    }
    _inners.push_back(ring);
    orientAsInner(_inners.back());
    closeRing(_inners.back());
}

namespace ZLV {

namespace {

// The search never refines finer than this fraction of the outline's extent (the larger side of its
// envelope): a far vertex (a spike a thousand kilometres long, a vertex at the unset coordinate) grows
// the envelope, and the cells a fixed precision needs along the spike grow with it. For a shop 100 m
// across the floor is 5 cm, far finer than the metre the engine asks for.
constexpr double kPoleRelativePrecision = 5e-4;
// Every cell measures its distance to every edge of every ring, so the work is bounded by a number of
// such measurements, which gives the cells a search may make from the polygon's vertex count (within
// the two bounds below): a feature document may hold thousands of outlines, each searched once per
// reading. The floor plans' outlines (tests/fixtures) need at most 170 cells at 1 m precision and
// 1,300 at 10 cm; these bounds only stop searches that have gone wrong. The first grid takes at most a
// quarter of the cells.
constexpr double kPoleMaxEdgeMeasurements = 5e5;
constexpr double kPoleMinCells = 64;
constexpr double kPoleMaxCells = 200000;
constexpr double kPoleMaxInitialCells = 4096;
// Cells and edges whose storage a thread keeps between two searches.
constexpr size_t kPoleKeptCells = 65536;
constexpr size_t kPoleKeptEdges = 4096;

constexpr double kSqrt2 = 1.4142135623730951;

// One edge of a ring, from a to b, with the differences every measurement from it needs.
struct PoleEdge {
    double ax, ay, bx, by;
    double dx, dy;        // b - a
    double lengthSquared; // dx * dx + dy * dy
};

// The rings' edges in ring order, each worked out once per search rather than once per cell: every cell
// measures every edge. The arithmetic of a measurement is unchanged, so the answer is bit for bit the
// one measured from the points.
void poleEdgesOf(const std::vector<const std::vector<__ZLVPoint>*>& rings, std::vector<PoleEdge>& edges) {
    edges.clear();
    for (const auto* ring : rings) {
        const size_t n = ring->size();
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const __ZLVPoint& a = (*ring)[i];
            const __ZLVPoint& b = (*ring)[j];
            const double dx = b.getX() - a.getX();
            const double dy = b.getY() - a.getY();
            edges.push_back({a.getX(), a.getY(), b.getX(), b.getY(), dx, dy, dx * dx + dy * dy});
        }
    }
}

// Signed distance from q to the rings' boundary: positive inside (even-odd over all rings).
double signedDistance(const __ZLVPoint& q, const std::vector<PoleEdge>& edges) {
    bool inside = false;
    double minSquared = std::numeric_limits<double>::infinity();
    const double qx = q.getX();
    const double qy = q.getY();
    for (const PoleEdge& e : edges) {
        if ((e.ay > qy) != (e.by > qy) && qx < e.dx * (qy - e.ay) / e.dy + e.ax) {
            inside = !inside;
        }
        double x = e.ax;
        double y = e.ay;
        if (e.dx != 0 || e.dy != 0) {
            const double t = ((qx - e.ax) * e.dx + (qy - e.ay) * e.dy) / e.lengthSquared;
            if (t > 1) {
                x = e.bx;
                y = e.by;
            } else if (t > 0) {
                x += e.dx * t;
                y += e.dy * t;
            }
        }
        const double ex = qx - x;
        const double ey = qy - y;
        minSquared = std::min(minSquared, ex * ex + ey * ey);
    }
    const double d = std::sqrt(minSquared);
    return inside ? d : -d;
}

struct Cell {
    __ZLVPoint centre;
    double h;   // half size
    double d;   // signed distance from the centre to the boundary
    double max; // the best distance any point of the cell could reach

    Cell(const __ZLVPoint& c, double halfSize, const std::vector<PoleEdge>& edges)
        : centre(c), h(halfSize), d(signedDistance(c, edges)), max(d + h * kSqrt2) {}
    bool operator<(const Cell& other) const { return max < other.max; }
};

__ZLVPoint centroid(const std::vector<__ZLVPoint>& ring) {
    double area = 0;
    double cx = 0;
    double cy = 0;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const __ZLVPoint& a = ring[i];
        const __ZLVPoint& b = ring[j];
        const double f = a.getX() * b.getY() - b.getX() * a.getY();
        cx += (a.getX() + b.getX()) * f;
        cy += (a.getY() + b.getY()) * f;
        area += f * 3;
    }
    if (area == 0) {
        return ring[0];
    }
    return {cx / area, cy / area};
}

bool allFinite(const std::vector<__ZLVPoint>& ring) {
    return std::all_of(ring.begin(), ring.end(), [](const __ZLVPoint& p) {
        return std::isfinite(p.getX()) && std::isfinite(p.getY());
    });
}

} // namespace

__ZLVPoint poleOfInaccessibility(const __ZLVPolygon& polygon, double precision) {
    const std::vector<__ZLVPoint> outer = polygon.getOuter();
    const std::vector<std::vector<__ZLVPoint>> inners = polygon.getInners();
    if (outer.empty()) {
        return {ZLV::kUnsetReal, ZLV::kUnsetReal};
    }
    std::vector<const std::vector<__ZLVPoint>*> rings{&outer};
    bool finite = allFinite(outer);
    for (const auto& inner : inners) {
        finite = finite && allFinite(inner);
        if (!inner.empty()) {
            rings.push_back(&inner);
        }
    }
    if (!finite) {
        ZLV_LOG_WARNING("Polygon has a non-finite coordinate, no pole of inaccessibility");
        return {ZLV::kUnsetReal, ZLV::kUnsetReal};
    }

    double minX = outer[0].getX(), maxX = minX;
    double minY = outer[0].getY(), maxY = minY;
    for (const auto& p : outer) {
        minX = std::min(minX, p.getX());
        maxX = std::max(maxX, p.getX());
        minY = std::min(minY, p.getY());
        maxY = std::max(maxY, p.getY());
    }
    const double width = maxX - minX;
    const double height = maxY - minY;
    double cellSize = std::min(width, height);
    if (cellSize == 0) {
        return {minX, minY};
    }
    // A negative or NaN precision is raised to the finest one allowed too.
    const double finest = std::max(width, height) * kPoleRelativePrecision;
    const double reach = precision >= finest ? precision : finest;
    double edges = 0;
    for (const auto* ring : rings) {
        edges += static_cast<double>(ring->size());
    }
    const int maxCells =
        static_cast<int>(std::clamp(kPoleMaxEdgeMeasurements / edges, kPoleMinCells, kPoleMaxCells));
    // A sliver far longer than wide would start with one cell per width along its length; coarser
    // cells cover the same envelope with a bounded count.
    const double initialCells = std::min(kPoleMaxInitialCells, maxCells / 4.0);
    if ((width / cellSize) * (height / cellSize) > initialCells) {
        cellSize = std::max(width, height) / initialCells;
    }
    double h = cellSize / 2;
    // The grid covers the whole envelope: a remainder strip narrower than one cell gets cells too,
    // or the best region of an elongated outline may never be searched.
    const long nx = static_cast<long>(std::ceil(width / cellSize));
    const long ny = static_cast<long>(std::ceil(height / cellSize));

    // A max-heap of cells (as a priority queue keeps it) in storage kept per thread: every feature read
    // searches its label point, and fresh storage for each search cost more than the search itself.
    thread_local std::vector<Cell> queue;
    queue.clear();
    thread_local std::vector<PoleEdge> ringEdges;
    poleEdgesOf(rings, ringEdges);
    const auto push = [](const __ZLVPoint& centre, double halfSize) {
        queue.emplace_back(centre, halfSize, ringEdges);
        std::push_heap(queue.begin(), queue.end());
    };
    for (long i = 0; i < nx; ++i) {
        for (long j = 0; j < ny; ++j) {
            push(__ZLVPoint(minX + i * cellSize + h, minY + j * cellSize + h), h);
        }
    }
    int cells = static_cast<int>(queue.size());

    Cell best(centroid(outer), 0, ringEdges);
    const Cell envelopeCentre(__ZLVPoint(minX + width / 2, minY + height / 2), 0, ringEdges);
    if (envelopeCentre.d > best.d) {
        best = envelopeCentre;
    }

    while (!queue.empty()) {
        std::pop_heap(queue.begin(), queue.end());
        const Cell cell = queue.back();
        queue.pop_back();
        if (cell.d > best.d) {
            best = cell;
        }
        if (cell.max - best.d <= reach) {
            continue;
        }
        if (cells >= maxCells) {
            ZLV_LOG_WARNING("Pole of inaccessibility search stopped after %d cells (precision %g m)", cells,
                            reach);
            break;
        }
        h = cell.h / 2;
        const double cx = cell.centre.getX();
        const double cy = cell.centre.getY();
        push(__ZLVPoint(cx - h, cy - h), h);
        push(__ZLVPoint(cx + h, cy - h), h);
        push(__ZLVPoint(cx - h, cy + h), h);
        push(__ZLVPoint(cx + h, cy + h), h);
        cells += 4;
    }
    // An unusually long search does not keep its storage for the life of the thread.
    if (queue.capacity() > kPoleKeptCells) {
        std::vector<Cell>().swap(queue);
    }
    if (ringEdges.capacity() > kPoleKeptEdges) {
        std::vector<PoleEdge>().swap(ringEdges);
    }
    return best.centre;
}

} // namespace ZLV
