#pragma once

#include <vector>

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/model/__ZLVPoint.h"
#include "engine/model/__ZLVTypedBspTree.h"
#include "engine/routing/__ZLVInternalPathNode.h"
#include "engine/routing/__ZLVPathfinderHelper.h"

// What happens to a route between the graph search and the screen. The search result runs along graph
// edges with many small bends; smoothPath turns it into the polyline the user sees (corners cut where the
// level's obstacles leave room, keeping a clearance from them), and simplifyPath turns that polyline into
// the few nodes that turn-by-turn directions are made from (Ramer-Douglas-Peucker).
//
// Both work level by level: the route is cut into stretches, each ending at a portal, and only the inside
// of a stretch changes. The first and last node of every stretch are kept as they are (with their portal
// data); every node between them is replaced by a plain node on the first node's level. A stretch of two
// nodes or fewer, or on a level without obstacle tree, is kept whole (the latter with a warning).
//
// Points are metres of the site's local plane. Thresholds come from the "PathManager" section of the
// stretch's building: obstacleAvoidanceOffsetInMeters (clearance, metres),
// obstacleAvoidanceOffsetGradualStartDistance (metres over which the clearance grows from 0),
// pathSmoothingIterationCount, pathSmoothingDualIterationCount, pathSmoothingCrossProductThreshold (square
// metres; a smaller bend counts as straight) and directionalNodesSimplificationEpsilon (metres).
//
// Stateless; any thread, on trees and configurations nobody changes meanwhile. Nothing throws.
namespace ZLV {

using PathNodes = std::vector<__ZLVInternalPathNode>;
using PathPoints = std::vector<__ZLVPoint>;

PathNodes smoothPath(const PathNodes& nodes, const __ZLVPathfinderHelper::ObstacleTrees& obstacleTrees,
                     const __ZLVPathfinderHelper::Configurations& configurations);
PathNodes simplifyPath(const PathNodes& nodes, const __ZLVPathfinderHelper::ObstacleTrees& obstacleTrees,
                       const __ZLVPathfinderHelper::Configurations& configurations);

// The point operations of one stretch. Each keeps the first and the last point.

// Greedy removal of bends: a bend goes when it is nearly straight (unless its shortcut would cross an
// obstacle that the bend did not), or when the shortcut crosses no obstacle and a corridor as wide as the
// clearance beside the shortcut (on the side away from the bend) touches none either.
PathPoints straightenPoints(const PathPoints& points, const __ZLVTypedBspTree& tree,
                            const __ZLVConfiguration::Section& pathManagerConfiguration);
// Straightening, then per iteration: halve every segment, cut corners through the midpoints where the
// walls and the clearance allow it, straighten again.
PathPoints smoothPoints(const PathPoints& points, const __ZLVTypedBspTree& tree,
                        const __ZLVConfiguration::Section& pathManagerConfiguration);
// Ramer-Douglas-Peucker: a point survives when it lies more than epsilon from the line through the ends
// of its range (the first of equally distant points splits). The tree is not used.
PathPoints simplifyPoints(const PathPoints& points, const __ZLVTypedBspTree& tree,
                          const __ZLVConfiguration::Section& pathManagerConfiguration);

} // namespace ZLV
