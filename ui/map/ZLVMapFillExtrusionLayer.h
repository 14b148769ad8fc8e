/*
 * Holds the look of raised blocks as plain values with defaults. The setters check nothing and
 * touch no layer; mapboxLayerWithSource reads the fields together when it builds one.
 */
#pragma once

#include "platform/ui/graphics/ZLVColor.h"
#include "ui/categories/ZLVColorZelvor.h"
#include "ui/map/ZLVMapLayer.h"

// Its features' polygons raised as blocks from a base to a height (metres).
class ZLVMapFillExtrusionLayer : public ZLVMapLayer {
public:
    // The type given here must stay in step with the fillExtrusion kind used in
    // mapboxLayerWithSource.
    explicit ZLVMapFillExtrusionLayer(std::string identifier)
        : ZLVMapLayer(std::move(identifier), ZLVMapLayerType::fillExtrusion) {}

    const ZLVColor& fillExtrusionColor() const { return _fillExtrusionColor; }
    void setFillExtrusionColor(const ZLVColor& color) { _fillExtrusionColor = color; }
    double fillExtrusionBase() const { return _fillExtrusionBase; }
    void setFillExtrusionBase(double base) { _fillExtrusionBase = base; }
    double fillExtrusionHeight() const { return _fillExtrusionHeight; }
    void setFillExtrusionHeight(double height) { _fillExtrusionHeight = height; }
    float fillExtrusionOpacity() const { return _fillExtrusionOpacity; }
    void setFillExtrusionOpacity(float opacity) { _fillExtrusionOpacity = opacity; }

    std::shared_ptr<ZLVMapStyleLayer> mapboxLayerWithSource(const ZLVMapSource& source) const override;

private:
    ZLVColor _fillExtrusionColor = ZLVColorZelvor::zlvFlatBlue();
    double _fillExtrusionBase = 0.0;
    // The top of the block, not its thickness; with the default base of 0 the two are the same.
    // Raising the base means raising this as well to keep the thickness.
    double _fillExtrusionHeight = 2.5;
    // Below 1, so what lies behind the blocks shows through by default.
    float _fillExtrusionOpacity = 0.7F;
};
