/*
 * Runs polygon geometry in the local plane: projection to and from geographic points, areas,
 * boolean operations, offsets, and the obstacle outlines behind the BSP trees. Polygons entering
 * an operation become integer paths through toPaths, the Clipper library fills a tree of nested
 * contours, and toMultiPolygon turns that tree back into polygons in metres. Obstacles are first
 * projected about a reference point, then united, and for a BSP tree merged again by
 * mergeOverlaps. Nothing is kept between calls, so the functions share only constants.
 */
#include "engine/model/__ZLVPolygonHelper.h"
#include "engine/core/ZLVUnset.h"

#include <cmath>
#include <cstdint>

#include <polyclipping/clipper.hpp>

#include "engine/core/__ZLVConversionHelper.h"
#include "engine/core/__ZLVGeodesy.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVBspTree.h"
#include "engine/model/__ZLVGeoMultiPolygon.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVGeoPolygon.h"
#include "engine/model/__ZLVObstacle.h"

namespace {

// Library units per metre; coordinates are kept on multiples of kGridUnits (one millimetre).
constexpr double kUnitsPerMetre = 100000.0;
constexpr int64_t kGridUnits = 100;
// Beyond any map, and far inside the library's own range (about 4.6e18 units), offsets included.
constexpr double kMaxMetres = 1e12;

// Has to pass before toUnits casts to an integer, because casting a NaN or an out-of-range double
// is undefined. At the limit, 1e12 m is 1e17 units, which fits a 64-bit integer.
bool isUsableMetres(double metres) {
    return std::isfinite(metres) && std::fabs(metres) <= kMaxMetres;
}

// The millimetre grid point at or toward zero from `metres` (which must be usable).
ClipperLib::cInt toUnits(double metres) {
    // The cast drops the fraction of a unit and the integer division drops the fraction of a
    // millimetre: 0.0125 m is about 1250 units, 1250 / 100 is 12, and the result is 1200 units, or
    // 12 mm.
    return static_cast<int64_t>(metres * kUnitsPerMetre) / kGridUnits * kGridUnits;
}

bool appendPath(const std::vector<__ZLVPoint>& ring, ClipperLib::Paths& paths) {
    // Built apart from `paths`, so a ring refused halfway leaves nothing behind in the caller's
    // list.
    ClipperLib::Path path;
    path.reserve(ring.size());
    for (const __ZLVPoint& point : ring) {
        if (!isUsableMetres(point.getX()) || !isUsableMetres(point.getY())) {
            return false;
        }
        path.emplace_back(toUnits(point.getX()), toUnits(point.getY()));
    }
    paths.push_back(std::move(path));
    return true;
}

// Each polygon's rings simplified on their own (strictly simple, even-odd), all appended in order.
ClipperLib::Paths toPaths(const __ZLVMultiPolygon& polygons) {
    ClipperLib::Paths all;
    for (const __ZLVPolygon& polygon : polygons) {
        ClipperLib::Paths rings;
        bool usable = appendPath(polygon.getOuter(), rings);
        for (const std::vector<__ZLVPoint>& inner : polygon.getInners()) {
            // After one refused ring the remaining ones are not converted. The whole polygon is
            // then left out, since keeping it without one of its holes would turn that hole into
            // solid area.
            usable = usable && appendPath(inner, rings);
        }
        if (!usable) {
            ZLV_LOG_WARNING("Polygon has a coordinate that is not finite or out of range, leaving it out");
            continue;
        }
        ClipperLib::Paths simplified;
        // Even-odd filling makes holes whatever the orientation of the input rings: a point in a
        // hole lies inside two rings, and two is even, so it is outside. The library returns outer
        // contours and holes with opposite orientations, which the non-zero filling in execute
        // depends on.
        ClipperLib::SimplifyPolygons(rings, simplified, ClipperLib::pftEvenOdd);
        all.insert(all.end(), simplified.begin(), simplified.end());
    }
    return all;
}

std::vector<__ZLVPoint> toRing(const ClipperLib::Path& path) {
    std::vector<__ZLVPoint> ring;
    ring.reserve(path.size() + 1);
    // Library paths are closed implicitly, so the first point is not repeated here; the
    // __ZLVPolygon constructor and addInner close the ring.
    for (const ClipperLib::IntPoint& point : path) {
        ring.emplace_back(static_cast<double>(point.X) / kUnitsPerMetre,
                          static_cast<double>(point.Y) / kUnitsPerMetre);
    }
    return ring;
}

// One outer node of the tree: its polygon with its holes, preceded by the islands inside those holes
// (each handled the same way). Walked with an explicit stack, since content can nest deeply.
void appendOuter(const ClipperLib::PolyNode& outer, __ZLVMultiPolygon& result) {
    // The node pointer refers into the caller's tree, which must therefore outlive the walk. The
    // two indexes record where to resume once an island pushed above this frame is finished.
    struct Frame {
        const ClipperLib::PolyNode* outer;
        __ZLVPolygon polygon;
        size_t hole = 0;   // the hole being worked through
        size_t island = 0; // its next island
    };
    std::vector<Frame> stack;
    stack.push_back({&outer, __ZLVPolygon(toRing(outer.Contour))});
    while (!stack.empty()) {
        Frame& frame = stack.back();
        // A polygon is emitted only when its last hole is done, which puts islands first: an
        // outline with one hole holding one island gives the island, then the outline.
        if (frame.hole == frame.outer->Childs.size()) {
            result.push_back(std::move(frame.polygon));
            stack.pop_back();
            continue;
        }
        const ClipperLib::PolyNode& hole = *frame.outer->Childs[frame.hole];
        // The same hole is met again after each of its islands, so it is added only on the first
        // visit. With two islands the loop comes here with `island` at 0, 1 and 2, and only the 0
        // adds the ring.
        if (frame.island == 0) {
            frame.polygon.addInner(toRing(hole.Contour));
        }
        if (frame.island < hole.Childs.size()) {
            // The index must advance before the push, as the frame can't be reached through this
            // reference afterwards.
            const ClipperLib::PolyNode* island = hole.Childs[frame.island++];
            // Invalidates `frame`; the loop takes the new top.
            stack.push_back({island, __ZLVPolygon(toRing(island->Contour))});
            continue;
        }
        ++frame.hole;
        frame.island = 0;
    }
}

// Levels of the tree alternate: children of the root are outer contours, their children are holes,
// and the children of holes are islands, which are outer contours again.
__ZLVMultiPolygon toMultiPolygon(const ClipperLib::PolyTree& tree) {
    __ZLVMultiPolygon result;
    for (const ClipperLib::PolyNode* outer : tree.Childs) {
        appendOuter(*outer, result);
    }
    return result;
}

// Runs one clip operation (subject and clip paths filled non-zero) into `tree`; false, after a warning
// naming the operation, when the library raises its error.
bool execute(ClipperLib::ClipType type, const ClipperLib::Paths& subject, const ClipperLib::Paths* clip,
             ClipperLib::PolyTree& tree, const char* operationName) {
    try {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(subject, ClipperLib::ptSubject, true);
        if (clip != nullptr) {
            clipper.AddPaths(*clip, ClipperLib::ptClip, true);
        }
        // Non-zero filling keeps overlaps solid: where two counter-clockwise outlines overlap the
        // winding number is 2, which counts as inside, while even-odd would cut the overlap out.
        // Inside a clockwise hole the sum is 1 - 1 = 0, so it stays open.
        clipper.Execute(type, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    } catch (const ClipperLib::clipperException& error) {
        ZLV_LOG_WARNING("An exception occurred while computing %s of polygons: %s", operationName,
                        error.what());
        return false;
    }
    return true;
}

// Union, intersection or difference: A as subject, B (when given) as clip.
__ZLVMultiPolygon clip(ClipperLib::ClipType type, const __ZLVMultiPolygon& a, const __ZLVMultiPolygon* b,
                       const char* operationName) {
    ClipperLib::PolyTree tree;
    // An empty `b` is different from a null one: it still goes in as a clip set without paths, so
    // an intersection with it is empty and a difference leaves A, merged.
    const ClipperLib::Paths clipPaths = b != nullptr ? toPaths(*b) : ClipperLib::Paths();
    if (!execute(type, toPaths(a), b != nullptr ? &clipPaths : nullptr, tree, operationName)) {
        return {};
    }
    return toMultiPolygon(tree);
}

// Clipper rounds the points where edges cross to its unit (10 µm), so two outlines of a union can come
// out overlapping by a sliver that thin. A BSP tree must not be built from overlapping outlines (a wall
// inside another obstacle frees whole rooms), so the outlines are merged again, on the units they
// already have (no new grid step), until a pass merges nothing.
__ZLVMultiPolygon mergeOverlaps(__ZLVMultiPolygon polygons) {
    // Merging can round new crossing points and so create new slivers, hence the repetition; the
    // limit bounds the work if the count keeps falling. A single polygon has no other outline to
    // overlap and skips the loop.
    constexpr int kMaxPasses = 4;
    for (int pass = 0; pass < kMaxPasses && polygons.size() > 1; ++pass) {
        ClipperLib::Paths paths;
        auto appendUnits = [&paths](const std::vector<__ZLVPoint>& ring) {
            ClipperLib::Path path;
            path.reserve(ring.size());
            for (const __ZLVPoint& point : ring) {
                // The coordinates came from whole units divided by 100000, so rounding recovers
                // those units exactly where truncation could lose one. For example 1.23457 m gives
                // 123457 again, while toUnits would move it to 123400.
                path.emplace_back(std::llround(point.getX() * kUnitsPerMetre),
                                  std::llround(point.getY() * kUnitsPerMetre));
            }
            paths.push_back(std::move(path));
        };
        // The rings go in without the even-odd simplification of toPaths, so holes stay open only
        // because __ZLVPolygon keeps them clockwise against a counter-clockwise outer ring.
        for (const __ZLVPolygon& polygon : polygons) {
            appendUnits(polygon.getOuter());
            for (const std::vector<__ZLVPoint>& inner : polygon.getInners()) {
                appendUnits(inner);
            }
        }
        ClipperLib::PolyTree tree;
        if (!execute(ClipperLib::ctUnion, paths, nullptr, tree, "union")) {
            // The outlines of the last successful pass are still valid input for the caller, so an
            // error here doesn't discard them.
            return polygons;
        }
        __ZLVMultiPolygon merged = toMultiPolygon(tree);
        // Compared before the move below, which takes the contents of `merged`. The result of the
        // pass is kept even when the count did not fall.
        const bool mergedSome = merged.size() < polygons.size();
        polygons = std::move(merged);
        if (!mergedSome) {
            break;
        }
    }
    return polygons;
}

} // namespace

double __ZLVPolygonHelper::getSignedArea(const std::vector<__ZLVPoint>& ring) {
    if (ring.size() < 3) {
        return 0.0;
    }
    double sum = 0.0;
    // `j` trails `i` and starts at the last point, so the closing edge is counted without a
    // repeated point. For the square (0,0), (1,0), (1,1), (0,1) only the edge from (1,0) to (1,1)
    // contributes, (1 + 1) * (0 - 1) = -2, and -0.5 * -2 gives +1.
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        sum += (ring[j].getX() + ring[i].getX()) * (ring[j].getY() - ring[i].getY());
    }
    return -0.5 * sum;
}

double __ZLVPolygonHelper::getArea(const std::vector<__ZLVGeoPoint>& points, const __ZLVGeoPoint& reference) {
    if (points.size() < 3) {
        return 0.0;
    }
    const __ZLVGeoPoint& origin = reference.isValid() ? reference : points.front();
    if (!origin.isValid()) {
        ZLV_LOG_WARNING("Conversion reference is invalid, will return 0");
        return 0.0;
    }
    return getSignedArea(toLocalPoints(points, origin));
}

std::vector<__ZLVPoint> __ZLVPolygonHelper::toLocalPoints(const std::vector<__ZLVGeoPoint>& points,
                                                          const __ZLVGeoPoint& reference) {
    std::vector<__ZLVPoint> local;
    local.reserve(points.size());
    if (!reference.isValid()) {
        for (const __ZLVGeoPoint& point : points) {
            local.push_back(__ZLVConversionHelper::toInternalCoordinates(point, reference));
        }
        return local;
    }
    // The reference's frame once for all points; each valid point gives what the conversion helper gives.
    const ZLV::EnuFrame frame(reference.getLat(), reference.getLon(), 0.0);
    for (const __ZLVGeoPoint& point : points) {
        if (point.isValid()) {
            // Height is taken as 0 and the up component is dropped. At 1 km from the reference the
            // curved ground lies about 8 cm below the plane, so distances are close to true only
            // near the reference.
            const __ZLVVector3D enu = frame.toEnu(point.getLat(), point.getLon(), 0.0);
            local.emplace_back(enu.getX(), enu.getY());
        } else {
            local.push_back(__ZLVConversionHelper::toInternalCoordinates(point, reference));
        }
    }
    return local;
}

std::vector<__ZLVGeoPoint> __ZLVPolygonHelper::toGeoPoints(const std::vector<__ZLVPoint>& points,
                                                           const __ZLVGeoPoint& reference) {
    std::vector<__ZLVGeoPoint> geo;
    geo.reserve(points.size());
    if (!reference.isValid()) {
        for (const __ZLVPoint& point : points) {
            geo.push_back(__ZLVConversionHelper::toExternalCoordinates(point, reference));
        }
        return geo;
    }
    const ZLV::EnuFrame frame(reference.getLat(), reference.getLon(), 0.0);
    for (const __ZLVPoint& point : points) {
        // One unset coordinate is enough to keep a point out of the frame's arithmetic, which
        // would turn the marker value into an ordinary-looking position.
        if (point.getX() != ZLV::kUnsetReal && point.getY() != ZLV::kUnsetReal) {
            const __ZLVVector3D geodetic = frame.toGeodetic(point.getX(), point.getY(), 0.0);
            geo.emplace_back(geodetic.getX(), geodetic.getY());
        } else {
            geo.push_back(__ZLVConversionHelper::toExternalCoordinates(point, reference));
        }
    }
    return geo;
}

__ZLVPolygon __ZLVPolygonHelper::toLocalPolygon(const __ZLVGeoPolygon& polygon,
                                                const __ZLVGeoPoint& reference) {
    // Closing and orienting happen after projection, on the local points. Holes that addInner
    // refuses are skipped, so hole indexes may differ from those of the geographic polygon.
    __ZLVPolygon local(toLocalPoints(polygon.getOuter(), reference));
    for (const std::vector<__ZLVGeoPoint>& inner : polygon.getInners()) {
        local.addInner(toLocalPoints(inner, reference));
    }
    return local;
}

__ZLVMultiPolygon __ZLVPolygonHelper::toLocalMultiPolygon(const __ZLVGeoMultiPolygon& multiPolygon,
                                                          const __ZLVGeoPoint& reference) {
    __ZLVMultiPolygon local;
    for (const __ZLVGeoPolygon& polygon : multiPolygon.getPolygons()) {
        local.push_back(toLocalPolygon(polygon, reference));
    }
    return local;
}

// Even a single polygon goes through the millimetre grid and simplification here, so its vertices
// can move by up to a millimetre per axis and it may come back as several polygons.
__ZLVMultiPolygon __ZLVPolygonHelper::getUnion(const __ZLVMultiPolygon& a) {
    return clip(ClipperLib::ctUnion, a, nullptr, "union");
}

__ZLVMultiPolygon __ZLVPolygonHelper::getIntersection(const __ZLVMultiPolygon& a,
                                                      const __ZLVMultiPolygon& b) {
    return clip(ClipperLib::ctIntersection, a, &b, "intersection");
}

__ZLVMultiPolygon __ZLVPolygonHelper::getDifference(const __ZLVMultiPolygon& a, const __ZLVMultiPolygon& b) {
    return clip(ClipperLib::ctDifference, a, &b, "difference");
}

__ZLVMultiPolygon __ZLVPolygonHelper::offset(const __ZLVMultiPolygon& a, double distance, JoinType joinType) {
    if (joinType != Square && joinType != Round && joinType != Miter) {
        ZLV_LOG_WARNING("Unknown joinType. Miter will be used as default.");
        joinType = Miter;
    }
    if (!isUsableMetres(distance)) {
        ZLV_LOG_WARNING("Offset distance %f is not finite or out of range, no polygons returned", distance);
        return {};
    }
    ClipperLib::PolyTree tree;
    try {
        // An arc tolerance of 0.25 units is 2.5 µm, so Round joins are costly: a full circle of 1
        // m radius takes about 1,400 points.
        ClipperLib::ClipperOffset offsetter(2.0, 0.25);
        offsetter.AddPaths(toPaths(a), static_cast<ClipperLib::JoinType>(joinType),
                           ClipperLib::etClosedPolygon);
        // The distance is not cut to the millimetre grid as the coordinates are. A negative one
        // can make polygons vanish: a square 1 m wide shrunk by 0.6 m leaves nothing.
        offsetter.Execute(tree, distance * kUnitsPerMetre);
    } catch (const ClipperLib::clipperException& error) {
        ZLV_LOG_WARNING("An exception occurred while offsetting polygons: %s", error.what());
        return {};
    }
    return toMultiPolygon(tree);
}

std::vector<__ZLVPolygon> __ZLVPolygonHelper::toLocalPolygons(const std::vector<__ZLVObstacle>& obstacles,
                                                              const __ZLVGeoPoint& reference) {
    std::vector<__ZLVPolygon> polygons;
    polygons.reserve(obstacles.size());
    for (const __ZLVObstacle& obstacle : obstacles) {
        polygons.push_back(toLocalPolygon(obstacle.getPolygon(), reference));
    }
    return polygons;
}

__ZLVMultiPolygon __ZLVPolygonHelper::getObstaclesUnion(const std::vector<__ZLVObstacle>& obstacles,
                                                        const __ZLVGeoPoint& reference) {
    return getUnion(toLocalPolygons(obstacles, reference));
}

// With no obstacles the tree is built from an empty list, so the returned pointer is still not
// null.
std::shared_ptr<__ZLVBspTree> __ZLVPolygonHelper::createBspTree(const std::vector<__ZLVObstacle>& obstacles,
                                                                const __ZLVGeoPoint& reference) {
    return std::make_shared<__ZLVBspTree>(mergeOverlaps(getObstaclesUnion(obstacles, reference)),
                                          __ZLVBspBuildOrder::AsGiven);
}

std::unordered_map<int, std::shared_ptr<__ZLVBspTree>> __ZLVPolygonHelper::createBspTrees(
    const std::unordered_map<int, std::vector<__ZLVObstacle>>& obstaclesByLevel,
    const __ZLVGeoPoint& reference) {
    std::unordered_map<int, std::shared_ptr<__ZLVBspTree>> trees;
    for (const auto& [level, obstacles] : obstaclesByLevel) {
        trees.emplace(level, createBspTree(obstacles, reference));
    }
    return trees;
}

std::unordered_map<int, __ZLVMultiPolygon> __ZLVPolygonHelper::createObstaclePolygons(
    const std::unordered_map<int, std::vector<__ZLVObstacle>>& obstaclesByLevel,
    const __ZLVGeoPoint& reference) {
    std::unordered_map<int, __ZLVMultiPolygon> polygons;
    for (const auto& [level, obstacles] : obstaclesByLevel) {
        // These outlines do not pass through mergeOverlaps, so they can differ slightly from the
        // ones createBspTrees uses for the same level.
        polygons.emplace(level, getObstaclesUnion(obstacles, reference));
    }
    return polygons;
}
