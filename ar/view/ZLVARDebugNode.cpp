/*
 * Stores the values of a simulated point; the names are taken by value and moved into the node's
 * own strings.
 */
#include "ar/view/ZLVARDebugNode.h"

#include <utility>

ZLVARDebugNode::ZLVARDebugNode(float x, float y, float z, int32_t level, std::string levelName,
                               int32_t buildingIdentifier, std::string buildingName)
    : _x(x), _y(y), _z(z), _level(level), _levelName(std::move(levelName)),
      _buildingIdentifier(buildingIdentifier), _buildingName(std::move(buildingName)) {}
