#include "platform/ui/controls/ZLVLabel.h"

#include <utility>

ZLVLabel::ZLVLabel() : ZLVLabel(ZLVRect::zero()) {}

ZLVLabel::ZLVLabel(ZLVRect frame) : ZLVView(frame) {
    setIsAccessibilityElement(true);
    setUserInteractionEnabled(false);
    setOpaque(false);
}

void ZLVLabel::setText(std::optional<std::string> text) {
    _text = std::move(text);
    _attributedFromText = _text.has_value();
    if (_text) {
        restyle();
    } else {
        _attributedText.reset();
    }
    setNeedsLayout();
}

void ZLVLabel::setAttributedText(std::optional<ZLVAttributedString> text) {
    _attributedText = std::move(text);
    _attributedFromText = false;
    if (_attributedText) {
        _text = _attributedText->string();
    } else {
        _text.reset();
    }
    setNeedsLayout();
}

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

void ZLVLabel::setFont(ZLVFont font) {
    _font = std::move(font);
    restyle();
    setNeedsLayout();
}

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
    setNeedsLayout();
}

std::string ZLVLabel::dumpAttributes() const {
    return _text ? "text=" + dumpQuoted(*_text) : std::string();
}
