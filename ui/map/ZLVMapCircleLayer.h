/*
 * Holds the look of a circle layer as plain values with defaults, to be set before the layer is
 * added to the map. The setters only store; the values take effect when mapboxLayerWithSource
 * copies them into a style layer.
 */
#pragma once

#include "platform/ui/graphics/ZLVColor.h"
#include "ui/categories/ZLVColorZelvor.h"
#include "ui/map/ZLVMapLayer.h"

// Circles at the points of its features. The radius always comes from each feature's "circleRadius"
// (what a circle geometry carries); circleRadius here is kept for the application and not drawn.
class ZLVMapCircleLayer : public ZLVMapLayer {
public:
    // The type is fixed here and must agree with the style layer kind that mapboxLayerWithSource
    // creates.
    explicit ZLVMapCircleLayer(std::string identifier)
        : ZLVMapLayer(std::move(identifier), ZLVMapLayerType::circle) {}

    double circleRadius() const { return _circleRadius; }
    void setCircleRadius(double radius) { _circleRadius = radius; }
    const ZLVColor& circleColor() const { return _circleColor; }
    void setCircleColor(const ZLVColor& color) { _circleColor = color; }
    float circleOpacity() const { return _circleOpacity; }
    // Stored and passed on as given; no range is checked here, and the map's style works with 0 to
    // 1.
    void setCircleOpacity(float opacity) { _circleOpacity = opacity; }
    const ZLVColor& circleStrokeColor() const { return _circleStrokeColor; }
    void setCircleStrokeColor(const ZLVColor& color) { _circleStrokeColor = color; }
    float circleStrokeOpacity() const { return _circleStrokeOpacity; }
    void setCircleStrokeOpacity(float opacity) { _circleStrokeOpacity = opacity; }
    float circleStrokeWidth() const { return _circleStrokeWidth; }
    void setCircleStrokeWidth(float width) { _circleStrokeWidth = width; }

    std::shared_ptr<ZLVMapStyleLayer> mapboxLayerWithSource(const ZLVMapSource& source) const override;

private:
    double _circleRadius = 2.0;
    ZLVColor _circleColor = ZLVColorZelvor::zlvFlatBlue();
    float _circleOpacity = 1.0F;
    // Set apart from the fill colour: changing circleColor alone leaves the stroke blue.
    ZLVColor _circleStrokeColor = ZLVColorZelvor::zlvFlatBlue();
    float _circleStrokeOpacity = 1.0F;
    // At width 0 no stroke is drawn, so the stroke colour and opacity show only once a width is
    // set.
    float _circleStrokeWidth = 0.0F;
};
