#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/model/__ZLVLine.h"
#include "engine/model/__ZLVPoint.h"
#include "engine/model/__ZLVTypedBspTree.h"

// A circular grid of cells around a node that has to be joined to the routing graph, searched with A* for
// a walkable connection from the centre to a graph edge. Walking inside obstacles costs a multiple of its
// length and every entry into an obstacle type a fixed penalty, so a connection runs through an obstacle
// only when every way around costs more.
//
// Frames: a cell at row r and column c (each from -a to a, a = cells in radius) has the grid point
// (r / a, c / a) (the row gives x, the column y); a grid point p lies at p * radius + centre in the site's
// local plane (metres). The cells fill the disc sqrt((r/a)^2 + (c/a)^2) <= 1; the cell size is radius / a.
//
// Built once per cell count (a fixed amount of work), then prepared around each node to connect; the step
// costs are cached per pair of cell nodes until the next prepare. Owned by one graph processor and used
// only on its queue; no lock.
class __ZLVVirtualGrid {
public:
    class Node {
    public:
        Node(const __ZLVPoint& point, bool isGoal) : _point(point), _isGoal(isGoal) {}

        const __ZLVPoint& getPoint() const { return _point; }
        const std::vector<Node*>& getNeighbors() const { return _neighbors; }
        bool isGoal() const { return _isGoal; }

    private:
        friend class __ZLVVirtualGrid;

        __ZLVPoint _point;             // grid units
        std::vector<Node*> _neighbors; // the cells around, filled once by the grid
        bool _isGoal;                  // a goal node made during one search
    };

    // `cellCountInRadius` at least 1 (with less there is no centre cell and findPath finds nothing).
    explicit __ZLVVirtualGrid(int cellCountInRadius);

    int getCellCountInRadius() const { return _cellCountInRadius; }
    // The cell node at (row, column), or null outside -a..a or outside the disc.
    Node* getNode(int row, int column) const;

    // Centres the grid on `center` (metres) with `radius` (metres) and the level's obstacles (an empty tree
    // pointer: no obstacles), and forgets the cached step costs.
    void prepare(const __ZLVPoint& center, std::shared_ptr<__ZLVTypedBspTree> obstacleTree, double radius);

    // A polyline in metres from the centre to a point of `target`, or empty when no way exists. A straight
    // line is taken when it touches no obstacle; otherwise the grid is searched with a metre inside an
    // obstacle costing `obstaclePenaltyMultiplier` metres and each entry into an obstacle type
    // `obstaclePenetrationPenalty` metres, and the result is straightened where that crosses no obstacle.
    std::vector<__ZLVPoint> findPath(const __ZLVLine& target, double obstaclePenaltyMultiplier,
                                     double obstaclePenetrationPenalty) const;

    __ZLVPoint toWorld(const __ZLVPoint& gridPoint) const { return gridPoint * _radius + _center; }
    __ZLVPoint toLocal(const __ZLVPoint& worldPoint) const {
        return (worldPoint - _center) * (1.0 / _radius);
    }

private:
    double getCost(const Node* from, const Node* to, double multiplier, double penalty) const;

    std::vector<std::vector<std::shared_ptr<Node>>>
        _cells; // 2a + 1 rows of 2a + 1 entries, null off the disc
    int _cellCountInRadius;
    __ZLVPoint _center;                               // metres
    double _radius = 1.0;                             // metres
    std::shared_ptr<__ZLVTypedBspTree> _obstacleTree; // empty: no obstacles
    // Step costs between cell nodes since the last prepare. Goal nodes live only during one findPath and
    // their steps are never cached, so no entry can name a freed node.
    mutable std::map<std::pair<const Node*, const Node*>, double> _costCache;
};
