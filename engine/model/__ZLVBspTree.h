#pragma once

#include "engine/model/__ZLVBspNode.h"
#include "engine/model/__ZLVLine.h"
#include "engine/model/__ZLVPoint.h"
#include "engine/model/__ZLVPolygon.h"

#include <cstdint>
#include <vector>

// Order in which the walls are inserted (the constructor's integer argument; any other value acts as
// AsGiven). Every user of the tree builds with AsGiven.
enum __ZLVBspBuildOrder : int {
    AsGiven = 0,
    // Ascending (|P1| + |P2|) / length, stable: walls whose lines pass near the local origin first.
    SortedByCentrality = 1,
    // A uniformly random permutation.
    Shuffled = 2,
};

// One piece of a query segment and whether it lies in solid space.
struct __ZLVBspIntersection {
    __ZLVLine line;
    bool isInside;
};

// A solid-leaf binary space partition of the walls of a level's obstacles, in the local plane
// (metres). Built from polygons whose outer rings run counter-clockwise and holes clockwise (as
// __ZLVPolygon normalises them): the inside of every polygon is solid.
//
// THE POLYGONS MUST NOT OVERLAP (merge overlapping outlines first): where two overlap, walls of one
// lie inside the other and whole rooms can come out free. Touching along a wall, and gaps or holes
// thinner than 1e-6 m, are fine: such walls are kept on the side where they hold.
//
// Answers are exact away from the walls; a point within 1e-6 m of a wall line counts as behind it.
// Walls of zero or non-finite length are skipped. Every walk is iterative, so a tree as deep as its
// number of walls (which the AsGiven order can produce) is safe.
//
// Never changed after construction: any number of threads may query one tree at the same time, and
// the queries allocate nothing unless a walk is unusually deep (getIntersections returns a vector).
class __ZLVBspTree {
public:
    __ZLVBspTree(const __ZLVMultiPolygon& polygons, int buildOrder);
    // The same with the Shuffled order drawn from std::mt19937(shuffleSeed), for reproducible trees.
    __ZLVBspTree(const __ZLVMultiPolygon& polygons, int buildOrder, uint32_t shuffleSeed);

    // True when the point lies in solid space (behind the last wall it meets); false for an empty tree.
    bool isPointInside(const __ZLVPoint& point) const;
    // True when some part of the segment reaches solid space; false for an empty tree.
    bool intersects(const __ZLVLine& segment) const;
    // The segment cut into pieces at wall lines, each flagged inside or outside. With `merge` the
    // pieces are ordered from the segment's start and neighbours with equal flags joined, so they
    // alternate. Empty for an empty tree.
    std::vector<__ZLVBspIntersection> getIntersections(const __ZLVLine& segment, bool merge) const;
    // True when the segment's pieces are not all inside or all outside: it enters or leaves an obstacle.
    bool crossesObstacle(const __ZLVLine& segment) const;

    // Nodes in the tree: walls kept plus the pieces that splitting added.
    size_t nodeCount() const { return _nodes.size(); }

private:
    void build(const __ZLVMultiPolygon& polygons, int buildOrder, uint32_t shuffleSeed);
    void insert(const __ZLVLine& wall);

    // Calls emit(line, isInside) for each piece in walk order until it returns false.
    template <typename Emit> void clip(const __ZLVLine& segment, Emit&& emit) const;

    // Node 0 is the root.
    std::vector<__ZLVBspNode> _nodes;
};
