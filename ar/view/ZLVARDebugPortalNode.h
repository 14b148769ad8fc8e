/*
 * Turns a simulated path point into a portal by overriding the base's three portal answers, which
 * are otherwise false, none and unknown; position, level and building still come from the base.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ar/view/ZLVARDebugNode.h"

// A simulated portal of a debug path: a debug node with the portal's name and kind.
class ZLVARDebugPortalNode : public ZLVARDebugNode {
public:
    ZLVARDebugPortalNode(float x, float y, float z, int32_t level, std::string levelName,
                         int32_t buildingIdentifier, std::string buildingName, std::string portalName,
                         ZLVARViewPortalType type)
        : ZLVARDebugNode(x, y, z, level, std::move(levelName), buildingIdentifier, std::move(buildingName)),
          _portalName(std::move(portalName)), _type(type) {}

    bool isPortal() const override { return true; }
    // Holds a value even when the name is empty, unlike the plain node's none.
    std::optional<std::string> portalName() const override { return _portalName; }
    ZLVARViewPortalType portalType() const override { return _type; }

private:
    const std::string _portalName;
    const ZLVARViewPortalType _type;
};
