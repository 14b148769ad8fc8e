#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/routing/__ZLVDirectionAngles.h"
#include "engine/routing/__ZLVInternalPathDirection.h"
#include "engine/routing/__ZLVInternalPathNode.h"
#include "engine/routing/__ZLVPathfinderHelper.h"
#include "engine/routing/__ZLVPathfindingMode.h"

class __ZLVSiteBuildingManager;

// Turns the simplified nodes of a route into turn-by-turn instructions: a turn relative to the user's
// heading at the very start, turns at corners, portal instructions (through, up, down, into another
// building) and the destination. Each instruction carries the distance (metres) and travel time (seconds)
// from the previous instruction or the start, so the sums over a route's instructions are its length and
// travel time.
//
// Frame: the site's local plane, x east, y north, metres; angles radians counter-clockwise from east, a
// positive turn is to the left. A heading of ZLV::kUnsetReal means unknown.
//
// Texts are made in English, translated at once through the localisation service, and their placeholders
// filled in afterwards; decisions never depend on a translated text. Thresholds come from the "PathManager"
// section of the building of the node concerned (catalogue defaults for a building without configuration).
//
// Keeps no state between calls. Runs on its caller's thread (the path manager's queue); the site-building
// manager answers synchronously on its own queue.
class __ZLVDirectionCalculator {
public:
    using Configurations = __ZLVPathfinderHelper::Configurations;

    // Direction types (passed on to the application).
    static constexpr int32_t kNoDirection = -1; // never in the output
    static constexpr int32_t kTurnSlightlyLeft = 0;
    static constexpr int32_t kTurnLeft = 1;
    static constexpr int32_t kTurnSlightlyRight = 2;
    static constexpr int32_t kTurnRight = 3;
    static constexpr int32_t kGoThroughPortal = 7;
    static constexpr int32_t kPortalUp = 8;
    static constexpr int32_t kPortalDown = 9;
    static constexpr int32_t kPortalToBuilding = 10;
    static constexpr int32_t kDestination = 11;
    static constexpr int32_t kTurnBack = 12;

    // Message types: the keys of `messages`.
    static constexpr int32_t kMessageFollowTheLine = 0;
    static constexpr int32_t kMessageTurnLeft = 3;
    static constexpr int32_t kMessageTurnRight = 4;
    static constexpr int32_t kMessageTurnBack = 5;
    static constexpr int32_t kMessageTurnSlightlyLeft = 6;
    static constexpr int32_t kMessageTurnSlightlyRight = 7;
    static constexpr int32_t kMessageGoThrough = 8;
    static constexpr int32_t kMessageTakeDown = 9;
    static constexpr int32_t kMessageTakeUp = 10;
    static constexpr int32_t kMessageTakeToBuilding = 11;
    static constexpr int32_t kMessageGoToBuilding = 12;
    static constexpr int32_t kMessageDestination = 13;

    // Message type -> English text (message types 0 to 19); also the keys of the translation tables.
    static const std::unordered_map<int32_t, std::string> messages;

    // The configurations are copied; the manager may be empty (titles then fall back to numbers).
    __ZLVDirectionCalculator(const Configurations& configurations,
                             std::shared_ptr<__ZLVSiteBuildingManager> siteBuildingManager);

    // The instructions in route order; empty for fewer than two nodes. `heading` in engine radians. A plain
    // node at the place of the node before it (within a micrometre, same level) is passed over: a segment
    // without length has no direction to turn by.
    std::vector<__ZLVInternalPathDirection>
    calculateDirections(const std::vector<__ZLVInternalPathNode>& nodes, __ZLVPathfindingMode mode,
                        double heading) const;
    // The instruction for riding the portal from `current` to `next` (two nodes of one portal group).
    __ZLVInternalPathDirection calculateDirectionForPortals(const __ZLVInternalPathNode& previous,
                                                            const __ZLVInternalPathNode& current,
                                                            const __ZLVInternalPathNode& next) const;
    // The English text of the message type in the selected language; empty for an unknown type.
    static std::string getLocalizedMessage(int32_t messageType);

    __ZLVInternalPathDirection calculateInitialDirection(const std::vector<__ZLVInternalPathNode>& nodes,
                                                         __ZLVPathfindingMode mode, double heading) const;
    std::vector<__ZLVInternalPathDirection>
    calculateDirectionsAlongPath(const std::vector<__ZLVInternalPathNode>& nodes, __ZLVPathfindingMode mode,
                                 double heading) const;
    __ZLVInternalPathDirection calculateDirectionForTurn(const __ZLVInternalPathNode& previous,
                                                         const __ZLVInternalPathNode& current,
                                                         const __ZLVInternalPathNode& next,
                                                         __ZLVPathfindingMode mode, double heading) const;
    // Announces the first portal first when it lies within the portal sensitivity (metres) of the start:
    // the instructions before it are dropped and their distance and duration added to it.
    void promotePortalDirection(std::vector<__ZLVInternalPathDirection>& directions,
                                __ZLVPathfindingMode mode) const;
    __ZLVDirectionAngles getDirectionAngles(int32_t buildingId, __ZLVPathfindingMode mode) const;
    // atan2 of q - p (radians, counter-clockwise from east).
    static double calculateAngle(const __ZLVPoint& p, const __ZLVPoint& q);
    // The corner's marker `directionOffset` metres from `current` on the outer side, along the bisector;
    // `current` itself when the three points are in line.
    __ZLVInternalPosition calculateOffsetPosition(const __ZLVInternalPathNode& previous,
                                                  const __ZLVInternalPathNode& current,
                                                  const __ZLVInternalPathNode& next) const;

private:
    Configurations _configurations;
    std::shared_ptr<__ZLVSiteBuildingManager> _siteBuildingManager;
};
