#pragma once

#include <memory>

#include "ar/view/ZLVARPathType.h"

class ZLVSceneNode;

// The flat boxes the AR path layout adds for developers when the debug mode of the shared path
// configuration manager asks for them (read when a section is built or a row is filled; mode None
// draws nothing):
//
//   kind          modes      layer type   box (m) width x height x length, chamfer   colour  opacity
//   sectionLine   Path, All  directional  0.1 x 0.001 x section length, 0            green   0.8
//   sectionTile   All        background   0.3 x 0.001 x 0.3, 0.15                    orange  0.5
//   itemMarker    All        background   0.3 x 0.001 x 0.3, 0.15                    yellow  0.5
//   objectMarker  All        directional  0.1 x 0.001 x 0.1, 0                       red     0.5
//
// Main thread only.
class ZLVARViewPathDebugShape {
public:
    enum class Kind { sectionLine, sectionTile, itemMarker, objectMarker };

    // Whether a layer of `layerType` draws `kind` in the current debug mode.
    static bool isDrawn(Kind kind, ZLVARPathType layerType);
    // A new node showing the box of `kind`; `length` (metres) is the section line's length.
    static std::shared_ptr<ZLVSceneNode> make(Kind kind, double length = 0.0);

    ZLVARViewPathDebugShape() = delete;
};
