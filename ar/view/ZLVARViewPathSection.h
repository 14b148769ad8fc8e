#pragma once

#include <memory>
#include <vector>

#include "ar/view/ZLVARPathLayerConfiguration.h"
#include "ar/view/ZLVARViewPathSectionItem.h"
#include "platform/ui/scene/ZLVSceneNode.h"
#include "platform/ui/scene/ZLVSceneVector3.h"

// One straight piece of the route as one AR path layer lays it out: a node at the start turned to face
// along the piece (its minus z axis points from start to end), and, for grid and random layers, its
// rows, nearest first.
//
// Rows fall on the multiples of the layer's row spacing (zSpacing, centimetres) counted along the
// whole laid-out route from its first section's start, up to the truncation of `pathLengthPosition` to
// whole centimetres: the first row lies after the start, never on it. A background layer's rows reach
// half the layer's width beyond the end, so its carpet covers the corner to the next section. Rows stop
// at the layer's length.
//
// Positions are metres in the frame the layer draws in, y up. Main thread only.
class ZLVARViewPathSection {
public:
    // `pathLengthPosition`: metres along the laid-out route from its first section's start to `start`.
    ZLVARViewPathSection(std::shared_ptr<const ZLVARPathLayerConfiguration> configuration,
                         const ZLVSceneVector3& start, const ZLVSceneVector3& end, float pathLengthPosition);
    ZLVARViewPathSection(const ZLVARViewPathSection&) = delete;
    ZLVARViewPathSection& operator=(const ZLVARViewPathSection&) = delete;

    const std::shared_ptr<ZLVSceneNode>& node() const { return _node; }
    const std::vector<std::shared_ptr<ZLVARViewPathSectionItem>>& sectionItems() const {
        return _sectionItems;
    }
    const ZLVSceneVector3& startPosition() const { return _startPosition; }
    const ZLVSceneVector3& endPosition() const { return _endPosition; }
    const std::shared_ptr<const ZLVARPathLayerConfiguration>& configuration() const { return _configuration; }
    float pathLengthPosition() const { return _pathLengthPosition; }
    // The debug line along the section, when drawn.
    const std::shared_ptr<ZLVSceneNode>& lineNode() const { return _lineNode; }

    // Start to end over all three components, single precision (metres).
    float length() const { return (_endPosition - _startPosition).length(); }

private:
    // `angle`: the heading in double precision, handed to the rows.
    void makeItems(double angle);
    void addDebugShapes();

    const std::shared_ptr<ZLVSceneNode> _node;
    std::vector<std::shared_ptr<ZLVARViewPathSectionItem>> _sectionItems;
    const ZLVSceneVector3 _startPosition;
    const ZLVSceneVector3 _endPosition;
    const std::shared_ptr<const ZLVARPathLayerConfiguration> _configuration;
    const float _pathLengthPosition;
    std::shared_ptr<ZLVSceneNode> _lineNode;
};
