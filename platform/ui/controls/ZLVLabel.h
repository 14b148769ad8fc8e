#pragma once

#include "platform/ui/graphics/ZLVAttributedString.h"
#include "platform/ui/graphics/ZLVColor.h"
#include "platform/ui/graphics/ZLVTextAlignment.h"
#include "platform/ui/graphics/ZLVTextLayout.h"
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
// The text is set by ZLVTextLayout (Pango) at the label's width: broken into lines by word or by
// character up to numberOfLines (0: as many as it needs), the rest cut off or the last line shortened
// with an ellipsis at its head, middle or tail, as lineBreakMode says; a label that adjusts its font
// size first shrinks the text, down to minimumScaleFactor, until it fits. Its intrinsic size is what
// the text takes: on one line for a one-line label; a label of more lines measures at the width the
// layout gave it (on one line per paragraph until it has one), and asks the pass to solve again when
// its height changes there. A snapshot draws the lines vertically centred, as many as fit the bounds.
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
    void setLineBreakMode(LineBreakMode mode);
    bool adjustsFontSizeToFitWidth() const { return _adjustsFontSize; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    // The smallest share of the font size a shrinking label goes down to (0: as small as it takes).
    double minimumScaleFactor() const { return _minimumScaleFactor; }
    void setMinimumScaleFactor(double factor);

    // No text: zero by zero, as the platform's empty label collapses (its size is fixed all the same).
    ZLVSize intrinsicContentSize() const override;
    // The text's first baseline below its top, and its last one above its bottom, as measured.
    double firstBaselineOffset() const;
    double lastBaselineOffsetFromBottom() const;
    // How the text is set at `width` (ZLVTextLayout::kNoWidth: on one line per paragraph): the label's
    // lines, line break mode and shrinking.
    ZLVTextLayout::Metrics textMetrics(double width) const;
    // The label's lines, line break mode and shrinking, at `width`.
    ZLVTextLayout::Options layoutOptions(double width) const;
    // A label of more lines measures at the width the layout gave it.
    void layoutSubviews() override;
    void drawSnapshot(ZLVSnapshotCanvas& canvas) const override;

protected:
    // text="..."
    std::string dumpAttributes() const override;
    std::optional<std::string> defaultAccessibilityLabel() const override { return _text; }

private:
    // The attributed text of the plain text in the label's own attributes.
    void restyle();
    // What the text is set with changed: measured again from one line per paragraph.
    void textChanged();
    // The width the intrinsic size is measured at.
    double measuringWidth() const;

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
    double _layoutWidth = 0.0;        // the width a label of more lines measures at (0: none yet)
};
