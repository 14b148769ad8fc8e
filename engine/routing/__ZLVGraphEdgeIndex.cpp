#include "engine/routing/__ZLVGraphEdgeIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "engine/core/__ZLVLogger.h"
#include "engine/routing/__ZLVPathfinderHelper.h"

namespace {

// An edge is handed on only when every unvisited cell lies this much (metres) farther than it, so that
// rounding in the cell of a point can never reorder two edges.
constexpr double kEdgeIndexMargin = 1e-6;
// About this many edges per cell; at most this many cells a side.
constexpr double kEdgeIndexEdgesPerCell = 2.0;
constexpr int32_t kEdgeIndexMaximumCellsPerSide = 1024;

const __ZLVTypedBspTree& edgeIndexTree(const std::shared_ptr<__ZLVTypedBspTree>& tree) {
    static const __ZLVTypedBspTree kEdgeIndexNoObstacles{
        std::unordered_map<std::string, __ZLVMultiPolygon>()};
    return tree ? *tree : kEdgeIndexNoObstacles;
}

// A candidate waiting in the heap: the edge's distance from the point, then the edge order, as the full
// scan's stable sort of the ordered edge set leaves them.
struct EdgeIndexCandidate {
    double distance;
    const __ZLVGraphProcessorHelper::GraphEdge* edge;
    const __ZLVLine* line;
};

// The heap's "less urgent than": std::push_heap keeps the greatest first, so the farther (or later) wins.
bool edgeIndexLater(const EdgeIndexCandidate& a, const EdgeIndexCandidate& b) {
    if (a.distance != b.distance) {
        return a.distance > b.distance;
    }
    return *b.edge < *a.edge;
}

} // namespace

__ZLVGraphEdgeIndex::__ZLVGraphEdgeIndex(const __ZLVInternalSiteGraph& graph) {
    // The same edges as the full scan: ordered pairs, so that each level's entries come in edge order.
    std::map<__ZLVInternalSiteGraph::LevelKey, std::set<GraphEdge>> edges;
    for (const auto& [id, node] : graph.nodes()) {
        if (!__ZLVGraphProcessorHelper::isEdgeNode(*node)) {
            continue;
        }
        const __ZLVInternalPosition position = node->getPosition();
        auto& level = edges[{position.getBuildingId(), position.getLevelIndex()}];
        for (const auto& [targetId, link] : node->neighbors()) {
            const Node target = graph.getNode(targetId);
            if (target && __ZLVGraphProcessorHelper::isEdgeNode(*target)) {
                level.insert(GraphEdge(node, target));
            }
        }
    }
    size_t largest = 0;
    for (auto& [key, set] : edges) {
        Level& level = _levels[key];
        level.entries.reserve(set.size());
        for (const GraphEdge& edge : set) {
            level.entries.push_back(Entry{edge, __ZLVGraphProcessorHelper::getEdgeLine(edge)});
        }
        buildCells(level);
        largest = std::max(largest, level.entries.size());
    }
    _seenStamps.assign(largest, 0);
}

void __ZLVGraphEdgeIndex::buildCells(Level& level) const {
    if (level.entries.empty()) {
        return;
    }
    double minX = std::numeric_limits<double>::infinity();
    double minY = minX;
    double maxX = -minX;
    double maxY = -minX;
    for (const Entry& entry : level.entries) {
        minX = std::min({minX, entry.line.getStartX(), entry.line.getEndX()});
        minY = std::min({minY, entry.line.getStartY(), entry.line.getEndY()});
        maxX = std::max({maxX, entry.line.getStartX(), entry.line.getEndX()});
        maxY = std::max({maxY, entry.line.getStartY(), entry.line.getEndY()});
    }
    const double width = maxX - minX;
    const double height = maxY - minY;
    const double count = static_cast<double>(level.entries.size());
    double size = std::sqrt(std::max(width * height, 1.0) * kEdgeIndexEdgesPerCell / count);
    size = std::max({size, std::max(width, height) / kEdgeIndexMaximumCellsPerSide, 1e-3});
    level.originX = minX;
    level.originY = minY;
    level.cellSize = size;
    level.columnCount = std::min(static_cast<int32_t>(width / size) + 1, kEdgeIndexMaximumCellsPerSide);
    level.rowCount = std::min(static_cast<int32_t>(height / size) + 1, kEdgeIndexMaximumCellsPerSide);

    const auto column = [&](double x) {
        return std::clamp(static_cast<int32_t>(std::floor((x - minX) / size)), 0, level.columnCount - 1);
    };
    const auto row = [&](double y) {
        return std::clamp(static_cast<int32_t>(std::floor((y - minY) / size)), 0, level.rowCount - 1);
    };
    // Each entry goes into every cell its bounding box touches: the nearest point of an edge to any point
    // lies on the edge, so in one of those cells.
    const size_t cellCount = static_cast<size_t>(level.columnCount) * static_cast<size_t>(level.rowCount);
    std::vector<uint32_t> counts(cellCount + 1, 0);
    const auto forEachCell = [&](const Entry& entry, auto&& visit) {
        const __ZLVLine& line = entry.line;
        const int32_t c0 = column(std::min(line.getStartX(), line.getEndX()));
        const int32_t c1 = column(std::max(line.getStartX(), line.getEndX()));
        const int32_t r0 = row(std::min(line.getStartY(), line.getEndY()));
        const int32_t r1 = row(std::max(line.getStartY(), line.getEndY()));
        for (int32_t r = r0; r <= r1; ++r) {
            for (int32_t c = c0; c <= c1; ++c) {
                visit(static_cast<size_t>(r) * static_cast<size_t>(level.columnCount) +
                      static_cast<size_t>(c));
            }
        }
    };
    for (const Entry& entry : level.entries) {
        forEachCell(entry, [&](size_t cell) { ++counts[cell + 1]; });
    }
    for (size_t i = 1; i <= cellCount; ++i) {
        counts[i] += counts[i - 1];
    }
    level.cellStarts = counts;
    level.cellEntries.assign(counts.back(), 0);
    for (uint32_t i = 0; i < level.entries.size(); ++i) {
        forEachCell(level.entries[i], [&](size_t cell) { level.cellEntries[counts[cell]++] = i; });
    }
}

size_t __ZLVGraphEdgeIndex::getEdgeCount(int32_t buildingId, int32_t levelIndex) const {
    const auto found = _levels.find({buildingId, levelIndex});
    return found == _levels.end() ? 0 : found->second.entries.size();
}

__ZLVGraphProcessorHelper::NearestEdges
__ZLVGraphEdgeIndex::nearestEdges(const __ZLVInternalSiteGraph& graph, const Node& node,
                                  const std::shared_ptr<__ZLVTypedBspTree>& tree, double radius,
                                  int64_t maximumEdgeCount, const std::vector<Node>& extraNodes) const {
    __ZLVGraphProcessorHelper::NearestEdges nearest;
    const __ZLVInternalPosition position = node->getPosition();
    const int32_t buildingId = position.getBuildingId();
    const int32_t levelIndex = position.getLevelIndex();
    if (graph.nodesForLevel(buildingId, levelIndex).empty()) {
        ZLV_LOG_WARNING("Failed to get nodes on building %d, level %d", buildingId, levelIndex);
        return nearest;
    }
    const __ZLVPoint point = position.getPoint();
    const auto distanceTo = [&point](const __ZLVLine& line) {
        return __ZLVPathfinderHelper::projectPointOnLine(point, line, 1.0, 1.0).getDistance();
    };

    std::vector<EdgeIndexCandidate> heap;
    // The edges of the extra nodes on this level, all candidates from the start.
    std::vector<Entry> extra;
    for (const Node& added : extraNodes) {
        if (graph.getNode(added->getId()) != added) {
            continue;
        }
        const __ZLVInternalPosition at = added->getPosition();
        const bool onLevel = at.getBuildingId() == buildingId && at.getLevelIndex() == levelIndex;
        for (const auto& [targetId, link] : added->neighbors()) {
            const Node target = graph.getNode(targetId);
            if (!target || !__ZLVGraphProcessorHelper::isEdgeNode(*target)) {
                continue;
            }
            // From another level, the edge counts here when the node on this level links back.
            if (!onLevel) {
                const __ZLVInternalPosition targetAt = target->getPosition();
                if (targetAt.getBuildingId() != buildingId || targetAt.getLevelIndex() != levelIndex ||
                    !target->hasNeighbor(added->getId())) {
                    continue;
                }
            }
            const GraphEdge edge(added, target);
            if (std::none_of(extra.begin(), extra.end(),
                             [&](const Entry& e) { return !(e.edge < edge) && !(edge < e.edge); })) {
                extra.push_back(Entry{edge, __ZLVGraphProcessorHelper::getEdgeLine(edge)});
            }
        }
    }
    for (const Entry& entry : extra) {
        heap.push_back(EdgeIndexCandidate{distanceTo(entry.line), &entry.edge, &entry.line});
    }
    std::make_heap(heap.begin(), heap.end(), edgeIndexLater);

    const auto levelFound = _levels.find({buildingId, levelIndex});
    const Level* level = levelFound == _levels.end() ? nullptr : &levelFound->second;
    // The ring of cells around the point visited last; the cells are exhausted once it covers the grid.
    int32_t centreColumn = 0;
    int32_t centreRow = 0;
    int32_t ring = -1;
    bool exhausted = level == nullptr;
    if (level) {
        // Only kept from overflowing: the bound below holds for any centre.
        const double limit = static_cast<double>(1 << 20);
        centreColumn = static_cast<int32_t>(
            std::clamp(std::floor((point.getX() - level->originX) / level->cellSize), -limit, limit));
        centreRow = static_cast<int32_t>(
            std::clamp(std::floor((point.getY() - level->originY) / level->cellSize), -limit, limit));
        // Rings that miss the grid hold nothing: start at the first that reaches it.
        const int32_t columnGap = std::max({0, -centreColumn, centreColumn - (level->columnCount - 1)});
        const int32_t rowGap = std::max({0, -centreRow, centreRow - (level->rowCount - 1)});
        ring = std::max(columnGap, rowGap) - 1;
        ++_queryStamp;
        if (_queryStamp == 0) {
            std::fill(_seenStamps.begin(), _seenStamps.end(), 0);
            _queryStamp = 1;
        }
    }
    // How near an edge in an unvisited cell can be (metres): the unvisited cells lie beyond the sides of
    // the visited block that still have cells behind them.
    const auto unvisitedBound = [&]() {
        if (exhausted) {
            return std::numeric_limits<double>::infinity();
        }
        if (ring < 0) {
            return -std::numeric_limits<double>::infinity();
        }
        const double size = level->cellSize;
        double bound = std::numeric_limits<double>::infinity();
        if (centreColumn - ring > 0) {
            bound = std::min(bound, point.getX() - (level->originX + (centreColumn - ring) * size));
        }
        if (centreColumn + ring < level->columnCount - 1) {
            bound = std::min(bound, level->originX + (centreColumn + ring + 1) * size - point.getX());
        }
        if (centreRow - ring > 0) {
            bound = std::min(bound, point.getY() - (level->originY + (centreRow - ring) * size));
        }
        if (centreRow + ring < level->rowCount - 1) {
            bound = std::min(bound, level->originY + (centreRow + ring + 1) * size - point.getY());
        }
        return std::max(bound, 0.0) - kEdgeIndexMargin;
    };
    const auto visitCell = [&](int32_t column, int32_t row) {
        const size_t cell =
            static_cast<size_t>(row) * static_cast<size_t>(level->columnCount) + static_cast<size_t>(column);
        for (uint32_t i = level->cellStarts[cell]; i < level->cellStarts[cell + 1]; ++i) {
            const uint32_t index = level->cellEntries[i];
            if (_seenStamps[index] == _queryStamp) {
                continue;
            }
            _seenStamps[index] = _queryStamp;
            const Entry& entry = level->entries[index];
            heap.push_back(EdgeIndexCandidate{distanceTo(entry.line), &entry.edge, &entry.line});
            std::push_heap(heap.begin(), heap.end(), edgeIndexLater);
        }
    };
    // The cells of the next ring that lie in the grid.
    const auto nextRing = [&]() {
        ++ring;
        const int32_t c0 = centreColumn - ring;
        const int32_t c1 = centreColumn + ring;
        const int32_t r0 = centreRow - ring;
        const int32_t r1 = centreRow + ring;
        const int32_t firstColumn = std::max(c0, 0);
        const int32_t lastColumn = std::min(c1, level->columnCount - 1);
        const int32_t firstRow = std::max(r0 + 1, 0);
        const int32_t lastRow = std::min(r1 - 1, level->rowCount - 1);
        for (const int32_t r : {r0, r1}) {
            if (r >= 0 && r < level->rowCount) {
                for (int32_t c = firstColumn; c <= lastColumn; ++c) {
                    visitCell(c, r);
                }
            }
            if (ring == 0) {
                break;
            }
        }
        if (ring > 0) {
            for (const int32_t c : {c0, c1}) {
                if (c >= 0 && c < level->columnCount) {
                    for (int32_t r = firstRow; r <= lastRow; ++r) {
                        visitCell(c, r);
                    }
                }
            }
        }
        exhausted = c0 <= 0 && c1 >= level->columnCount - 1 && r0 <= 0 && r1 >= level->rowCount - 1;
    };
    // The edges in the order of the full scan, one at a time; false when none is left.
    std::vector<GraphEdge> sorted;
    const auto fetch = [&]() {
        while (true) {
            if (!heap.empty() && (exhausted || heap.front().distance < unvisitedBound())) {
                std::pop_heap(heap.begin(), heap.end(), edgeIndexLater);
                GraphEdge edge = *heap.back().edge;
                edge.distance = heap.back().distance;
                heap.pop_back();
                sorted.push_back(std::move(edge));
                return true;
            }
            if (exhausted) {
                return false;
            }
            nextRing();
        }
    };

    if (!fetch()) {
        return nearest;
    }
    const size_t limit = static_cast<size_t>(std::max<int64_t>(maximumEdgeCount, 0));
    for (size_t i = 0; i < limit; ++i) {
        if (i == sorted.size() && !fetch()) {
            break;
        }
        if (sorted[i].distance > radius) {
            break;
        }
        nearest.edges.push_back(sorted[i]);
    }
    if (nearest.edges.empty()) {
        nearest.edges.push_back(sorted.front());
    }
    const __ZLVTypedBspTree& obstacles = edgeIndexTree(tree);
    if (obstacles.isPointInside(point)) {
        return nearest;
    }
    for (size_t i = 0; i < sorted.size() || fetch(); ++i) {
        const GraphEdge& edge = sorted[i];
        const auto projection = __ZLVPathfinderHelper::projectPointOnLine(
            point, __ZLVGraphProcessorHelper::getEdgeLine(edge), 1.0, 1.0);
        if (!obstacles.intersects(__ZLVLine(point, projection.point))) {
            nearest.directEdge = edge;
            break;
        }
    }
    return nearest;
}
