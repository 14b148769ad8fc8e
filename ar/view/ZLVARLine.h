#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/scene/ZLVSceneNode.h"

class ZLVARViewPathSection;

// The outline of the route that a line layer of the AR path draws: a closed polygon through the start
// of the first section and the end of every section, extruded 0.75 m and laid flat on the floor by a
// quarter turn about its x axis, in system blue. Its outline points are the route's (x, -z), so that the
// quarter turn (which takes a point (u, v) of the outline to (u, 0, -v)) puts them under the route.
// Main thread only.
class ZLVARLine : public ZLVSceneNode {
public:
    static constexpr double kExtrusionDepth = 0.75; // metres

    explicit ZLVARLine(std::vector<std::shared_ptr<ZLVARViewPathSection>> sections)
        : _sections(std::move(sections)) {}

    const std::vector<std::shared_ptr<ZLVARViewPathSection>>& sections() const { return _sections; }

    // Sets the quarter turn and the outline's geometry; none without sections.
    void buildShape();

private:
    const std::vector<std::shared_ptr<ZLVARViewPathSection>> _sections;
};
