#pragma once

#include "platform/ui/graphics/ZLVColor.h"

#include <memory>
#include <optional>
#include <string>

class ZLVImage;

// The look of a group of the application's annotations: the map draws them with a symbol layer copied
// from its style's annotation layer, with this icon, overlap choice and text colour where they are
// given (ZLVSymbolLayerCopy). Immutable; main thread.
class ZLVMapViewAnnotationLayer {
public:
    ZLVMapViewAnnotationLayer(std::string identifier, std::shared_ptr<ZLVImage> icon,
                              std::optional<ZLVColor> textColor, std::optional<bool> shouldAllowOverlap)
        : _identifier(std::move(identifier)), _icon(std::move(icon)), _textColor(textColor),
          _shouldAllowOverlap(shouldAllowOverlap) {}

    const std::string& identifier() const { return _identifier; }
    // Null when the layer keeps the template's look.
    const std::shared_ptr<ZLVImage>& icon() const { return _icon; }
    const std::optional<ZLVColor>& textColor() const { return _textColor; }
    const std::optional<bool>& shouldAllowOverlap() const { return _shouldAllowOverlap; }

private:
    const std::string _identifier;
    const std::shared_ptr<ZLVImage> _icon;
    const std::optional<ZLVColor> _textColor;
    const std::optional<bool> _shouldAllowOverlap;
};
