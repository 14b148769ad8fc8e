/*
 * Finds a header image by walking one static table from top to bottom and taking the first row
 * that fits both the message type and the node type. The list of all names walks the same table,
 * so a new row reaches both methods.
 */
#include "ui/screens/ZLVPathFindingDirectionIcons.h"

#include <algorithm>

namespace {

// Portals by kind, as the header groups them.
const std::vector<ZLVNodeType> kLifts = {ZLVNodeTypeLift, ZLVNodeTypeServiceLift, ZLVNodeTypeSkewedLift};
// Shared by the same-level, down and up rows: a type added here changes all three at once.
const std::vector<ZLVNodeType> kStairs = {ZLVNodeTypeStairs, ZLVNodeTypeRotationalStairs,
                                          ZLVNodeTypeServiceStairs};

// Message types of the engine's direction texts.
constexpr ZLVLiveDirectionMessageType kTurnLeft = 3;
constexpr ZLVLiveDirectionMessageType kTurnRight = 4;
constexpr ZLVLiveDirectionMessageType kTurnBack = 5;
constexpr ZLVLiveDirectionMessageType kTurnSlightlyLeft = 6;
constexpr ZLVLiveDirectionMessageType kTurnSlightlyRight = 7;
constexpr ZLVLiveDirectionMessageType kGoThrough = 8;
constexpr ZLVLiveDirectionMessageType kTakeDown = 9;
constexpr ZLVLiveDirectionMessageType kTakeUp = 10;
constexpr ZLVLiveDirectionMessageType kTakeToBuilding = 11;
constexpr ZLVLiveDirectionMessageType kGoToBuilding = 12;
constexpr ZLVLiveDirectionMessageType kDestination = 13;
constexpr ZLVLiveDirectionMessageType kArrived = 14;

} // namespace

const std::vector<ZLVPathFindingDirectionIcons::Row>& ZLVPathFindingDirectionIcons::rows() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. kLifts serves only the down and up rows; the same-level row spells out its own
    // list, so a new lift type has to go in both places.
    static const std::vector<Row> table = {
        {{kTurnLeft, kTurnSlightlyLeft}, {}, "pf-direction-hard-left"},
        {{kTurnRight, kTurnSlightlyRight}, {}, "pf-direction-hard-right"},
        {{kTurnBack}, {}, "pf-direction-rotate-back"},
        // Going through on the same level, an escalator and a travelator show the lift.
        {{kGoThrough},
         {ZLVNodeTypeLift, ZLVNodeTypeEscalator, ZLVNodeTypeTravelator, ZLVNodeTypeServiceLift,
          ZLVNodeTypeSkewedLift},
         "pf-direction-lift"},
        {{kGoThrough}, kStairs, "pf-direction-stairs"},
        {{kTakeDown}, kLifts, "pf-direction-lift-down"},
        {{kTakeDown}, {ZLVNodeTypeEscalator}, "pf-direction-escalator-down"},
        {{kTakeDown}, kStairs, "pf-direction-stairs-down"},
        {{kTakeDown}, {ZLVNodeTypeRamp}, "pf-direction-ramp-down"},
        {{kTakeUp}, kLifts, "pf-direction-lift-up"},
        {{kTakeUp}, {ZLVNodeTypeEscalator}, "pf-direction-escalator-up"},
        {{kTakeUp}, kStairs, "pf-direction-stairs-up"},
        {{kTakeUp}, {ZLVNodeTypeRamp}, "pf-direction-ramp-up"},
        {{kTakeToBuilding, kGoToBuilding},
         {ZLVNodeTypeTrain, ZLVNodeTypeShuttle, ZLVNodeTypeMetro},
         "pf-direction-shuttle-station"},
        {{kDestination, kArrived}, {}, "pf-direction-destination-flag"},
    };
    return table;
}

std::string ZLVPathFindingDirectionIcons::imageName(ZLVLiveDirectionMessageType messageType,
                                                    ZLVNodeType transitionType) {
    const auto contains = [](const auto& list, auto value) {
        return std::find(list.begin(), list.end(), value) != list.end();
    };
    for (const Row& row : rows()) {
        // An empty node list matches any portal. Message 9 with an escalator passes the lift row,
        // whose list lacks it, and stops at "pf-direction-escalator-down"; message 8 with a ramp
        // fits no row and gets the fallback.
        if (contains(row.messageTypes, messageType) &&
            (row.transitionTypes.empty() || contains(row.transitionTypes, transitionType))) {
            return row.imageName;
        }
    }
    return kFallbackImageName;
}

std::vector<std::string> ZLVPathFindingDirectionIcons::allImageNames() {
    std::vector<std::string> names;
    for (const Row& row : rows()) {
        // The 15 rows now have 15 different names, which makes 16 with the fallback; the test
        // matters once two rows share an image.
        if (std::find(names.begin(), names.end(), row.imageName) == names.end()) {
            names.emplace_back(row.imageName);
        }
    }
    // Added without a duplicate test, so a row must not use the fallback's name, or it would be
    // listed twice.
    names.emplace_back(kFallbackImageName);
    return names;
}
