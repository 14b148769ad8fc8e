/*
 * Lets the base class draw, then swaps the layer's old outline for a newly built one.
 */
#include "ar/view/ZLVARLinePathAnimator.h"

void ZLVARLinePathAnimator::draw() {
    ZLVARPathAnimator::draw();
    if (_previousLine) {
        _previousLine->removeFromParentNode();
    }
    _currentLine = std::make_shared<ZLVARLine>(sections());
    _currentLine->buildShape();
    node()->addChildNode(_currentLine);
}
