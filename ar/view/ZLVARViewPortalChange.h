#pragma once

#include <memory>

#include "ar/view/ZLVARViewNode.h"
#include "ar/view/ZLVARViewPortalChangeLevelDirection.h"
#include "ar/view/ZLVARViewPortalType.h"

// The first change of level or building along an AR path: the portal node where the user enters and the
// portal node right after it on the path, where they come out. Immutable; it holds its two nodes and
// nothing else.
class ZLVARViewPortalChange {
public:
    // `distance`: metres along the path from its first node to `startPortal`; `birdsEyeDistance`: the
    // straight metres between them. `type` is the start portal's type.
    ZLVARViewPortalChange(std::shared_ptr<const ZLVARViewNode> startPortal,
                          std::shared_ptr<const ZLVARViewNode> endPortal, float distance,
                          float birdsEyeDistance, ZLVARViewPortalType type);

    const std::shared_ptr<const ZLVARViewNode>& startPortal() const { return _startPortal; }
    const std::shared_ptr<const ZLVARViewNode>& endPortal() const { return _endPortal; }
    float distance() const { return _distance; }
    float birdsEyeDistance() const { return _birdsEyeDistance; }
    ZLVARViewPortalType type() const { return _type; }
    // Up to a higher level index, down to a lower one, unknown on the same level.
    ZLVARViewPortalChangeLevelDirection levelDirection() const;

private:
    const std::shared_ptr<const ZLVARViewNode> _startPortal;
    const std::shared_ptr<const ZLVARViewNode> _endPortal;
    const float _distance;
    const float _birdsEyeDistance;
    const ZLVARViewPortalType _type;
};
