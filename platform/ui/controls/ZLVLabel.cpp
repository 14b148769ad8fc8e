/*
 * Keeps the plain and the attributed text in step and turns the label's settings into one set of
 * layout options, used for measuring and for drawing alike. Setters that affect the measured size
 * end in textChanged, which forgets the width last laid out. The next layoutSubviews of a label
 * not limited to one line records the new width and invalidates the intrinsic size if it differs
 * there.
 */
#include "platform/ui/controls/ZLVLabel.h"

#include "platform/ui/graphics/ZLVSnapshotCanvas.h"

#include <algorithm>
#include <utility>

ZLVLabel::ZLVLabel() : ZLVLabel(ZLVRect::zero()) {}

ZLVLabel::ZLVLabel(ZLVRect frame) : ZLVView(frame) {
    setIsAccessibilityElement(true);
    setUserInteractionEnabled(false);
    setOpaque(false);
}

void ZLVLabel::setText(std::optional<std::string> text) {
    _text = std::move(text);
    // Must be set before restyle, which does nothing while the flag is false.
    _attributedFromText = _text.has_value();
    if (_text) {
        restyle();
    } else {
        _attributedText.reset();
    }
    textChanged();
}

void ZLVLabel::setAttributedText(std::optional<ZLVAttributedString> text) {
    _attributedText = std::move(text);
    // With the flag cleared, later font, colour and alignment changes leave the given attributes
    // as they are.
    _attributedFromText = false;
    if (_attributedText) {
        _text = _attributedText->string();
    } else {
        _text.reset();
    }
    textChanged();
}

// Builds the attributed text anew from the plain one, so it carries the current font, colour and
// alignment together. Does nothing for a text given as attributed or for none.
void ZLVLabel::restyle() {
    if (!_attributedFromText || !_text) {
        return;
    }
    ZLVAttributedString::Attributes attributes;
    attributes.font = _font;
    attributes.foregroundColor = _textColor;
    ZLVParagraphStyle paragraph;
    paragraph.alignment = _alignment;
    attributes.paragraphStyle = paragraph;
    _attributedText = ZLVAttributedString(*_text, attributes);
}

// A width of zero makes layoutSubviews measure again even when the bounds kept their width;
// otherwise its equal-width test would skip the new text.
void ZLVLabel::textChanged() {
    _layoutWidth = 0.0;
    setNeedsLayout();
}

void ZLVLabel::setFont(ZLVFont font) {
    _font = std::move(font);
    restyle();
    textChanged();
}

// Colour, like alignment below, is not among the layout options, so the width kept for measuring
// stays.
void ZLVLabel::setTextColor(ZLVColor color) {
    _textColor = color;
    restyle();
}

void ZLVLabel::setTextAlignment(ZLVTextAlignment alignment) {
    _alignment = alignment;
    restyle();
}

void ZLVLabel::setNumberOfLines(size_t lines) {
    _numberOfLines = lines;
    textChanged();
}

void ZLVLabel::setLineBreakMode(LineBreakMode mode) {
    _lineBreakMode = mode;
    textChanged();
}

void ZLVLabel::setAdjustsFontSizeToFitWidth(bool adjusts) {
    _adjustsFontSize = adjusts;
    textChanged();
}

void ZLVLabel::setMinimumScaleFactor(double factor) {
    _minimumScaleFactor = factor;
    textChanged();
}

std::string ZLVLabel::dumpAttributes() const {
    return _text ? "text=" + dumpQuoted(*_text) : std::string();
}

ZLVTextLayout::Options ZLVLabel::layoutOptions(double width) const {
    using LineBreak = ZLVTextLayout::LineBreak;
    ZLVTextLayout::Options options;
    options.width = width;
    options.maximumLines = _numberOfLines;
    switch (_lineBreakMode) {
    case LineBreakMode::byWordWrapping:
        options.lineBreak = LineBreak::byWord;
        break;
    case LineBreakMode::byCharWrapping:
        options.lineBreak = LineBreak::byCharacter;
        break;
    case LineBreakMode::byClipping:
        options.lineBreak = LineBreak::clip;
        break;
    case LineBreakMode::byTruncatingHead:
        options.lineBreak = LineBreak::truncateHead;
        break;
    case LineBreakMode::byTruncatingTail:
        options.lineBreak = LineBreak::truncateTail;
        break;
    case LineBreakMode::byTruncatingMiddle:
        options.lineBreak = LineBreak::truncateMiddle;
        break;
    }
    // A scale of 1 rules out shrinking. When adjusting, a factor of 0.5 lets a 17-point text go
    // down to 8.5 points, and a factor above 1 counts as 1.
    options.minimumScale = _adjustsFontSize ? std::clamp(_minimumScaleFactor, 0.0, 1.0) : 1.0;
    return options;
}

double ZLVLabel::measuringWidth() const {
    // A one-line label's own size is its text on one line; the width it gets then cuts or shrinks it.
    return _numberOfLines != 1 && _layoutWidth > 0.0 ? _layoutWidth : ZLVTextLayout::kNoWidth;
}

ZLVTextLayout::Metrics ZLVLabel::textMetrics(double width) const {
    return ZLVTextLayout::measure(_attributedText.value_or(ZLVAttributedString()), _font,
                                  layoutOptions(width));
}

ZLVSize ZLVLabel::intrinsicContentSize() const {
    if (!_text || _text->empty()) {
        return {0.0, 0.0};
    }
    return textMetrics(measuringWidth()).size;
}

// Has no shortcut for a missing text, unlike intrinsicContentSize: an empty string is measured
// with the label's font.
double ZLVLabel::firstBaselineOffset() const {
    return textMetrics(measuringWidth()).firstBaseline;
}

double ZLVLabel::lastBaselineOffsetFromBottom() const {
    const auto metrics = textMetrics(measuringWidth());
    // With a height of 40 and the last baseline 34 below the top, the result is 6.
    return metrics.size.height - metrics.lastBaseline;
}

void ZLVLabel::layoutSubviews() {
    ZLVView::layoutSubviews();
    const double width = bounds().size.width;
    if (_numberOfLines == 1 || width == _layoutWidth || !(width > 0.0)) {
        return;
    }
    // Both sizes come from the same method, before and after the width is stored. A text 150 wide
    // on one line that wraps into two at 100 changes size and is invalidated; the next pass at 100
    // returns early above, which ends the cycle.
    const ZLVSize before = intrinsicContentSize();
    _layoutWidth = width;
    if (intrinsicContentSize() != before) {
        invalidateIntrinsicContentSize();
    }
}

void ZLVLabel::drawSnapshot(ZLVSnapshotCanvas& canvas) const {
    ZLVView::drawSnapshot(canvas);
    if (!_attributedText || _attributedText->length() == 0) {
        return;
    }
    const ZLVRect box = bounds();
    // Drawn at the width of the present bounds, not at the one kept for measuring.
    canvas.drawText(*_attributedText, {_font, _textColor, _alignment}, layoutOptions(box.size.width), box);
}
