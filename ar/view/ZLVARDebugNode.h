#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ar/view/ZLVARViewNode.h"

// A simulated point of a debug path (ZLVARAutoPathController): `x` metres to the side and `z` metres
// ahead on the floor of the AR scene, so its scene position is (x, 0, -z); the stored `y` is carried and
// never shown. Only `z` changes: the walks lower it to move the node toward the user. Paths hold the
// node by reference, so a change of `z` moves it in every path that holds it, the screen's included.
//
// A plain debug node is no portal (ZLVARDebugPortalNode is one). Main thread only.
class ZLVARDebugNode : public ZLVARViewNode {
public:
    // x, y, z: metres; the building is given by its identifier and its name.
    ZLVARDebugNode(float x, float y, float z, int32_t level, std::string levelName,
                   int32_t buildingIdentifier, std::string buildingName);

    float x() const { return _x; }
    float y() const { return _y; }
    float z() const { return _z; }
    void setZ(float z) { _z = z; }

    ZLVSceneVector3 position() const override { return {_x, 0.0F, -_z}; }
    int32_t level() const override { return _level; }
    std::string levelName() const override { return _levelName; }
    bool isPortal() const override { return false; }
    std::optional<std::string> portalName() const override { return std::nullopt; }
    ZLVARViewPortalType portalType() const override { return ZLVARViewPortalType::unknown; }
    std::optional<std::string> buildingName() const override { return _buildingName; }
    std::optional<int32_t> buildingIdentifier() const override { return _buildingIdentifier; }

private:
    const float _x;
    const float _y;
    float _z;
    const int32_t _level;
    const std::string _levelName;
    const int32_t _buildingIdentifier;
    const std::string _buildingName;
};
