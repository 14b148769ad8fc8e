/*
 * Maps a node role to its name; the switch has no default, so a compiler that checks enum switches
 * can point out a role added without a name.
 */
#include "engine/routing/__ZLVPathfindingClass.h"

namespace ZLV {

std::string toString(__ZLVPathfindingClass pathfindingClass) {
    switch (pathfindingClass) {
    case __ZLVPathfindingClass::Regular:
        return "Regular";
    case __ZLVPathfindingClass::Source:
        return "Source";
    case __ZLVPathfindingClass::Destination:
        return "Destination";
    case __ZLVPathfindingClass::ConnectionNode:
        return "ConnectionNode";
    case __ZLVPathfindingClass::VirtualGridNode:
        return "VirtualGridNode";
    }
    return "N/A";
}

} // namespace ZLV
