#include "ui/kit/ZLVTextView.h"

#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/graphics/ZLVSnapshotCanvas.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

// The words of `text` in lines no wider than `width` at the label's fixed advance per character; a
// word longer than a line stands alone on its line.
std::vector<std::string> textViewWrappedLines(const std::string& text, double width, double pointSize) {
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

} // namespace

ZLVTextView::~ZLVTextView() {
    invalidateContentSizeObservation();
}

void ZLVTextView::drawSnapshot(ZLVSnapshotCanvas& canvas) const {
    ZLVPlatformTextView::drawSnapshot(canvas);
    const ZLVRect box = bounds();
    const ZLVEdgeInsets inset = textContainerInset();
    const double size = font().pointSize;
    const double lineHeight = ZLVLabel::kLineHeightPerPoint * size;
    const double width = box.size.width - inset.left - inset.right;
    // In content coordinates: the text moves with the content offset (the bounds' origin).
    double top = inset.top;
    for (const auto& line : textViewWrappedLines(text(), width, size)) {
        canvas.drawText(line, {inset.left, top, width, lineHeight}, size, false, textColor(),
                        textAlignment());
        top += lineHeight;
    }
}
