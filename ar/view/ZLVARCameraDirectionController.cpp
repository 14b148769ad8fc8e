/*
 * Picks one of two edge bars, or neither, from the path's direction and touches them only when the
 * choice changes. The constructor creates both bars and attaches them hidden; from then on setPath
 * and setIsRunning lead into update, which compares the direction with pi/3 on either side. The
 * last class is remembered between calls and decides whether an update has anything to do.
 */
#include "ar/view/ZLVARCameraDirectionController.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

#include "engine/core/ZLVUnset.h"
#include "platform/ui/scene/ZLVARSceneView.h"
#include "ui/categories/ZLVColorZelvor.h"
#include "ui/categories/ZLVViewZelvor.h"

namespace {

// Whether the direction is a number the bars can be chosen by.
bool isKnownDirection(double direction) {
    // The unset value is itself finite, so it needs its own test beside isfinite, which rejects
    // NaN and the infinities.
    return std::isfinite(direction) && direction != ZLV::kUnsetReal;
}

} // namespace

// The bars are created even if the scene view is null, so the other methods can use them without a
// check.
ZLVARCameraDirectionController::ZLVARCameraDirectionController(
    const std::shared_ptr<ZLVARSceneView>& arSceneView)
    : _arSceneView(arSceneView), _cameraDirectionIndicatorViewRight(std::make_shared<ZLVView>(ZLVRect{})),
      _cameraDirectionIndicatorViewLeft(std::make_shared<ZLVView>(ZLVRect{})) {
    setUpBars();
}

void ZLVARCameraDirectionController::setUpBars() {
    const auto sceneView = _arSceneView.lock();
    if (!sceneView) {
        return;
    }
    auto color = ZLVColorZelvor::colorWithHexString(kBarColor).value_or(ZLVColor::white());
    color.alpha = 0.5;
    const std::pair<const std::shared_ptr<ZLVView>*, bool> bars[] = {
        {&_cameraDirectionIndicatorViewRight, true}, {&_cameraDirectionIndicatorViewLeft, false}};
    for (const auto& [bar, isRight] : bars) {
        ZLVView& view = **bar;
        // Added first, because the constraints below tie the bar to its superview.
        sceneView->addSubview(*bar);
        view.setBackgroundColor(color);
        view.setHidden(true);
        view.setTranslatesAutoresizingMaskIntoConstraints(false);
        // Each bar is pinned to top, bottom and one side, with the other side left open; the width
        // constraint then settles its horizontal extent.
        ZLVViewZelvor::zlv_addContraintsToSuperViewWithTop(
            view, 0.0, 0.0, isRight ? std::nullopt : std::optional<double>(0.0),
            isRight ? std::optional<double>(0.0) : std::nullopt, false);
        ZLVViewZelvor::zlv_addWidthConstraintWithConstant(view, kBarWidth);
    }
}

void ZLVARCameraDirectionController::setPath(std::shared_ptr<const ZLVARViewPath> path) {
    _path = std::move(path);
    // While stopped the path is only stored; the next switch to running reads it.
    if (_isRunning) {
        update();
    }
}

void ZLVARCameraDirectionController::setIsRunning(bool isRunning) {
    const bool wasRunning = _isRunning;
    _isRunning = isRunning;
    // A repeated true does nothing, while a repeated false hides the bars again.
    if (isRunning && !wasRunning) {
        update();
    } else if (!isRunning) {
        hideBars();
    }
}

void ZLVARCameraDirectionController::hideBars() {
    _cameraDirectionIndicatorViewRight->setHidden(true);
    _cameraDirectionIndicatorViewLeft->setHidden(true);
}

void ZLVARCameraDirectionController::update() {
    // Without a path there is no direction to classify, so the bars are hidden and the class is
    // left as it was.
    if (!_path) {
        hideBars();
        return;
    }
    const double direction = _path->userToPathDirection();
    if (!isKnownDirection(direction)) {
        // Unset is no class: below -pi/3 it would show the right bar for a heading nobody knows.
        _currentHorizontalDirection = ZLVARCameraToPathDirection::unknown;
        hideBars();
        return;
    }
    // angleDelta in radians, spelled exactly so that plus or minus pi/3 itself counts as aligned.
    const double threshold = std::numbers::pi / 3.0;
    // The threshold is about 1.047: a direction of 1.2 gives left, -1.2 gives right, and 0.9 is
    // aligned.
    if (direction > threshold) {
        if (_currentHorizontalDirection == ZLVARCameraToPathDirection::left) {
            return;
        }
        _currentHorizontalDirection = ZLVARCameraToPathDirection::left;
        _cameraDirectionIndicatorViewLeft->setHidden(false);
        _cameraDirectionIndicatorViewRight->setHidden(true);
    } else if (direction < -threshold) {
        if (_currentHorizontalDirection == ZLVARCameraToPathDirection::right) {
            return;
        }
        _currentHorizontalDirection = ZLVARCameraToPathDirection::right;
        _cameraDirectionIndicatorViewRight->setHidden(false);
        _cameraDirectionIndicatorViewLeft->setHidden(true);
    } else {
        if (_currentHorizontalDirection == ZLVARCameraToPathDirection::aligned) {
            return;
        }
        _currentHorizontalDirection = ZLVARCameraToPathDirection::aligned;
        hideBars();
    }
}
