/*
 * Fills a configuration section with the tunable values for path sessions, turn directions, path
 * smoothing and graph connection, each with its default. The values go into maps inherited from
 * the base class, which also provides lookups, overrides, merges and storage, so nothing here
 * holds state of its own. Items are registered first and their alternative keys attached
 * afterwards, because an alias can refer only to a registered identifier. Building from JSON runs
 * the same registration and then lays the document's members over the defaults.
 */
#include "engine/configuration/__ZLVPathManagerConfiguration.h"
#include "engine/core/ZLVUnset.h"

// Both values of `isMutable` get the same items and defaults; the flag matters later, when the
// setters refuse overrides on an immutable section. The typed maps are keyed by identifier, so a
// new item needs a number that is still free here, wherever its line stands.
__ZLVPathManagerConfiguration::__ZLVPathManagerConfiguration(bool isMutable)
    : __ZLVConfigurationSection("PathManager", isMutable) {
    // One line per item, in registration order: identifier, key, description, isPublic, default, tags.
    // clang-format off
    addFloat(   0, "arrivalThresholdInMetres", "Remaining distance below which a path session arrives at its destination (in meters)", kPublic, 4.0);
    addFloat(   1, "pathCalculationFailureToleranceInSeconds", "Time since the last successful path calculation after which a path session fails (in seconds)", kPublic, 600.0);
    // A quarter of a second means four path updates per second, so the 600-second failure
    // tolerance above spans 2400 update periods.
    addFloat(   2, "pathfindingPeriodInSeconds", "Period of the path update of a path session (in seconds)", kPublic, 0.25);
    // Registered as an integer, so it has to be read with getInteger: getFloat on this identifier
    // logs a line and gives ZLV::kUnsetReal.
    addInteger( 3, "closestPathCalculationLimit", "Number of nearest destinations considered when finding a path to several destinations", kPublic, 3);
    addFloat(   4, "directionsUpdateIntervalInSeconds", "Path directions update period (in seconds) (overridden in case of a major path update)", kPublic, 1.0);
    // This angle is in radians, pi / 6 or 30 degrees, while the direction angles further down are
    // in degrees.
    addFloat(   5, "allowedHeadingChangeWithoutDirectionUpdate", "Change of the heading of the user that triggers a path directions update (in radians)", kPublic, 0.5235987755982988);
    addFloat(  28, "obstaclePreprocessingOffset", "As a preprocessing step, obstacle polygons are inflated and then deflated by this amount to get rid of narrow gaps that are unlikely to be walkable. This helps dynamic node-to-graph connection algorithm to avoid taking unlikely shortcuts and be more robust overall. Set to 0 to disable, so that original obstacles are preserved as is. (in meters)", kReadOnly, 0.0, kPrivate);
    // Metres per minute, so 60.0 equals 1 metre per second. The PositionManager section has an
    // item with the same key in metres per second; a value cannot be carried from one to the other
    // unchanged.
    addFloat(   6, "typicalWalkingSpeed", "Typical walking speed in meters per minutes, to be used for path analytics calculation", kReadOnly, 60.0, kPrivate);
    // Minutes, as for the level transition below. getDuration reads a number as seconds and would
    // turn 15.0 into 15 seconds, so these two need getFloat and a conversion.
    addFloat(   7, "typicalFacilityTransitionTime", "Time to move from one building to another (in minutes)", kReadOnly, 15.0, kPrivate);
    addFloat(   8, "typicalLevelTransitionTime", "Time to move from one level to another (in minutes)", kReadOnly, 1.0, kPrivate);
    addBoolean(26, "shouldConsiderArrivalThresholdForPolygons", "Whether to also consider arrival threshold for polygon destinations. When this is enabled, arrival is triggered if the path remaining until the polygon entry is shorter than arrivalThresholdInMetres parameter. This is useful to make arrival easier, especially for small destination polygons.", kReadOnly, true, kPrivate);
    // Until a configuration sets this item, getFloat gives ZLV::kUnsetReal, the same result as for
    // a missing item, so a caller cannot tell the two apart by value. The accessible counterpart
    // has a real default of 30 degrees.
    addFloat(  29, "directionSlightTurnAngle", "Turns that are greater than this angle will produce Turn Slightly directions (in degrees). Set to a negative value to disable slight turns.", kReadOnly, ZLV::kUnsetReal, kPrivate);
    addFloat(  30, "directionTurnAngle", "Turns that are greater than this angle will produce Turn directions (in degrees)", kReadOnly, 40.0, kPrivate);
    addFloat(  32, "directionTurnBackAngle", "Misalignment of the heading of the user with the path above which a Turn Back direction is produced (in degrees)", kReadOnly, 140.0, kPrivate);
    // Works as a pair with the next item: with the defaults, a turn 6 metres ahead is shown with
    // its remaining distance, and one 3 metres ahead without it. The order holds only while this
    // distance is the larger of the two.
    addFloat(  33, "directionTurnAnticipationDistance", "Distance before a turn from which a live Turn direction with the remaining distance is shown (in meters)", kReadOnly, 8.0, kPrivate);
    addFloat(  34, "directionTurnDistance", "Distance before a turn from which a live Turn direction without the remaining distance is shown (in meters)", kReadOnly, 4.0, kPrivate);
    addFloat(  27, "portalDirectionSensitivity", "Remaining distance to a portal below which the portal direction is shown first, passing over the turns before it (in meters)", kReadOnly, 5.0, kPrivate);
    // The accessible set has its own thresholds. A 45-degree turn exceeds the 40 degrees of
    // directionTurnAngle and gives a Turn, but here it lies between 30 and 50 and gives a Turn
    // Slightly.
    addFloat(  35, "accessibleDirectionSlightTurnAngle", "[For Accessible mode] Turns that are greater than this angle will produce Turn Slightly directions (in degrees). Set to a negative value to disable slight turns.", kReadOnly, 30.0, kPrivate);
    addFloat(  36, "accessibleDirectionTurnAngle", "[For Accessible mode] Turns that are greater than this angle will produce Turn directions (in degrees)", kReadOnly, 50.0, kPrivate);
    addFloat(  38, "accessibleDirectionTurnBackAngle", "[For Accessible mode] Misalignment of the heading of the user with the path above which a Turn Back direction is produced (in degrees)", kReadOnly, 140.0, kPrivate);
    addFloat(  39, "accessibleDirectionTurnAnticipationDistance", "[For Accessible mode] Distance before a turn from which a live Turn direction with the remaining distance is shown (in meters)", kReadOnly, 10.0, kPrivate);
    addFloat(  40, "accessibleDirectionTurnDistance", "[For Accessible mode] Distance before a turn from which a live Turn direction without the remaining distance is shown (in meters)", kReadOnly, 3.0, kPrivate);
    addFloat(  41, "accessiblePortalDirectionSensitivity", "[For Accessible mode] Remaining distance to a portal below which the portal direction is shown first, passing over the turns before it (in meters)", kReadOnly, 5.0, kPrivate);
    addFloat(  24, "directionOffset", "Distance of the directions from the path (in meters)", kReadOnly, 1.0, kPrivate);
    addFloat(  25, "directionalNodesSimplificationEpsilon", "Tolerance of the Ramer-Douglas-Peucker simplification of the path before turn-by-turn directions are computed (in meters)", kReadOnly, 1.5, kPrivate);
    addFloat(  13, "obstacleAvoidanceOffsetInMeters", "Distance kept between the smoothed path and obstacles (in meters)", kReadOnly, 1.5, kPrivate);
    addFloat(  14, "obstacleAvoidanceOffsetGradualStartDistance", "Initial distance over which the obstacle avoidance offset grows from 0 to its full value (in meters)", kReadOnly, 5.0, kPrivate);
    addInteger(15, "pathSmoothingIterationCount", "Number of path smoothing iterations", kReadOnly, 5, kPrivate);
    addInteger(16, "pathSmoothingDualIterationCount", "Number of iterations of the inner dual operation of path smoothing", kReadOnly, 5, kPrivate);
    // An area, not an angle, so the result depends on segment length: for two segments of 1 metre,
    // 0.01 corresponds to a bend of about 0.6 degrees, and longer segments reach it at smaller
    // bends.
    addFloat(  17, "pathSmoothingCrossProductThreshold", "Cross product below which an inflection counts as straight (in square meters)", kReadOnly, 0.01, kPrivate);
    // Together with the cell count below this sets the grid resolution: 10 metres over 20 cells
    // gives cells of 0.5 metres. Enlarging the radius alone makes the cells coarser.
    addFloat(  18, "nodeConnectionGridRadius", "Radius of the circular grid built around a node to be connected to the graph (in meters)", kReadOnly, 10.0, kPrivate);
    addInteger(19, "nodeConnectionGridCellCountInRadius", "Number of grid cells along the radius of the node connection grid", kReadOnly, 20, kPrivate);
    addInteger(20, "nodeConnectionMaximumEdgeCount", "Largest number of graph edges considered for a node connection", kReadOnly, 10, kPrivate);
    addFloat(  21, "nodeConnectionObstaclePenaltyMultiplier", "Factor applied to the distance covered inside obstacles by a connection path", kReadOnly, 10.0, kPrivate);
    addFloat(  22, "nodeConnectionObstaclePenetrationPenalty", "Penalty added for each obstacle penetration of a connection path (in meters)", kReadOnly, 100.0, kPrivate);
    // Relative to the shortest connection path: if that one runs 1 metre inside obstacles,
    // alternatives with up to 3 metres inside are still considered.
    addFloat(  23, "nodeConnectionMaximumObstacleDifferenceForAlternatives", "Largest excess of in-obstacle trip length over that of the shortest connection path for which an alternative connection path is still considered (in meters)", kReadOnly, 2.0, kPrivate);

    // Aliases share the item's single holder. If a document has both "arrivalThreshold": 6 and,
    // later, "arrivalThresholdInMetres": 3, the item ends at 3, because members are applied in
    // document order. getName still gives the key from the registration line.
    addItemAlias("arrivalThresholdInMeters", 0);
    addItemAlias("arrivalThreshold", 0);
    addItemAlias("pathCalculationFailureTolerance", 1);
    addItemAlias("pathfindingPeriod", 2);
    addItemAlias("pathfindingTypicalWalkingSpeed", 6);
    addItemAlias("wallAvoidanceOffset", 13);
    addItemAlias("pathSmoothingWallAvoidanceOffsetInMeters", 13);
    addItemAlias("wallAvoidanceOffsetInMeters", 13);
    addItemAlias("wallAvoidanceOffsetGradualStartDistance", 14);
    addItemAlias("nodeConnectionWallPenaltyMultiplier", 21);
    addItemAlias("nodeConnectionWallPenetrationPenalty", 22);
    addItemAlias("nodeConnectionMaximumWallDifferenceForAlternatives", 23);
    // clang-format on
}

// Delegation finishes the whole catalogue before the body runs, so every key and alias is known
// when the document is read. Passing false makes the section refuse later setter calls.
__ZLVPathManagerConfiguration::__ZLVPathManagerConfiguration(const JsonValue& value)
    : __ZLVPathManagerConfiguration(false) {
    // Loading ignores mutability and read-only flags, so it works on this immutable section and
    // reaches kReadOnly items too. A value that is not an object leaves the defaults in place.
    loadFromJson(value);
}
