#pragma once

#include "platform/ui/graphics/ZLVAttributedString.h"
#include "platform/ui/graphics/ZLVColor.h"
#include "platform/ui/graphics/ZLVTextAlignment.h"

#include <optional>
#include <string>

// The attributed text of the loading view's labels: a text with, over all of it, a paragraph style
// (only when an alignment or a line-height multiple is given: without either the text carries none) and
// a foreground colour (only when given).
class ZLVAttributedStringBuilder {
public:
    static ZLVAttributedString attributedString(const std::string& text,
                                                std::optional<ZLVTextAlignment> alignment,
                                                std::optional<ZLVColor> color,
                                                std::optional<double> lineHeightMultiple);

    ZLVAttributedStringBuilder() = delete;
};
