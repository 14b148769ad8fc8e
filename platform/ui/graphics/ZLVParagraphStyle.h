#pragma once

#include "platform/ui/graphics/ZLVTextAlignment.h"

#include <optional>

// The paragraph attributes of an attributed text that the screens set.
struct ZLVParagraphStyle {
    std::optional<ZLVTextAlignment> alignment;
    // Multiplies the font's natural line height; 0 leaves it (the platform's "not set").
    double lineHeightMultiple = 0.0;
    // Extra points between lines.
    double lineSpacing = 0.0;

    friend bool operator==(const ZLVParagraphStyle&, const ZLVParagraphStyle&) = default;
};
