/*
 * Derives the scroll view's content size from its text. The text setters ask for a layout, and
 * layoutSubviews measures only when the text, font, width or inset differs from what it last
 * measured for. Drawing builds its text and line width the same way as measuring, so the lines
 * drawn match the content size.
 */
#include "platform/ui/controls/ZLVPlatformTextView.h"

#include "platform/ui/graphics/ZLVSnapshotCanvas.h"
#include "platform/ui/graphics/ZLVTextLayout.h"

#include <utility>

ZLVPlatformTextView::ZLVPlatformTextView() : ZLVPlatformTextView(ZLVRect::zero()) {}

ZLVPlatformTextView::ZLVPlatformTextView(ZLVRect frame) : ZLVScrollView(frame) {}

void ZLVPlatformTextView::setText(std::string text) {
    _text = std::move(text);
    // Dropped because shownText prefers an attributed text and would go on showing the old one.
    _attributedText.reset();
    setNeedsLayout();
}

void ZLVPlatformTextView::setAttributedText(std::optional<ZLVAttributedString> text) {
    _attributedText = std::move(text);
    _text = _attributedText ? _attributedText->string() : std::string();
    setNeedsLayout();
}

std::string ZLVPlatformTextView::dumpAttributes() const {
    return _text.empty() ? std::string() : "text=" + dumpQuoted(_text);
}

ZLVAttributedString ZLVPlatformTextView::shownText() const {
    if (_attributedText) {
        return *_attributedText;
    }
    ZLVAttributedString::Attributes attributes;
    attributes.foregroundColor = _textColor;
    return ZLVAttributedString(_text, attributes);
}

// Insets of 5 left and right leave 90 of a width of 100 for the lines. The vertical insets are not
// in the result; layoutSubviews adds them, so an empty text with the default insets has a content
// height of 8 + 0 + 8 = 16.
ZLVSize ZLVPlatformTextView::textSize(double width) const {
    if (_text.empty()) {
        return {0.0, 0.0};
    }
    ZLVTextLayout::Options options;
    options.width = width - _textContainerInset.left - _textContainerInset.right;
    return ZLVTextLayout::measure(shownText(), _font, options).size;
}

void ZLVPlatformTextView::layoutSubviews() {
    ZLVScrollView::layoutSubviews();
    const double width = bounds().size.width;
    const ZLVEdgeInsets inset = textContainerInset();
    // Returning here also keeps a content size set by hand until one of these values changes.
    if (_measured && _measured->text == _text && _measured->attributedText == _attributedText &&
        _measured->font == _font && _measured->width == width && _measured->inset == inset) {
        return;
    }
    // Recorded before setContentSize, which calls the size observers at once: a layout started
    // from one of them finds the record up to date and does not measure again.
    _measured = Measured{_text, _attributedText, _font, width, inset};
    const double height = inset.top + textSize(width).height + inset.bottom;
    if (contentSize() != ZLVSize{width, height}) {
        setContentSize({width, height});
    }
}

void ZLVPlatformTextView::drawSnapshot(ZLVSnapshotCanvas& canvas) const {
    ZLVScrollView::drawSnapshot(canvas);
    if (_text.empty()) {
        return;
    }
    const ZLVEdgeInsets inset = textContainerInset();
    const double width = bounds().size.width;
    ZLVTextLayout::Options options;
    options.width = width - inset.left - inset.right;
    // In content coordinates: the text moves with the content offset (the bounds' origin).
    const ZLVSize size = textSize(width);
    // The box has the measured height, not that of the bounds, so a text longer than the view
    // keeps its full extent.
    canvas.drawText(shownText(), {_font, _textColor, _alignment}, options,
                    {inset.left, inset.top, options.width, size.height});
}
