/*
 * Describes how a layer of icons and labels looks and when its symbols give way to each other. The
 * setters only overwrite fields, without checks or notice to a map; mapboxLayerWithSource reads
 * them all but iconImage when it builds the style layer. A change made after that needs a newly
 * built layer to be seen. Icon and text have matching sets of settings that are independent of
 * each other.
 */
#pragma once

#include "platform/ui/graphics/ZLVColor.h"
#include "platform/ui/graphics/ZLVEdgeInsets.h"
#include "platform/ui/graphics/ZLVVector.h"
#include "ui/map/ZLVMapLayer.h"
#include "ui/map/ZLVMapLayerItemAnchorType.h"

#include <memory>
#include <optional>
#include <string>

// A forward declaration is enough, since the image is only held and handed on through a shared
// pointer.
class ZLVImage;

// An icon and a label at the points of its features. The label is the feature attribute named by
// textKeyPath ("name" by default). The icon is the style's image named iconImageName; when the style
// has none of that name the map view registers iconImage under it as the layer is added.
class ZLVMapSymbolLayer : public ZLVMapLayer {
public:
    // The layer type is fixed here, and an identifier is all a caller must give; the other
    // settings have defaults.
    explicit ZLVMapSymbolLayer(std::string identifier)
        : ZLVMapLayer(std::move(identifier), ZLVMapLayerType::symbol) {}

    bool iconAllowsOverlap() const { return _iconAllowsOverlap; }
    // Overlap and placement work in opposite directions in Mapbox: allowing overlap keeps this
    // icon visible when it collides with symbols placed earlier, while ignoring placement keeps
    // this icon from pushing out others.
    void setIconAllowsOverlap(bool allows) { _iconAllowsOverlap = allows; }
    ZLVMapLayerItemAnchorType iconAnchor() const { return _iconAnchor; }
    void setIconAnchor(ZLVMapLayerItemAnchorType anchor) { _iconAnchor = anchor; }
    bool iconIgnoresPlacement() const { return _iconIgnoresPlacement; }
    void setIconIgnoresPlacement(bool ignores) { _iconIgnoresPlacement = ignores; }
    const std::optional<std::string>& iconImageName() const { return _iconImageName; }
    // The name and the image are set separately, and neither setter touches the other. An image
    // without a name is not referred to by the built style layer.
    void setIconImageName(std::optional<std::string> name) { _iconImageName = std::move(name); }
    const std::shared_ptr<ZLVImage>& iconImage() const { return _iconImage; }
    void setIconImage(std::shared_ptr<ZLVImage> image) { _iconImage = std::move(image); }
    const ZLVVector& iconOffset() const { return _iconOffset; }
    // Mapbox measures icon offsets in points but text offsets in ems, so equal vectors in the two
    // setters do not move icon and label equally.
    void setIconOffset(const ZLVVector& offset) { _iconOffset = offset; }
    bool iconOptional() const { return _iconOptional; }
    // Lets the label stay when only its icon collides; textOptional is the reverse, keeping the
    // icon without its label.
    void setIconOptional(bool optional) { _iconOptional = optional; }
    float iconPadding() const { return _iconPadding; }
    void setIconPadding(float padding) { _iconPadding = padding; }
    float iconScale() const { return _iconScale; }
    void setIconScale(float scale) { _iconScale = scale; }
    const ZLVEdgeInsets& iconTextFitPadding() const { return _iconTextFitPadding; }
    void setIconTextFitPadding(const ZLVEdgeInsets& padding) { _iconTextFitPadding = padding; }
    float maximumTextWidth() const { return _maximumTextWidth; }
    // Mapbox takes this width in ems, so it grows with the font size: the defaults of 10 and 16
    // wrap a label at about 160 points.
    void setMaximumTextWidth(float width) { _maximumTextWidth = width; }
    const std::string& textKeyPath() const { return _textKeyPath; }
    // Names a feature attribute, not the text to show.
    void setTextKeyPath(std::string keyPath) { _textKeyPath = std::move(keyPath); }
    bool textAllowsOverlap() const { return _textAllowsOverlap; }
    void setTextAllowsOverlap(bool allows) { _textAllowsOverlap = allows; }
    ZLVMapLayerItemAnchorType textAnchor() const { return _textAnchor; }
    void setTextAnchor(ZLVMapLayerItemAnchorType anchor) { _textAnchor = anchor; }
    float textFontSize() const { return _textFontSize; }
    void setTextFontSize(float size) { _textFontSize = size; }
    bool textIgnoresPlacement() const { return _textIgnoresPlacement; }
    void setTextIgnoresPlacement(bool ignores) { _textIgnoresPlacement = ignores; }
    const ZLVVector& textOffset() const { return _textOffset; }
    void setTextOffset(const ZLVVector& offset) { _textOffset = offset; }
    bool textOptional() const { return _textOptional; }
    void setTextOptional(bool optional) { _textOptional = optional; }
    float textPadding() const { return _textPadding; }
    void setTextPadding(float padding) { _textPadding = padding; }
    float iconOpacity() const { return _iconOpacity; }
    // Opacities run from 0, invisible, to 1, opaque, and are passed on as given; keeping to that
    // range is up to the caller.
    void setIconOpacity(float opacity) { _iconOpacity = opacity; }
    const ZLVColor& textColor() const { return _textColor; }
    void setTextColor(const ZLVColor& color) { _textColor = color; }
    float textOpacity() const { return _textOpacity; }
    void setTextOpacity(float opacity) { _textOpacity = opacity; }

    // Offsets are written [dx, dy] and paddings [top, left, bottom, right]; anchors by raw value. No icon
    // image name is set while iconImageName is none or empty.
    std::shared_ptr<ZLVMapStyleLayer> mapboxLayerWithSource(const ZLVMapSource& source) const override;

private:
    bool _iconAllowsOverlap = false;
    ZLVMapLayerItemAnchorType _iconAnchor = ZLVMapLayerItemAnchorType::center;
    bool _iconIgnoresPlacement = false;
    // None by default, so a new layer shows labels alone until a name is set.
    std::optional<std::string> _iconImageName;
    std::shared_ptr<ZLVImage> _iconImage;
    ZLVVector _iconOffset;
    bool _iconOptional = false;
    float _iconPadding = 2.0F;
    float _iconScale = 1.0F;
    ZLVEdgeInsets _iconTextFitPadding;
    float _maximumTextWidth = 10.0F;
    std::string _textKeyPath = "name";
    bool _textAllowsOverlap = false;
    ZLVMapLayerItemAnchorType _textAnchor = ZLVMapLayerItemAnchorType::center;
    float _textFontSize = 16.0F;
    bool _textIgnoresPlacement = false;
    ZLVVector _textOffset;
    bool _textOptional = false;
    float _textPadding = 2.0F;
    float _iconOpacity = 1.0F;
    // Colour and opacity of the text are separate properties, so fading a label leaves its colour
    // setting as it is.
    ZLVColor _textColor = ZLVColor::black();
    float _textOpacity = 1.0F;
};
