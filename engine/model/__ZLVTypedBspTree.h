#pragma once

#include "engine/model/__ZLVBspTree.h"
#include "engine/model/__ZLVLine.h"
#include "engine/model/__ZLVPoint.h"
#include "engine/model/__ZLVPolygon.h"
#include "engine/model/__ZLVWallFreeCells.h"

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// One BSP tree of obstacle walls per obstacle type name, answering the single tree's questions for
// all types at once or per type. No answer depends on the hash map's iteration order.
//
// intersects and crossesObstacle first look the segment up in a grid of the cells that no wall of any type
// comes near (__ZLVWallFreeCells, each with the side isPointInside gives its centre). A segment within such
// cells lies wholly on that side: it crosses no obstacle, and reaches one exactly when the side is solid.
// Every other segment is asked of the trees, so the answers are the trees'.
//
// Never changed after construction; any number of threads may query it.
class __ZLVTypedBspTree {
public:
    // A piece of a query line (oriented away from the line's start) and the type names whose
    // obstacles contain it; empty for free space.
    using Piece = std::pair<__ZLVLine, std::set<std::string>>;

    // One tree per type, each built from that type's polygons in the order given (AsGiven).
    explicit __ZLVTypedBspTree(const std::unordered_map<std::string, __ZLVMultiPolygon>& polygonsByType);

    // Each stops at the first tree that answers true; false without trees.
    bool isPointInside(const __ZLVPoint& point) const;
    bool intersects(const __ZLVLine& line) const;
    bool crossesObstacle(const __ZLVLine& line) const;

    // The line cut into consecutive pieces from its start, without gaps, overlaps or zero-length
    // pieces, each with the complete set of types covering it. Empty without trees or for a
    // zero-length line.
    std::vector<Piece> getIntersections(const __ZLVLine& line) const;

private:
    std::unordered_map<std::string, std::shared_ptr<__ZLVBspTree>> _trees;
    __ZLVWallFreeCells _freeCells; // of every type's walls
};
