#pragma once

#include "platform/ui/graphics/ZLVAttributedString.h"
#include "platform/ui/graphics/ZLVColor.h"
#include "platform/ui/graphics/ZLVTextAlignment.h"
#include "platform/ui/resources/ZLVFont.h"
#include "platform/ui/views/ZLVView.h"

#include <cstddef>
#include <optional>
#include <string>

// A text on screen (the platform's label): plain or attributed, with its font, colour, alignment,
// number of lines and how it shrinks to fit. The plain text and the attributed text are one: setting
// the plain text makes an attributed text of it with the label's font, colour and alignment, and the
// plain text of an attributed one is its characters. An accessibility element by default, whose label
// is the text unless one is set.
//
// Its size follows fixed metrics, so that tests can compute it: every character (code point) advances
// kAdvancePerPoint × the font size, a line is kLineHeightPerPoint × the font size high, the first
// baseline lies the font size below the top and the last one kDescentPerPoint × the font size above
// the bottom. The intrinsic size is the longest line's advance by the lines' height; lines are the
// text's line breaks (up to numberOfLines when it is not 0), nothing wraps. A snapshot draws the text
// in DejaVu Sans (bold for a bold font), in the text colour and alignment, vertically centred.
class ZLVLabel : public ZLVView {
public:
    enum class LineBreakMode {
        byWordWrapping,
        byCharWrapping,
        byClipping,
        byTruncatingHead,
        byTruncatingTail,
        byTruncatingMiddle
    };

    static constexpr double kAdvancePerPoint = 0.5;
    static constexpr double kLineHeightPerPoint = 1.25;
    static constexpr double kDescentPerPoint = 0.25;

    ZLVLabel();
    explicit ZLVLabel(ZLVRect frame);

    // None when the label shows nothing.
    const std::optional<std::string>& text() const { return _text; }
    void setText(std::optional<std::string> text);
    const std::optional<ZLVAttributedString>& attributedText() const { return _attributedText; }
    void setAttributedText(std::optional<ZLVAttributedString> text);
    // The system font of 17 points by default.
    const ZLVFont& font() const { return _font; }
    void setFont(ZLVFont font);
    const ZLVColor& textColor() const { return _textColor; }
    void setTextColor(ZLVColor color);
    ZLVTextAlignment textAlignment() const { return _alignment; }
    void setTextAlignment(ZLVTextAlignment alignment);
    // 0: as many lines as the text needs. 1 by default.
    size_t numberOfLines() const { return _numberOfLines; }
    void setNumberOfLines(size_t lines);
    LineBreakMode lineBreakMode() const { return _lineBreakMode; }
    void setLineBreakMode(LineBreakMode mode) { _lineBreakMode = mode; }
    bool adjustsFontSizeToFitWidth() const { return _adjustsFontSize; }
    void setAdjustsFontSizeToFitWidth(bool adjusts) { _adjustsFontSize = adjusts; }
    // The smallest share of the font size a shrinking label goes down to (0: the platform's own limit).
    double minimumScaleFactor() const { return _minimumScaleFactor; }
    void setMinimumScaleFactor(double factor) { _minimumScaleFactor = factor; }

    // No text: zero by zero, as the platform's empty label collapses (its size is fixed all the same).
    ZLVSize intrinsicContentSize() const override;
    double firstBaselineOffset() const { return _font.pointSize; }
    double lastBaselineOffsetFromBottom() const { return kDescentPerPoint * _font.pointSize; }
    void drawSnapshot(ZLVSnapshotCanvas& canvas) const override;

protected:
    // text="..."
    std::string dumpAttributes() const override;
    std::optional<std::string> defaultAccessibilityLabel() const override { return _text; }

private:
    // The attributed text of the plain text in the label's own attributes.
    void restyle();

    std::optional<std::string> _text;
    std::optional<ZLVAttributedString> _attributedText;
    ZLVFont _font = ZLVFont::systemFontOfSize(17.0);
    ZLVColor _textColor = ZLVColor::black();
    ZLVTextAlignment _alignment = ZLVTextAlignment::natural;
    size_t _numberOfLines = 1;
    LineBreakMode _lineBreakMode = LineBreakMode::byTruncatingTail;
    bool _adjustsFontSize = false;
    double _minimumScaleFactor = 0.0;
    bool _attributedFromText = false; // the attributed text is the plain text's, restyled with the label
};
