/*
 * Keeps one BSP tree for each type of polygon and answers questions about points and lines across
 * all of them. The walls of all types also feed one shared set of wall-free cells. intersects and
 * crossesObstacle try these cells first and ask the trees only when the side is unknown, while
 * getIntersections always goes through the trees, since it has to tell the types apart.
 */
#include "engine/model/__ZLVTypedBspTree.h"

#include <algorithm>
#include <cmath>

namespace {

void typedTreeCollectRing(const std::vector<__ZLVPoint>& ring, std::vector<__ZLVLine>& walls) {
    // The remainder closes the ring: three points give the walls 0-1, 1-2 and 2-0. An empty ring
    // gives none.
    for (size_t i = 0; i < ring.size(); ++i) {
        walls.emplace_back(ring[i], ring[(i + 1) % ring.size()]);
    }
}

} // namespace

__ZLVTypedBspTree::__ZLVTypedBspTree(
    const std::unordered_map<std::string, __ZLVMultiPolygon>& polygonsByType) {
    std::vector<__ZLVLine> walls;
    for (const auto& [type, polygons] : polygonsByType) {
        _trees.emplace(type, std::make_shared<__ZLVBspTree>(polygons, AsGiven));
        for (const auto& polygon : polygons) {
            typedTreeCollectRing(polygon.getOuter(), walls);
            for (const auto& inner : polygon.getInners()) {
                typedTreeCollectRing(inner, walls);
            }
        }
    }
    // Comes after the loop because the callback asks the trees, and each type has to have its tree
    // by then.
    _freeCells = __ZLVWallFreeCells(walls, [this](const __ZLVPoint& point) { return isPointInside(point); });
}

bool __ZLVTypedBspTree::isPointInside(const __ZLVPoint& point) const {
    return std::any_of(_trees.begin(), _trees.end(),
                       [&](const auto& e) { return e.second->isPointInside(point); });
}

bool __ZLVTypedBspTree::intersects(const __ZLVLine& line) const {
    const __ZLVWallFreeCells::Side side = _freeCells.classify(line);
    if (side != __ZLVWallFreeCells::Side::Unknown) {
        return side == __ZLVWallFreeCells::Side::Solid;
    }
    return std::any_of(_trees.begin(), _trees.end(),
                       [&](const auto& e) { return e.second->intersects(line); });
}

bool __ZLVTypedBspTree::crossesObstacle(const __ZLVLine& line) const {
    // Either known side means no crossing, the solid one included, whereas intersects answers true
    // for solid.
    if (_freeCells.classify(line) != __ZLVWallFreeCells::Side::Unknown) {
        return false;
    }
    return std::any_of(_trees.begin(), _trees.end(),
                       [&](const auto& e) { return e.second->crossesObstacle(line); });
}

std::vector<__ZLVTypedBspTree::Piece> __ZLVTypedBspTree::getIntersections(const __ZLVLine& line) const {
    struct Event {
        __ZLVPoint point;
        double distance;          // |dx| + |dy| from the line's start: the order along the line
        const std::string* label; // null for free space
        bool opening;
    };
    const __ZLVPoint start = line.getStart();
    const auto distanceFromStart = [&](const __ZLVPoint& p) {
        return std::fabs(p.getX() - start.getX()) + std::fabs(p.getY() - start.getY());
    };

    std::vector<Event> events;
    for (const auto& [type, tree] : _trees) {
        for (const auto& piece : tree->getIntersections(line, true)) {
            // Outside pieces add events without a label, so stretches that belong to no type still
            // appear in the result, with an empty set.
            const std::string* label = piece.isInside ? &type : nullptr;
            events.push_back({piece.line.getStart(), distanceFromStart(piece.line.getStart()), label, true});
            events.push_back({piece.line.getEnd(), distanceFromStart(piece.line.getEnd()), label, false});
        }
    }
    // Within one tree the pieces alternate, so no point opens and closes the same type twice: the
    // order of events at equal distance does not change the result.
    std::sort(events.begin(), events.end(),
              [](const Event& a, const Event& b) { return a.distance < b.distance; });

    std::vector<Piece> pieces;
    std::set<std::string> active;
    // Each piece is closed before the event changes the set, so it carries the types active since
    // the previous point. On a line from 0 to 10 with type a on 0-4 and b on 2-6, the pieces are
    // 0-2 {a}, 2-4 {a, b}, 4-6 {b} and 6-10 {}. Events at the same point give no piece between
    // them.
    for (size_t i = 0; i < events.size(); ++i) {
        const Event& event = events[i];
        if (i > 0 && !(event.point == events[i - 1].point)) {
            pieces.emplace_back(__ZLVLine(events[i - 1].point, event.point), active);
        }
        if (event.label != nullptr) {
            if (event.opening) {
                active.insert(*event.label);
            } else {
                active.erase(*event.label);
            }
        }
    }
    return pieces;
}
