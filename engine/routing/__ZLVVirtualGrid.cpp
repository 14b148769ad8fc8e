/*
 * Searches for a path from a centre point to a target line around obstacles, using A* on a disc of
 * grid nodes. The nodes and their links are built once in local coordinates from -1 to 1;
 * prepare() then places the grid in the world and must come before findPath(). Steps through
 * obstacles are allowed but cost more, and the path found is finally shortened by dropping points
 * that can be skipped.
 */
#include "engine/routing/__ZLVVirtualGrid.h"

#include <cmath>
#include <deque>

#include "engine/routing/__ZLVAStar.h"
#include "engine/routing/__ZLVPathfinderHelper.h"

namespace {

// An empty tree stands for a level without obstacles.
const __ZLVTypedBspTree& virtualGridNoObstacles() {
    static const __ZLVTypedBspTree tree{std::unordered_map<std::string, __ZLVMultiPolygon>()};
    return tree;
}

} // namespace

__ZLVVirtualGrid::__ZLVVirtualGrid(int cellCountInRadius) : _cellCountInRadius(cellCountInRadius) {
    const int a = cellCountInRadius;
    // Leaves the grid empty and avoids dividing by zero below; getNode() then returns null and
    // findPath() an empty path.
    if (a < 1) {
        return;
    }
    const int size = 2 * a + 1;
    _cells.assign(size, std::vector<std::shared_ptr<Node>>(size));
    const double scale = static_cast<double>(a);
    for (int r = -a; r <= a; ++r) {
        for (int c = -a; c <= a; ++c) {
            const double x = r / scale;
            const double y = c / scale;
            // Keeps a disc out of the square. With a radius of 2 cells, (1, 1) becomes (0.5, 0.5)
            // at length 0.71 and stays, while (2, 1) becomes (1, 0.5) at 1.12 and its slot remains
            // null.
            if (std::sqrt(x * x + y * y) <= 1.0) {
                _cells[r + a][c + a] = std::make_shared<Node>(__ZLVPoint(x, y), false);
            }
        }
    }
    static constexpr int kVirtualGridNeighborOffsets[8][2] = {{0, 1},  {1, 0}, {0, -1}, {-1, 0},
                                                              {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
    // A second pass, since a node can be linked only after all its neighbours exist.
    for (int r = -a; r <= a; ++r) {
        for (int c = -a; c <= a; ++c) {
            Node* node = getNode(r, c);
            if (!node) {
                continue;
            }
            for (const auto& offset : kVirtualGridNeighborOffsets) {
                if (Node* neighbor = getNode(r + offset[0], c + offset[1])) {
                    node->_neighbors.push_back(neighbor);
                }
            }
        }
    }
}

__ZLVVirtualGrid::Node* __ZLVVirtualGrid::getNode(int row, int column) const {
    const int a = _cellCountInRadius;
    if (a < 1 || row < -a || row > a || column < -a || column > a) {
        return nullptr;
    }
    return _cells[row + a][column + a].get();
}

void __ZLVVirtualGrid::prepare(const __ZLVPoint& center, std::shared_ptr<__ZLVTypedBspTree> obstacleTree,
                               double radius) {
    _center = center;
    _obstacleTree = std::move(obstacleTree);
    _radius = radius;
    // Nodes keep their addresses from one placement to the next, so costs measured at the old
    // place would otherwise be found again.
    _costCache.clear();
}

double __ZLVVirtualGrid::getCost(const Node* from, const Node* to, double multiplier, double penalty) const {
    // Goal nodes live for one search, and a later one may get the same address, so a cost cached
    // under it could be returned for a different point.
    const bool cacheable = !from->_isGoal && !to->_isGoal;
    if (cacheable) {
        const auto found = _costCache.find({from, to});
        if (found != _costCache.end()) {
            return found->second;
        }
    }
    const __ZLVTypedBspTree& tree = _obstacleTree ? *_obstacleTree : virtualGridNoObstacles();
    const auto pieces =
        __ZLVPathfinderHelper::getObstaclePieces(tree, __ZLVLine(toWorld(from->_point), toWorld(to->_point)));
    // With multiplier 10 and penalty 5, 2 m in the open followed by 3 m inside an obstacle cost 2
    // + 30 + 5 = 37. Leaving an obstacle adds no penalty, nor does starting inside one.
    double cost = 0.0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const auto& [line, types] = pieces[i];
        cost += types.empty() ? line.getLength() : line.getLength() * multiplier;
        if (i > 0) {
            const auto& before = pieces[i - 1].second;
            for (const std::string& type : types) {
                if (before.count(type) == 0) {
                    cost += penalty;
                    // One penalty per piece, even when several new types begin there.
                    break;
                }
            }
        }
    }
    if (cacheable) {
        _costCache.emplace(std::make_pair(from, to), cost);
    }
    return cost;
}

std::vector<__ZLVPoint> __ZLVVirtualGrid::findPath(const __ZLVLine& target, double obstaclePenaltyMultiplier,
                                                   double obstaclePenetrationPenalty) const {
    Node* centre = getNode(0, 0);
    if (!centre) {
        return {};
    }
    const __ZLVTypedBspTree& tree = _obstacleTree ? *_obstacleTree : virtualGridNoObstacles();
    const __ZLVPoint start = toWorld(centre->_point);
    const auto direct = __ZLVPathfinderHelper::projectPointOnLine(start, target, 1, 1);
    // A clear straight line needs no search.
    if (!tree.intersects(__ZLVLine(start, direct.point))) {
        return {start, direct.point};
    }

    // Goal nodes stay alive (at fixed addresses) until this search returns.
    std::deque<Node> goals;
    __ZLVAStar<Node*> search(
        [&](Node* const& node, Node* const&) {
            std::vector<Node*> next = node->_neighbors;
            const __ZLVPoint world = toWorld(node->_point);
            const auto projection = __ZLVPathfinderHelper::projectPointOnLine(world, target, 1, 1);
            // One intersection is tolerated here, whereas the direct check above accepts none. A
            // node that passes gets its own goal at its projection on the target, beside its grid
            // neighbours.
            if (tree.getIntersections(__ZLVLine(world, projection.point)).size() <= 1) {
                // Stored in local coordinates like the grid nodes, so toWorld() applies to goals
                // too.
                goals.emplace_back(toLocal(projection.point), true);
                next.push_back(&goals.back());
            }
            return next;
        },
        [&](Node* const& node) {
            if (node->_isGoal) {
                return 0.0;
            }
            return __ZLVPathfinderHelper::projectPointOnLine(toWorld(node->_point), target, 1, 1)
                .getDistance();
        },
        [&](Node* const& from, Node* const& to) {
            return getCost(from, to, obstaclePenaltyMultiplier, obstaclePenetrationPenalty);
        },
        [](Node* const& node) { return node->_isGoal; });
    const std::vector<Node*> nodes = search.findPath(centre);

    std::vector<__ZLVPoint> points;
    points.reserve(nodes.size());
    for (const Node* node : nodes) {
        points.push_back(toWorld(node->_point));
    }
    size_t i = 0;
    // Adding to i instead of subtracting from size() keeps the unsigned test right for an empty
    // path.
    while (i + 2 < points.size()) {
        if (tree.crossesObstacle(__ZLVLine(points[i], points[i + 2]))) {
            ++i;
        } else {
            // The index stays, so the same point is tried against the next one: for A, B, C, D
            // with A to C clear, B goes and A to D is tested. The first and last points are never
            // removed.
            points.erase(points.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        }
    }
    return points;
}
