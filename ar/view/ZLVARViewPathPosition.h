#pragma once

#include <cstdint>
#include <optional>

#include "platform/ui/scene/ZLVSceneVector3.h"

// One candidate place of a row of the AR path layout (ZLVARViewPathSectionItem): where it lies across
// the row, whether an object may stand there, and, once the row is filled, its place in the layer's frame
// and its grid cell. Plain data.
struct ZLVARViewPathPosition {
    ZLVARViewPathPosition(const ZLVSceneVector3& sectionItemPosition, bool canDisplayObject)
        : sectionItemPosition(sectionItemPosition), canDisplayObject(canDisplayObject) {}

    // In the row's own frame: (offset across the row, 0, 0), metres.
    ZLVSceneVector3 sectionItemPosition;
    // In the frame the layer draws in (its base node's), metres; set when the row is filled.
    std::optional<ZLVSceneVector3> worldPosition;
    bool canDisplayObject;
    // Grid column and row; set when the row is filled.
    std::optional<int32_t> indexX;
    std::optional<int32_t> indexZ;
};
