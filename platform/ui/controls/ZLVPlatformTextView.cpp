#include "platform/ui/controls/ZLVPlatformTextView.h"

#include <utility>

ZLVPlatformTextView::ZLVPlatformTextView() : ZLVPlatformTextView(ZLVRect::zero()) {}

ZLVPlatformTextView::ZLVPlatformTextView(ZLVRect frame) : ZLVScrollView(frame) {}

void ZLVPlatformTextView::setText(std::string text) {
    _text = std::move(text);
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
