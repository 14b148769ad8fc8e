/*
 * Attaches the sections' nodes and removes none from earlier drawings.
 */
#include "ar/view/ZLVARPathAnimator.h"

void ZLVARPathAnimator::draw() {
    for (const auto& section : _sections) {
        _node->addChildNode(section->node());
    }
}
