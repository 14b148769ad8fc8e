/*
 * Draws the route bar with plain views and constraints, and moves it by changing a single one: the
 * green part's width as a share of the track. The user's icon is tied to the green part's end, so
 * it follows without code of its own. setProgress stores the clamped value and animates
 * applyProgress, which the constructor also calls once without animation. Separately, the icon
 * runs a repeating timer that adds wave layers, started by the constructor and then governed by
 * the icon's window.
 */
#include "ui/screens/ZLVPathFindingProgressView.h"

#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/ui/animation/ZLVViewPropertyAnimator.h"
#include "platform/ui/layers/ZLVLayer.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "ui/categories/ZLVImageZelvor.h"
#include "ui/map/WaveLayer.h"
#include "ui/screens/ZLVScreenStyle.h"

#include <cmath>

ZLVPathFindingProgressView::WavedIconView::WavedIconView() = default;

ZLVPathFindingProgressView::WavedIconView::~WavedIconView() {
    stopWaves();
}

// Stopping first keeps the icon to one timer at most. Without an installed main loop no timer is
// set, and didMoveToWindow tries again the next time the icon enters a window.
void ZLVPathFindingProgressView::WavedIconView::startWaves() {
    stopWaves();
    const auto loop = ZLVMainLoop::installed();
    if (!loop) {
        return;
    }
    // The timer holds the icon weakly; the icon stops it when it leaves its window or ends.
    setAnimationTimer(loop->scheduleTimer(kWaveIntervalSeconds, true, [weak = weak_from_this()] {
        const auto icon = std::static_pointer_cast<WavedIconView>(weak.lock());
        if (!icon) {
            return;
        }
        ZLVColor colour = ZLVScreenStyle::color("F5F8FE");
        colour.alpha = 0.2;
        // The bounds are read at each tick, so a new wave fits the icon's size at that moment.
        icon->layer()->addSublayer(WaveLayer::create(icon->bounds(), colour, kWaveSeconds, kWaveLineWidth));
    }));
}

// The timer is cleared as well as invalidated, because didMoveToWindow takes a null timer as the
// sign to start again.
void ZLVPathFindingProgressView::WavedIconView::stopWaves() {
    if (animationTimer()) {
        animationTimer()->invalidate();
        setAnimationTimer(nullptr);
    }
}

void ZLVPathFindingProgressView::WavedIconView::didMoveToWindow() {
    ZLVImageView::didMoveToWindow();
    if (!window()) {
        // The bar's constructor starts the waves before the icon has a window, so the first entry
        // usually finds a timer and leaves it running.
        stopWaves();
    } else if (!animationTimer()) {
        startWaves();
    }
}

ZLVPathFindingProgressView::ZLVPathFindingProgressView(ZLVRect frame) : ZLVView(frame) {
    _pathView->setTranslatesAutoresizingMaskIntoConstraints(false);
    _pathView->setBackgroundColor(ZLVScreenStyle::color("0B379D"));
    _pathView->layer()->setCornerRadius(2.0);
    addSubview(_pathView);
    ZLVLayoutConstraint::activateConstraints({
        _pathView->heightAnchor().constraintEqualToConstant(kTrackHeight),
        _pathView->bottomAnchor().constraintEqualToAnchor(bottomAnchor()),
        _pathView->leadingAnchor().constraintEqualToAnchor(leadingAnchor(), kTrackInset),
        _pathView->trailingAnchor().constraintEqualToAnchor(trailingAnchor(), -kTrackInset),
    });

    _progressedPathView->setTranslatesAutoresizingMaskIntoConstraints(false);
    _progressedPathView->setBackgroundColor(ZLVScreenStyle::color("00B46C"));
    _progressedPathView->layer()->setCornerRadius(3.0);
    addSubview(_progressedPathView);
    ZLVLayoutConstraint::activateConstraints({
        _progressedPathView->heightAnchor().constraintEqualToConstant(kCoveredHeight),
        _progressedPathView->centerYAnchor().constraintEqualToAnchor(_pathView->centerYAnchor()),
        _progressedPathView->leadingAnchor().constraintEqualToAnchor(_pathView->leadingAnchor()),
    });

    _userView->setTranslatesAutoresizingMaskIntoConstraints(false);
    _userView->setImage(ZLVImageZelvor::zlv_imageNamed("pf-progress-bar-user"));
    _userView->layer()->setCornerRadius(kUserIconSize / 2.0);
    addSubview(_userView);
    // The 16-point track inset is half the icon's width, so at progress 0 the icon's left edge
    // meets the bar's left edge.
    ZLVLayoutConstraint::activateConstraints({
        _userView->widthAnchor().constraintEqualToConstant(kUserIconSize),
        _userView->heightAnchor().constraintEqualToConstant(kUserIconSize),
        _userView->centerYAnchor().constraintEqualToAnchor(_progressedPathView->centerYAnchor()),
        _userView->centerXAnchor().constraintEqualToAnchor(_progressedPathView->trailingAnchor()),
    });
    _userView->startWaves();

    // Last, so the flag lies over the user's icon.
    _destinationView->setTranslatesAutoresizingMaskIntoConstraints(false);
    _destinationView->setImage(ZLVImageZelvor::zlv_imageNamed("pf-progress-bar-destination-flag"));
    _destinationView->layer()->setCornerRadius(kFlagSize / 2.0);
    addSubview(_destinationView);
    ZLVLayoutConstraint::activateConstraints({
        _destinationView->widthAnchor().constraintEqualToConstant(kFlagSize),
        _destinationView->heightAnchor().constraintEqualToConstant(kFlagSize),
        _destinationView->centerYAnchor().constraintEqualToAnchor(_pathView->centerYAnchor()),
        _destinationView->centerXAnchor().constraintEqualToAnchor(_pathView->trailingAnchor()),
    });

    // Gives the green part its width, which the constraints above leave open.
    applyProgress();
}

void ZLVPathFindingProgressView::setProgress(double progress) {
    // Not a number compares false with everything: it falls to 1 with the values above the range.
    const double clamped = progress < 0.0 ? 0.0 : (progress <= 1.0 ? progress : 1.0);
    if (clamped == _progress) {
        return;
    }
    // Stored before the animation starts: progress() reports the target at once, and the animation
    // block reads it from here.
    _progress = clamped;
    // Finishes pending layout outside the animation, so that only the change of width is animated.
    layoutIfNeeded();
    const auto animator =
        std::make_shared<ZLVViewPropertyAnimator>(kAnimationSeconds, ZLVPoint{0.5, 0.1}, ZLVPoint{0.5, 0.9});
    animator->addAnimations([weak = weak_from_this()] {
        if (const auto self = std::static_pointer_cast<ZLVPathFindingProgressView>(weak.lock())) {
            self->applyProgress();
            self->layoutIfNeeded();
        }
    });
    animator->startAnimation();
}

// The share is the constraint's multiplier, so each change makes a new constraint; the old one
// goes off first, since two different widths would conflict. In a bar 375 points wide the track is
// 343, and a progress of 0.5 makes the green part 171.5.
void ZLVPathFindingProgressView::applyProgress() {
    if (_progressedPathWidthConstraint) {
        _progressedPathWidthConstraint->setActive(false);
    }
    _progressedPathWidthConstraint = _progressedPathView->widthAnchor().constraintEqualToAnchorMultiplier(
        _pathView->widthAnchor(), _progress);
    _progressedPathWidthConstraint->setActive(true);
    _userView->setAlpha(_progress >= 1.0 ? 0.0 : 1.0);
}
