#pragma once

#include <cstdint>
#include <string>

// The role of a node of the internal routing graph in a search. Stored as a 32-bit integer.
enum class __ZLVPathfindingClass : int32_t {
    Regular = 0,         // a node of the site graph
    Source = 1,          // the start of one search
    Destination = 2,     // the end of one search
    ConnectionNode = 3,  // inserted on a graph edge to join a position to the graph
    VirtualGridNode = 4, // an inner point of a connection path found on the virtual grid
};

namespace ZLV {

// The name as written above ("Regular", "ConnectionNode"...); "N/A" for any other value.
std::string toString(__ZLVPathfindingClass pathfindingClass);

} // namespace ZLV
