/*
 * Redraws a grid layer in a fixed order: the rows fill a new grid with the previous one at hand,
 * then what remains in the previous grid disappears, and last the objects still without a parent
 * join the scene.
 */
#include "ar/view/ZLVARGridPathAnimator.h"

#include "ar/view/ZLVARObject.h"
#include "engine/core/__ZLVRandom.h"

void ZLVARGridPathAnimator::draw() {
    const auto& layer = *configuration();
    _currentGrid = std::make_shared<ZLVARViewGrid>(layer.grid());
    const auto& gridConfiguration = *layer.grid();
    const float fillStep =
        static_cast<float>(gridConfiguration.zStep() * gridConfiguration.zSpacing()) / 100.0F;
    float lastFilled = layer.type() == ZLVARPathType::collectable ? kCollectableStart : 0.0F;
    for (const auto& section : sections()) {
        for (const auto& item : section->sectionItems()) {
            // With zStep 3 and zSpacing 60 the fill step is 1.8 m: from 0, a row at 1.2 gets no
            // new objects, one at 1.8 does and becomes the new reference.
            const bool withNewObjects =
                item->pathLengthPosition() - lastFilled + kFillStepTolerance >= fillStep;
            if (withNewObjects) {
                lastFilled = item->pathLengthPosition();
            }
            item->fillGrid(*_currentGrid, _previousGrid.get(), !withNewObjects, *_random);
        }
    }
    // A drawing without rows empties the floor as well: what the previous one left leaves.
    if (_previousGrid) {
        for (const auto& [cell, object] : _previousGrid->grid()) {
            object->disappear();
        }
    }
    for (const auto& [cell, object] : _currentGrid->grid()) {
        if (!object->getParent() && !object->hadCollision()) {
            node()->addChildNode(object);
            object->appear();
        }
    }
    ZLVARPathAnimator::draw();
}
