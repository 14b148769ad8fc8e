/*
 * Holds the look of a line layer in plain fields that the setters overwrite and that are read only
 * when mapboxLayerWithSource builds the style layer, so settings have to be made before that call.
 */
#pragma once

#include "platform/ui/graphics/ZLVColor.h"
#include "ui/categories/ZLVColorZelvor.h"
#include "ui/map/ZLVMapLayer.h"

// Lines along its features' line strings and polygon outlines.
class ZLVMapLineLayer : public ZLVMapLayer {
public:
    explicit ZLVMapLineLayer(std::string identifier)
        : ZLVMapLayer(std::move(identifier), ZLVMapLayerType::line) {}

    const ZLVColor& lineColor() const { return _lineColor; }
    void setLineColor(const ZLVColor& color) { _lineColor = color; }
    double lineOffset() const { return _lineOffset; }
    void setLineOffset(double offset) { _lineOffset = offset; }
    float lineOpacity() const { return _lineOpacity; }
    void setLineOpacity(float opacity) { _lineOpacity = opacity; }
    float lineWidth() const { return _lineWidth; }
    void setLineWidth(float width) { _lineWidth = width; }

    std::shared_ptr<ZLVMapStyleLayer> mapboxLayerWithSource(const ZLVMapSource& source) const override;

private:
    // The fields have defaults, so a layer given nothing but an identifier already draws an opaque
    // line of width 1 without offset.
    ZLVColor _lineColor = ZLVColorZelvor::zlvFlatBlue();
    double _lineOffset = 0.0;
    float _lineOpacity = 1.0F;
    float _lineWidth = 1.0F;
};
