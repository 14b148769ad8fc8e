#include "engine/routing/ZLVPathPostProcessing.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVLine.h"

namespace {

const std::string& postProcessingOffsetKey() {
    static const std::string key = "obstacleAvoidanceOffsetInMeters";
    return key;
}
const std::string& postProcessingRampKey() {
    static const std::string key = "obstacleAvoidanceOffsetGradualStartDistance";
    return key;
}
const std::string& postProcessingThresholdKey() {
    static const std::string key = "pathSmoothingCrossProductThreshold";
    return key;
}
const std::string& postProcessingIterationKey() {
    static const std::string key = "pathSmoothingIterationCount";
    return key;
}
const std::string& postProcessingDualIterationKey() {
    static const std::string key = "pathSmoothingDualIterationCount";
    return key;
}
const std::string& postProcessingEpsilonKey() {
    static const std::string key = "directionalNodesSimplificationEpsilon";
    return key;
}

// The thresholds of one stretch's building, read once per operation instead of once per pass.
struct PostProcessingValues {
    double offset;      // metres
    double ramp;        // metres
    double threshold;   // square metres
    int64_t iterations; // smoothing iterations
    int64_t dualPasses; // corner-cutting passes per iteration

    explicit PostProcessingValues(const __ZLVConfiguration::Section& section)
        : offset(section->getFloat(postProcessingOffsetKey())),
          ramp(section->getFloat(postProcessingRampKey())),
          threshold(section->getFloat(postProcessingThresholdKey())),
          iterations(section->getInteger(postProcessingIterationKey())),
          dualPasses(section->getInteger(postProcessingDualIterationKey())) {}
};

// The clearance (metres) after `travelled` metres of a stretch: it grows linearly over the ramp.
double postProcessingClearance(double offset, double ramp, double travelled) {
    return travelled < ramp ? offset * travelled / ramp : offset;
}

// The bend at b between a->b and b->c; its sign tells the side (positive: to the left).
double postProcessingCross(const __ZLVPoint& a, const __ZLVPoint& b, const __ZLVPoint& c) {
    return (c.getY() - b.getY()) * (b.getX() - a.getX()) - (c.getX() - b.getX()) * (b.getY() - a.getY());
}

// The shift of the chord a->c by `clearance` metres to the side away from the bend whose cross product is
// `cross`.
__ZLVPoint postProcessingShift(const __ZLVPoint& a, const __ZLVPoint& c, double cross, double clearance) {
    const double angle = std::atan2(c.getX() - a.getX(), c.getY() - a.getY());
    const double side = cross > 0 ? 1.0 : -1.0;
    return __ZLVPoint(-std::cos(angle) * clearance * side, std::sin(angle) * clearance * side);
}

// Whether the corridor of the chord a->c, shifted by `shift`, touches an obstacle: the shifted chord and
// the two connecting pieces, tested in this order.
template <class Blocks>
bool postProcessingCorridorBlocked(const __ZLVPoint& a, const __ZLVPoint& c, const __ZLVPoint& shift,
                                   const Blocks& blocks) {
    const __ZLVPoint shiftedA = a + shift;
    const __ZLVPoint shiftedC = c + shift;
    return blocks(__ZLVLine(shiftedA, shiftedC)) || blocks(__ZLVLine(a, shiftedA)) ||
           blocks(__ZLVLine(c, shiftedC));
}

// Whether the shortcut a->c meets an obstacle that the bend a->b->c does not run through as a whole. The
// straightness test alone would let a bend between points a few centimetres apart cut through a wall
// corner; a bend with one leg grazing a corner must not let the shortcut cut deeper, or repeated passes
// carve through a thin wall. A bend whose both legs meet obstacles (a route leaving one) may go.
template <class Blocks>
bool postProcessingShortcutAddsContact(const __ZLVPoint& a, const __ZLVPoint& b, const __ZLVPoint& c,
                                       const Blocks& blocks) {
    return blocks(__ZLVLine(a, c)) && !(blocks(__ZLVLine(a, b)) && blocks(__ZLVLine(b, c)));
}

__ZLVPoint postProcessingMidpoint(const __ZLVPoint& a, const __ZLVPoint& b) {
    return __ZLVPoint(a.getX() + (b.getX() - a.getX()) * 0.5, a.getY() + (b.getY() - a.getY()) * 0.5);
}

// One corner-cutting pass: through the midpoints of the segments, keeping a point only where cutting its
// corner would touch a wall or the clearance corridor.
ZLV::PathPoints postProcessingCutCorners(const ZLV::PathPoints& points, const __ZLVTypedBspTree& tree,
                                         const PostProcessingValues& values) {
    if (points.empty()) {
        return points;
    }
    const double offset = values.offset;
    const double ramp = values.ramp;
    const double threshold = values.threshold;
    const auto intersects = [&tree](const __ZLVLine& line) { return tree.intersects(line); };
    ZLV::PathPoints result;
    result.reserve(points.size() * 2);
    double travelled = 0.0;
    for (size_t k = 0; k + 1 < points.size(); ++k) {
        const __ZLVPoint& e = points[k];
        const __ZLVPoint g = postProcessingMidpoint(e, points[k + 1]);
        travelled += e.distanceTo(g);
        const double clearance = postProcessingClearance(offset, ramp, travelled);
        if (k == 0) {
            result.push_back(e);
            result.push_back(g);
            continue;
        }
        const __ZLVPoint o = result.back();
        const double cross = postProcessingCross(o, e, g);
        bool keep = false;
        if (std::abs(cross) < threshold) {
            // Nearly straight, but between close points a sharp bend is nearly straight too: never cut a
            // wall corner that the bend went around.
            keep = postProcessingShortcutAddsContact(o, e, g, intersects);
        } else if (tree.intersects(__ZLVLine(o, g))) {
            keep = true;
        } else if (clearance > 0) {
            keep =
                postProcessingCorridorBlocked(o, g, postProcessingShift(o, g, cross, clearance), intersects);
        }
        if (keep) {
            result.push_back(e);
        }
        result.push_back(g);
    }
    result.push_back(points.back());
    return result;
}

// Splits the route into stretches that each end at a portal and applies the operation inside each.
template <class Operation>
ZLV::PathNodes postProcessingPerform(const ZLV::PathNodes& nodes,
                                     const __ZLVPathfinderHelper::ObstacleTrees& obstacleTrees,
                                     const __ZLVPathfinderHelper::Configurations& configurations,
                                     const Operation& operation) {
    std::vector<ZLV::PathNodes> stretches;
    ZLV::PathNodes current;
    for (const __ZLVInternalPathNode& node : nodes) {
        current.push_back(node);
        if (node.isPortal() && current.size() >= 2) {
            stretches.push_back(std::move(current));
            current.clear();
        }
    }
    stretches.push_back(std::move(current));

    ZLV::PathNodes output;
    output.reserve(nodes.size());
    for (const ZLV::PathNodes& stretch : stretches) {
        if (stretch.size() <= 2) {
            output.insert(output.end(), stretch.begin(), stretch.end());
            continue;
        }
        const __ZLVInternalPosition& first = stretch.front().getPosition();
        const auto tree = __ZLVPathfinderHelper::getObstacleTree(first, obstacleTrees);
        if (!tree) {
            ZLV_LOG_WARNING("BSP tree for building %d, level %d could not be found", first.getBuildingId(),
                            first.getLevelIndex());
            output.insert(output.end(), stretch.begin(), stretch.end());
            continue;
        }
        const auto section =
            __ZLVPathfinderHelper::getPathManagerConfiguration(configurations, first.getBuildingId());
        ZLV::PathPoints points;
        points.reserve(stretch.size());
        for (const __ZLVInternalPathNode& node : stretch) {
            points.push_back(node.getPosition().getPoint());
        }
        const ZLV::PathPoints result = operation(points, *tree, section);
        output.push_back(stretch.front());
        for (size_t i = 1; i + 1 < result.size(); ++i) {
            output.emplace_back(__ZLVInternalPosition(result[i], first.getLevelIndex(), first.getSiteId(),
                                                      first.getBuildingId()));
        }
        output.push_back(stretch.back());
    }
    return output;
}

ZLV::PathPoints postProcessingDouglasPeucker(const ZLV::PathPoints& points, size_t from, size_t to,
                                             double epsilon) {
    const __ZLVPoint& first = points[from];
    const __ZLVPoint& last = points[to];
    if (to - from < 2) {
        return ZLV::PathPoints(points.begin() + static_cast<std::ptrdiff_t>(from),
                               points.begin() + static_cast<std::ptrdiff_t>(to) + 1);
    }
    const __ZLVPoint chord = last - first;
    const double length = std::hypot(chord.getX(), chord.getY());
    const __ZLVPoint direction = length > 0 ? chord / length : chord;
    double largest = -1.0;
    size_t split = from;
    for (size_t i = from + 1; i < to; ++i) {
        const __ZLVPoint relative = points[i] - first;
        const double along = relative.getX() * direction.getX() + relative.getY() * direction.getY();
        const __ZLVPoint across = relative - direction * along;
        const double distance = std::hypot(across.getX(), across.getY());
        if (distance > largest) {
            largest = distance;
            split = i;
        }
    }
    if (largest <= epsilon) {
        return {first, last};
    }
    ZLV::PathPoints result = postProcessingDouglasPeucker(points, from, split, epsilon);
    const ZLV::PathPoints rest = postProcessingDouglasPeucker(points, split, to, epsilon);
    result.insert(result.end(), rest.begin() + 1, rest.end());
    return result;
}

// Removes bends in place (see straightenPoints).
void postProcessingStraighten(ZLV::PathPoints& result, const __ZLVTypedBspTree& tree,
                              const PostProcessingValues& values) {
    if (result.size() < 3) {
        return;
    }
    const double offset = values.offset;
    const double ramp = values.ramp;
    const double threshold = values.threshold;
    const auto crosses = [&tree](const __ZLVLine& line) { return tree.crossesObstacle(line); };
    // The kept points are moved to the front as they are decided (result[kept] is the last of them), so
    // that removing a bend does not shift the rest of the list: b is result[next], c the point after it.
    size_t kept = 0;
    size_t next = 1;
    double travelled = 0.0;
    while (next + 1 < result.size()) {
        const __ZLVPoint a = result[kept];
        const __ZLVPoint b = result[next];
        const __ZLVPoint c = result[next + 1];
        travelled += a.distanceTo(b);
        const double clearance = postProcessingClearance(offset, ramp, travelled);
        const double cross = postProcessingCross(a, b, c);
        bool keep = false;
        if (std::abs(cross) < threshold) {
            // As in the corner-cutting pass: a nearly straight bend goes unless its shortcut would cross an
            // obstacle that the bend did not.
            keep = postProcessingShortcutAddsContact(a, b, c, crosses);
        } else if (tree.crossesObstacle(__ZLVLine(a, c))) {
            keep = true;
        } else if (clearance > 0) {
            keep = postProcessingCorridorBlocked(a, c, postProcessingShift(a, c, cross, clearance), crosses);
        }
        if (keep) {
            result[++kept] = b;
        }
        ++next;
    }
    result[++kept] = result[next];
    result.resize(kept + 1);
}

} // namespace

namespace ZLV {

PathNodes smoothPath(const PathNodes& nodes, const __ZLVPathfinderHelper::ObstacleTrees& obstacleTrees,
                     const __ZLVPathfinderHelper::Configurations& configurations) {
    return postProcessingPerform(nodes, obstacleTrees, configurations, smoothPoints);
}

PathNodes simplifyPath(const PathNodes& nodes, const __ZLVPathfinderHelper::ObstacleTrees& obstacleTrees,
                       const __ZLVPathfinderHelper::Configurations& configurations) {
    return postProcessingPerform(nodes, obstacleTrees, configurations, simplifyPoints);
}

PathPoints straightenPoints(const PathPoints& points, const __ZLVTypedBspTree& tree,
                            const __ZLVConfiguration::Section& pathManagerConfiguration) {
    PathPoints result = points;
    postProcessingStraighten(result, tree, PostProcessingValues(pathManagerConfiguration));
    return result;
}

PathPoints smoothPoints(const PathPoints& points, const __ZLVTypedBspTree& tree,
                        const __ZLVConfiguration::Section& pathManagerConfiguration) {
    const PostProcessingValues values(pathManagerConfiguration);
    PathPoints result = points;
    postProcessingStraighten(result, tree, values);
    for (int64_t iteration = 0; iteration < values.iterations; ++iteration) {
        if (result.empty()) {
            break;
        }
        PathPoints dense;
        dense.reserve(result.size() * 2);
        for (size_t k = 0; k + 1 < result.size(); ++k) {
            dense.push_back(result[k]);
            dense.push_back(postProcessingMidpoint(result[k], result[k + 1]));
        }
        dense.push_back(result.back());
        for (int64_t pass = 0; pass < values.dualPasses; ++pass) {
            dense = postProcessingCutCorners(dense, tree, values);
        }
        postProcessingStraighten(dense, tree, values);
        result = std::move(dense);
    }
    return result;
}

PathPoints simplifyPoints(const PathPoints& points, const __ZLVTypedBspTree& /*tree*/,
                          const __ZLVConfiguration::Section& pathManagerConfiguration) {
    if (points.size() < 3) {
        return points;
    }
    return postProcessingDouglasPeucker(points, 0, points.size() - 1,
                                        pathManagerConfiguration->getFloat(postProcessingEpsilonKey()));
}

} // namespace ZLV
