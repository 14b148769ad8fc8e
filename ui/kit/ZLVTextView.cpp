#include "ui/kit/ZLVTextView.h"

#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/graphics/ZLVSnapshotCanvas.h"

#include <string>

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
    for (const auto& line : wrappedLines(text(), width, size)) {
        canvas.drawText(line, {inset.left, top, width, lineHeight}, size, false, textColor(),
                        textAlignment());
        top += lineHeight;
    }
}
