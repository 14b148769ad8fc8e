#pragma once

#include <memory>
#include <vector>

#include "ar/view/ZLVARPathLayerConfiguration.h"
#include "ar/view/ZLVARViewPathPosition.h"
#include "platform/ui/scene/ZLVSceneNode.h"

class ZLVARViewGrid;
class __ZLVRandom;

// One row across an AR path layer (ZLVARViewPathSection): a node in its section's node, its candidate
// places across the layer's width, and how the row puts objects on the cells of the layer's grid.
//
// Filling keeps what the previous drawing left on the row's cells (same object, same place) and gives
// the other cells new objects, placeholders (cells counted as taken) or nothing. "World" places are
// those of the frame the layer draws in: a row is filled while its section's node is not yet attached,
// so its root is the section's node, which goes under the layer's base node. Main thread only.
class ZLVARViewPathSectionItem : public ZLVSceneNode {
public:
    // `angle`: the section's heading (radians about the vertical axis); `pathLengthPosition`: metres
    // along the laid-out route to this row.
    ZLVARViewPathSectionItem(double angle, std::shared_ptr<const ZLVARPathLayerConfiguration> configuration,
                             float pathLengthPosition)
        : _angle(angle), _configuration(std::move(configuration)), _pathLengthPosition(pathLengthPosition) {}

    double angle() const { return _angle; }
    const std::shared_ptr<const ZLVARPathLayerConfiguration>& configuration() const { return _configuration; }
    float pathLengthPosition() const { return _pathLengthPosition; }
    // Emptied once the row has been filled.
    const std::vector<ZLVARViewPathPosition>& pathPositions() const { return _pathPositions; }

    // One place per whole xSpacing of the layer's width, centred across the row; in a collectable layer
    // only the fourth may show an object.
    void makeGridPositions();
    // Puts the row on `grid`: a cell that `previousGrid` holds takes that object over (it counts toward
    // the row's objects when not a placeholder); a cell already taken in `grid` (also by an earlier place
    // of this row) is skipped; the rest, in an order drawn from `random`, get new objects until the row
    // has the number it wants (none when `withoutNewObjects`; one coin in a collectable layer; else a
    // count drawn between the layer's least and greatest), placeholders after that.
    void fillGrid(ZLVARViewGrid& grid, ZLVARViewGrid* previousGrid, bool withoutNewObjects,
                  __ZLVRandom& random);

    // The debug marker of the row (a background layer's, in mode All).
    void addDebugItemMarker();
    // The debug marker of an object of the row at `place` across it (a directional layer's, in mode All).
    void addDebugObjectMarker(const ZLVSceneVector3& place);

private:
    const double _angle;
    const std::shared_ptr<const ZLVARPathLayerConfiguration> _configuration;
    const float _pathLengthPosition;
    std::vector<ZLVARViewPathPosition> _pathPositions;
};
