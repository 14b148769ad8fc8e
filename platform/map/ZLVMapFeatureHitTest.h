#pragma once

#include "platform/map/ZLVMapFeature.h"
#include "platform/map/ZLVMapStyleLayer.h"
#include "platform/map/ZLVMapViewport.h"
#include "platform/ui/graphics/ZLVPoint.h"
#include "platform/ui/graphics/ZLVRect.h"

// Where a style layer draws a feature on a map view, as the map's feature queries see it (the layer's
// own tests of visibility, zoom and predicate aside):
// - fill and fill-extrusion layers: the inside of each polygon (even-odd over its outer ring and holes);
// - line layers: a band of the layer's lineWidth (points, 1 by default) centred on each polyline and on
//   the rings of polygons;
// - circle layers: a disc of circleRadius points (5 by default) around each point;
// - symbol layers: a square of 24 points centred on each point.
// A shape collection is drawn where its members are. Pure functions, any thread.
class ZLVMapFeatureHitTest {
public:
    static constexpr double kDefaultLineWidth = 1;    // points
    static constexpr double kDefaultCircleRadius = 5; // points
    static constexpr double kSymbolSize = 24;         // points, side of a symbol's square

    // Whether the layer draws the feature over `point` of the view.
    static bool hitsPoint(const ZLVMapFeature& feature, const ZLVMapStyleLayer& layer,
                          const ZLVMapViewport& viewport, const ZLVPoint& point);
    // Whether what the layer draws of the feature meets `rect` of the view.
    static bool hitsRect(const ZLVMapFeature& feature, const ZLVMapStyleLayer& layer,
                         const ZLVMapViewport& viewport, const ZLVRect& rect);
};
