/*
 * Holds the look of filled areas as plain values with defaults, which mapboxLayerWithSource copies
 * into a style layer when asked.
 */
#pragma once

#include "platform/ui/graphics/ZLVColor.h"
#include "ui/categories/ZLVColorZelvor.h"
#include "ui/map/ZLVMapLayer.h"

// Filled areas: its features' polygons.
class ZLVMapFillLayer : public ZLVMapLayer {
public:
    explicit ZLVMapFillLayer(std::string identifier)
        : ZLVMapLayer(std::move(identifier), ZLVMapLayerType::fill) {}

    const ZLVColor& fillColor() const { return _fillColor; }
    void setFillColor(const ZLVColor& color) { _fillColor = color; }
    float fillOpacity() const { return _fillOpacity; }
    void setFillOpacity(float opacity) { _fillOpacity = opacity; }
    const ZLVColor& fillOutlineColor() const { return _fillOutlineColor; }
    void setFillOutlineColor(const ZLVColor& color) { _fillOutlineColor = color; }

    std::shared_ptr<ZLVMapStyleLayer> mapboxLayerWithSource(const ZLVMapSource& source) const override;

private:
    ZLVColor _fillColor = ZLVColorZelvor::zlvFlatBlue();
    float _fillOpacity = 1.0F;
    // Does not follow the fill colour: an application that changes only fillColor keeps a blue
    // outline, so both need setting for a uniform area.
    ZLVColor _fillOutlineColor = ZLVColorZelvor::zlvFlatBlue();
};
