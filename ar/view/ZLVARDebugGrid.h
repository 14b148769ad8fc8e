#pragma once

#include <memory>

#include "platform/ui/scene/ZLVSceneNode.h"

class ZLVARPathConfiguration;

// The AR debug overlay's blue reference grid on the floor, in its parent's frame (x across, z along the
// floor, metres): 201 lines along x at z = zs * d / 100 and 201 lines along z at x = xs * d / 100, for
// every whole d from -100 to 100, where xs and zs are the cell spacings (centimetres) of the first
// directional layer of the shared path configuration manager's current configuration when it is made,
// else 50 both ways. Main thread only.
class ZLVARDebugGrid : public ZLVSceneNode {
public:
    static constexpr int kLinesEachSide = 100;
    static constexpr int kDefaultSpacing = 50;     // centimetres
    static constexpr double kLineHeight = 0.001;   // metres
    static constexpr double kLineThickness = 0.01; // metres

    ZLVARDebugGrid();

    const std::shared_ptr<ZLVARPathConfiguration>& config() const { return _config; }

private:
    void build();

    const std::shared_ptr<ZLVARPathConfiguration> _config;
};
