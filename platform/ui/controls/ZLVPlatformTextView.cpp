#include "platform/ui/controls/ZLVPlatformTextView.h"

#include "platform/ui/controls/ZLVLabel.h"

#include <sstream>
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

void ZLVPlatformTextView::layoutSubviews() {
    ZLVScrollView::layoutSubviews();
    const double width = bounds().size.width;
    const ZLVEdgeInsets inset = textContainerInset();
    if (_measured && _measured->text == _text && _measured->pointSize == _font.pointSize &&
        _measured->width == width && _measured->inset == inset) {
        return;
    }
    _measured = Measured{_text, _font.pointSize, width, inset};
    const size_t lines =
        _text.empty() ? 0 : wrappedLines(_text, width - inset.left - inset.right, _font.pointSize).size();
    const double height = inset.top +
                          static_cast<double>(lines) * ZLVLabel::kLineHeightPerPoint * _font.pointSize +
                          inset.bottom;
    if (contentSize() != ZLVSize{width, height}) {
        setContentSize({width, height});
    }
}

std::vector<std::string> ZLVPlatformTextView::wrappedLines(const std::string& text, double width,
                                                           double pointSize) {
    const double advance = ZLVLabel::kAdvancePerPoint * pointSize;
    const size_t perLine = advance > 0.0 && width > advance ? static_cast<size_t>(width / advance) : 1;
    std::vector<std::string> lines;
    std::istringstream paragraphs(text);
    std::string paragraph;
    while (std::getline(paragraphs, paragraph)) {
        std::istringstream words(paragraph);
        std::string word;
        std::string line;
        while (words >> word) {
            if (!line.empty() && line.size() + 1 + word.size() > perLine) {
                lines.push_back(line);
                line.clear();
            }
            line += (line.empty() ? "" : " ") + word;
        }
        lines.push_back(line);
    }
    return lines;
}
