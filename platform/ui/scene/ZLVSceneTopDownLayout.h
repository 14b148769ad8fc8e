#pragma once

#include <string>
#include <vector>

#include "platform/ui/graphics/ZLVColor.h"
#include "platform/ui/graphics/ZLVPoint.h"
#include "platform/ui/scene/ZLVSceneVector3.h"

class ZLVSceneNode;

// Where a scene's nodes fall in a picture taken from straight above (ZLVSnapshotCanvas::
// snapshotSceneFromAbove): the floor plane with world x to the right and world minus z (ahead) up, so
// the picture's point of world (x, z) is ((x - minX) * pixelsPerMetre, (z - minZ) * pixelsPerMetre).
// Each node's geometry is seen at its size and turn: its footprint is its faces (boxes, cylinders,
// spheres, extruded shapes, the bounding box of anything else) projected straight down. Height only
// orders the drawing, lowest first. The picture spans the marks and their footprints plus
// kMarginMetres on every side. Plain data.
struct ZLVSceneTopDownLayout {
    static constexpr double kMarginMetres = 1.0;
    // A picture never gets wider or higher than this: the scale shrinks to fit.
    static constexpr double kMaximumPixels = 4096.0;

    struct Mark {
        std::string name;
        ZLVSceneVector3 worldPosition;
        ZLVPoint point; // in the picture, pixels
        ZLVColor color; // the geometry's first material, opaque; dark grey without geometry
        // The faces of the geometry seen from above, polygons in the picture's pixels turned the same
        // way round (a face seen edge-on is left out); none for a node without geometry.
        std::vector<std::vector<ZLVPoint>> footprint = {};
        // What the legend calls it (the node's name, else its geometry's kind; an extra's name); empty
        // for a node without geometry, which is not drawn.
        std::string kind = {};
    };

    // A line of the legend: a kind of mark in its colour, and how many of them there are.
    struct LegendEntry {
        std::string kind;
        ZLVColor color;
        size_t count = 0;
        bool hasFootprint = false; // false for a place drawn as a round mark
    };

    double pixelsPerMetre = 40.0;
    double minX = 0.0;   // world metres at the picture's left edge
    double minZ = 0.0;   // world metres at the picture's top edge
    double width = 0.0;  // pixels
    double height = 0.0; // pixels
    std::vector<Mark> marks;
    // One entry per kind and colour drawn, in the order the marks first show them.
    std::vector<LegendEntry> legend;

    // Every node under `root` (not the root) that has a name or a geometry and is neither hidden nor fully
    // transparent itself or by an ancestor, in depth-first order; then `extra` (places that are no node of
    // the tree, such as where a viewer stands, drawn as round marks), each with its name, world position
    // and colour.
    static ZLVSceneTopDownLayout make(const ZLVSceneNode& root, double pixelsPerMetre = 40.0,
                                      const std::vector<Mark>& extra = {});

    ZLVPoint pointOf(double x, double z) const {
        return {(x - minX) * pixelsPerMetre, (z - minZ) * pixelsPerMetre};
    }
};
