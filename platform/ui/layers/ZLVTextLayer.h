#pragma once

#include "platform/ui/graphics/ZLVColor.h"
#include "platform/ui/layers/ZLVLayer.h"

#include <optional>
#include <string>
#include <utility>

// A layer that shows a text (the platform's text layer): the text, its font and size, colour (opaque
// white by default), alignment ("natural", "left", "right", "center", "justified"), wrapping and
// truncation ("none", "start", "end", "middle").
class ZLVTextLayer : public ZLVLayer {
public:
    const std::string& string() const { return _string; }
    void setString(std::string text) { _string = std::move(text); }
    const std::string& fontName() const { return _fontName; }
    void setFontName(std::string name) { _fontName = std::move(name); }
    double fontSize() const { return _fontSize; }
    void setFontSize(double size) { _fontSize = size; }
    const std::optional<ZLVColor>& foregroundColor() const { return _foregroundColor; }
    void setForegroundColor(std::optional<ZLVColor> color) { _foregroundColor = color; }
    const std::string& alignmentMode() const { return _alignmentMode; }
    void setAlignmentMode(std::string mode) { _alignmentMode = std::move(mode); }
    bool isWrapped() const { return _wrapped; }
    void setWrapped(bool wrapped) { _wrapped = wrapped; }
    const std::string& truncationMode() const { return _truncationMode; }
    void setTruncationMode(std::string mode) { _truncationMode = std::move(mode); }

private:
    std::string _string;
    std::string _fontName = "System";
    double _fontSize = 36.0;
    std::optional<ZLVColor> _foregroundColor = ZLVColor::white();
    std::string _alignmentMode = "natural";
    bool _wrapped = false;
    std::string _truncationMode = "none";
};
