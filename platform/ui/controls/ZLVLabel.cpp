#include "platform/ui/controls/ZLVLabel.h"

#include "platform/ui/graphics/ZLVSnapshotCanvas.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The lines a label shows: its text's, cut to `limit` lines unless that is 0.
std::vector<std::string> labelLines(const std::string& text, size_t limit) {
    std::vector<std::string> lines(1);
    for (const char c : text) {
        if (c == '\n') {
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    if (limit != 0 && lines.size() > limit) {
        lines.resize(limit);
    }
    return lines;
}

// Code points of UTF-8 text: every byte but continuation bytes.
size_t labelCharacters(const std::string& text) {
    return static_cast<size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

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

ZLVSize ZLVLabel::intrinsicContentSize() const {
    if (!_text || _text->empty()) {
        return {0.0, 0.0};
    }
    const auto lines = labelLines(*_text, _numberOfLines);
    size_t longest = 0;
    for (const auto& line : lines) {
        longest = std::max(longest, labelCharacters(line));
    }
    return {static_cast<double>(longest) * kAdvancePerPoint * _font.pointSize,
            static_cast<double>(lines.size()) * kLineHeightPerPoint * _font.pointSize};
}

void ZLVLabel::drawSnapshot(ZLVSnapshotCanvas& canvas) const {
    ZLVView::drawSnapshot(canvas);
    if (!_text || _text->empty()) {
        return;
    }
    const auto lines = labelLines(*_text, _numberOfLines);
    const double lineHeight = kLineHeightPerPoint * _font.pointSize;
    const ZLVRect box = bounds();
    double top = box.midY() - lineHeight * static_cast<double>(lines.size()) / 2.0;
    const bool bold =
        _font.name.find("Bold") != std::string::npos || _font.name.find("Semibold") != std::string::npos;
    for (const auto& line : lines) {
        canvas.drawText(line, {box.origin.x, top, box.size.width, lineHeight}, _font.pointSize, bold,
                        _textColor, _alignment);
        top += lineHeight;
    }
}
