#include "platform/ui/controls/ZLVTextField.h"

#include "platform/ui/graphics/ZLVSnapshotCanvas.h"

#include <algorithm>
#include <utility>

ZLVTextField::ZLVTextField() : ZLVTextField(ZLVRect::zero()) {}

ZLVTextField::ZLVTextField(ZLVRect frame) : ZLVControl(frame) {
    setIsAccessibilityElement(true);
}

void ZLVTextField::setText(std::string text) {
    _text = std::move(text);
}

bool ZLVTextField::becomeFirstResponder() {
    if (isFirstResponder()) {
        return true;
    }
    const auto keep = weak_from_this().lock();
    if (const auto listener = delegate(); listener && !listener->textFieldShouldBeginEditing(*this)) {
        return false;
    }
    if (!ZLVControl::becomeFirstResponder()) {
        return false;
    }
    _editing = true;
    if (const auto listener = delegate()) {
        listener->textFieldDidBeginEditing(*this);
    }
    sendActionsForControlEvents(Events::editingDidBegin);
    return true;
}

bool ZLVTextField::resignFirstResponder() {
    if (!isFirstResponder()) {
        return true;
    }
    const auto keep = weak_from_this().lock();
    if (const auto listener = delegate(); listener && !listener->textFieldShouldEndEditing(*this)) {
        return false;
    }
    if (!ZLVControl::resignFirstResponder()) {
        return false;
    }
    _editing = false;
    if (const auto listener = delegate()) {
        listener->textFieldDidEndEditing(*this);
    }
    sendActionsForControlEvents(Events::editingDidEnd);
    return true;
}

bool ZLVTextField::simulateReplaceCharactersInRange(ZLVRange range, const std::string& replacement) {
    if (!_editing) {
        return false;
    }
    range.location = std::min(range.location, _text.size());
    range.length = std::min(range.length, _text.size() - range.location);
    if (const auto listener = delegate();
        listener &&
        !listener->textFieldShouldChangeCharactersInRangeReplacementString(*this, range, replacement)) {
        return false;
    }
    _text.replace(range.location, range.length, replacement);
    sendActionsForControlEvents(Events::editingChanged);
    return true;
}

bool ZLVTextField::simulateTyping(const std::string& characters) {
    return simulateReplaceCharactersInRange({_text.size(), 0}, characters);
}

bool ZLVTextField::simulateClearButtonTap() {
    const bool shown = _clearButtonMode == ViewMode::always ||
                       (_clearButtonMode == ViewMode::whileEditing && _editing) ||
                       (_clearButtonMode == ViewMode::unlessEditing && !_editing);
    if (!shown || _text.empty() || !canReceiveTouches()) {
        return false;
    }
    if (const auto listener = delegate(); listener && !listener->textFieldShouldClear(*this)) {
        return false;
    }
    _text.clear();
    sendActionsForControlEvents(Events::editingChanged);
    return true;
}

bool ZLVTextField::simulateReturnKey() {
    if (!_editing) {
        return false;
    }
    if (const auto listener = delegate(); listener && !listener->textFieldShouldReturn(*this)) {
        return false;
    }
    sendActionsForControlEvents(Events::editingDidEndOnExit);
    return true;
}

std::string ZLVTextField::dumpAttributes() const {
    if (!_text.empty()) {
        return "text=" + dumpQuoted(_text);
    }
    return _placeholder ? "placeholder=" + dumpQuoted(*_placeholder) : std::string();
}

void ZLVTextField::drawSnapshot(ZLVSnapshotCanvas& canvas) const {
    ZLVView::drawSnapshot(canvas);
    const bool empty = _text.empty();
    const std::string& shown = empty ? _placeholder.value_or("") : _text;
    if (shown.empty()) {
        return;
    }
    const ZLVRect box = bounds();
    // One line: the text runs on past the edge as it is typed; the placeholder is shortened.
    ZLVTextLayout::Options oneLine;
    oneLine.width = box.size.width;
    oneLine.maximumLines = 1;
    oneLine.lineBreak = empty ? ZLVTextLayout::LineBreak::truncateTail : ZLVTextLayout::LineBreak::clip;
    canvas.drawText(ZLVAttributedString(shown),
                    {_font, empty ? ZLVColor::colorWithWhite(0.6, 1.0) : _textColor, _alignment}, oneLine,
                    box);
}
