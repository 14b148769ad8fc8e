#pragma once

#include <cstdint>

// What a node of a route or of a site's graph is, read from its type code (ZLVGraphConverter::
// nodeTypeFromString). Portals are the passages between levels or buildings; 1 and 2 are never given.
enum ZLVNodeType : int32_t {
    ZLVNodeTypeNone = -1,   // no type code at all
    ZLVNodeTypeDefault = 0, // an ordinary node ("graph-node"), or a type code not known here
    ZLVNodeTypeLift = 3,    // "lift-node"
    ZLVNodeTypeEscalator = 4,
    ZLVNodeTypeTravelator = 5,
    ZLVNodeTypeStairs = 6, // "stairs-node" and "angular-stairs-node"
    ZLVNodeTypeRotationalStairs = 7,
    ZLVNodeTypeServiceLift = 8,
    ZLVNodeTypeSkewedLift = 9,
    ZLVNodeTypeSecurityControl = 10,
    ZLVNodeTypeBorderControl = 11,
    ZLVNodeTypeRamp = 12,
    ZLVNodeTypeSteps = 13,
    ZLVNodeTypeServiceStairs = 14,
    ZLVNodeTypeTrain = 15,
    ZLVNodeTypeShuttle = 16,
    ZLVNodeTypeMetro = 17,
    ZLVNodeTypeBridge = 18,
};
