#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "ar/view/ZLVARPathAnimator.h"
#include "ar/view/ZLVARViewGrid.h"

class __ZLVRandom;

// One drawing of a grid layer: fills a new grid from the sections' rows, keeping every object of the
// previous drawing whose cell is still on the route (same object, same place, no new appear), lets the
// others leave with their disappear animation, and brings the new ones in.
//
// New objects go only to rows at least the fill step (zStep rows of zSpacing) apart along the route;
// the rows between take over what the previous drawing left and mark their other cells taken. A
// collectable layer's first coin row lies no sooner than kCollectableStart plus the fill step along the
// laid-out route. An object the user has collected (hadCollision) is never put back. Main thread only.
class ZLVARGridPathAnimator : public ZLVARPathAnimator {
public:
    // Metres along the laid-out route before which a collectable layer places no coin.
    static constexpr float kCollectableStart = 4.0F;
    // Rows lie on whole centimetres, but their places along the route are sums in single precision
    // (2.0999999 m after 1.8 m): a row this much short of the fill step still counts as a step on.
    static constexpr float kFillStepTolerance = 0.005F; // metres

    // `previousGrid`: the layer's grid of its last drawing (none at first); `random`: the draws of the
    // rows' counts and of the order in which cells are filled.
    ZLVARGridPathAnimator(std::vector<std::shared_ptr<ZLVARViewPathSection>> sections,
                          std::shared_ptr<ZLVSceneNode> node,
                          std::shared_ptr<const ZLVARPathLayerConfiguration> configuration,
                          std::shared_ptr<ZLVARViewGrid> previousGrid, std::shared_ptr<__ZLVRandom> random)
        : ZLVARPathAnimator(std::move(sections), std::move(node), std::move(configuration)),
          _previousGrid(std::move(previousGrid)), _random(std::move(random)) {}

    void draw() override;

    // The grid of this drawing; none before draw().
    const std::shared_ptr<ZLVARViewGrid>& currentGrid() const { return _currentGrid; }
    const std::shared_ptr<ZLVARViewGrid>& previousGrid() const { return _previousGrid; }

private:
    std::shared_ptr<ZLVARViewGrid> _currentGrid;
    const std::shared_ptr<ZLVARViewGrid> _previousGrid;
    const std::shared_ptr<__ZLVRandom> _random;
};
