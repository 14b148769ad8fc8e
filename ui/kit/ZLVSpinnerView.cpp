/*
 * Draws a ring and a quarter arc as two shape layers that share one path, and turns the arc by
 * animating its stroke start and end together. drawRect sizes the path to the bounds and, while
 * spinning, starts the animations anew; the foreground notification restarts them as well, after a
 * hop to the main loop. The spinning flag is what both consult, so it outlives animations that
 * have been taken off. Snapshots are painted separately, from the layers' present colours and
 * widths, with the arc at rest.
 */
#include "ui/kit/ZLVSpinnerView.h"

#include "platform/application/ZLVApplicationNotifications.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/notifications/ZLVNotificationCenter.h"
#include "platform/ui/graphics/ZLVBezierPath.h"
#include "platform/ui/graphics/ZLVSnapshotCanvas.h"
#include "platform/ui/layers/ZLVBasicAnimation.h"
#include "platform/ui/layers/ZLVMediaTimingFunction.h"
#include "platform/ui/layers/ZLVShapeLayer.h"
#include "ui/categories/ZLVColorZelvor.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

// The ring's path runs from π/6 a full turn and a third on: 480°, so that an arc of a quarter of it
// (120°) can travel three quarters of it (360°) per cycle.
constexpr double kSpinnerPathStartAngle = std::numbers::pi / 6.0;
constexpr double kSpinnerPathEndAngle = 17.0 * std::numbers::pi / 6.0;
// Where the arc rests: the first quarter of the path.
constexpr double kSpinnerRestingArcEnd = 0.25;
// Steps, not dots: the loop in drawSnapshot includes both ends and paints 25 dots, 5° apart over
// the 120° arc.
constexpr int kSpinnerSnapshotArcDots = 24;

std::shared_ptr<ZLVBasicAnimation> spinnerStrokeAnimation(const char* keyPath, double from, double to,
                                                          double duration) {
    auto animation = std::make_shared<ZLVBasicAnimation>(keyPath);
    animation->setFromValue(from);
    animation->setToValue(to);
    // Such an animation does not finish by itself; it goes when removeAllAnimations is called on
    // the arc layer.
    animation->setRepeatCount(ZLVAnimation::kRepeatForever);
    animation->setDuration(duration);
    // An even pace in both animations keeps the two stroke ends a constant quarter of the path
    // apart and avoids a change of speed where one cycle meets the next.
    animation->setTimingFunction(
        ZLVMediaTimingFunction::functionWithName(ZLVMediaTimingFunction::Name::linear));
    return animation;
}

} // namespace

ZLVSpinnerView::ZLVSpinnerView() : ZLVSpinnerView(ZLVRect::zero()) {}

ZLVSpinnerView::ZLVSpinnerView(ZLVRect frame)
    : ZLVView(frame), _borderColor(*ZLVColorZelvor::colorWithHexString("CFDDFC")),
      _spinnerColor(*ZLVColorZelvor::colorWithHexString("346DF1")),
      _borderLayer(std::make_shared<ZLVShapeLayer>()), _arcLayer(std::make_shared<ZLVShapeLayer>()),
      _life(std::make_shared<ZLVSpinnerView*>(this)) {
    setBackgroundColor(ZLVColor::clear());

    _borderLayer->setFillColor(ZLVColor::clear());
    _borderLayer->setStrokeColor(_borderColor);
    _borderLayer->setLineWidth(_borderThickness);
    // Added before the arc's layer, so the arc lies over the ring.
    layer()->addSublayer(_borderLayer);

    _arcLayer->setFillColor(ZLVColor::clear());
    _arcLayer->setStrokeColor(_spinnerColor);
    _arcLayer->setStrokeStart(0.0);
    // The arc seen while no animation runs. It must agree with kSpinnerRestingArcEnd, which the
    // snapshot uses, and with the values the animations start from.
    _arcLayer->setStrokeEnd(0.25);
    _arcLayer->setLineWidth(_spinnerThickness);
    layer()->addSublayer(_arcLayer);

    // Posted on whatever thread the application posts from: only the weak address crosses to the main
    // operation queue, and it is read there.
    const std::weak_ptr<ZLVSpinnerView*> life = _life;
    ZLVNotificationCenter::defaultCenter().addObserver(
        this, ZLVApplicationNotifications::kWillEnterForeground, nullptr, [life](const ZLVNotification&) {
            // Without an installed main loop the notification is dropped.
            if (const auto loop = ZLVMainLoop::installed()) {
                loop->addOperation([life] {
                    // Fails once the view is destroyed, since the view holds the only lasting
                    // strong reference. Locking keeps the stored address alive, not the view; the
                    // call is sound because the view is also destroyed on this thread.
                    if (const auto view = life.lock()) {
                        (*view)->restartAfterForeground();
                    }
                });
            }
        });
}

ZLVSpinnerView::~ZLVSpinnerView() {
    // Stops further notifications; an operation already queued is covered by the weak address.
    ZLVNotificationCenter::defaultCenter().removeObserver(this);
}

void ZLVSpinnerView::setBorderThickness(double thickness) {
    if (thickness == _borderThickness) {
        return;
    }
    _borderThickness = thickness;
    if (_borderLayer) {
        _borderLayer->setLineWidth(thickness);
    }
}

void ZLVSpinnerView::setSpinnerThickness(double thickness) {
    if (thickness == _spinnerThickness) {
        return;
    }
    _spinnerThickness = thickness;
    if (_arcLayer) {
        _arcLayer->setLineWidth(thickness);
    }
}

void ZLVSpinnerView::setIsSpinning(bool spinning) {
    // Setting true again while spinning must not throw the arc back to its start.
    if (spinning == _spinning) {
        return;
    }
    _spinning = spinning;
    if (spinning) {
        startAnimating();
    } else if (_arcLayer) {
        // Without animations the layer shows its own stroke values again, the resting first
        // quarter.
        _arcLayer->removeAllAnimations();
    }
}

void ZLVSpinnerView::startAnimating() {
    if (!_arcLayer) {
        return;
    }
    // A cycle goes from 0–0.25 to 0.75–1.0 of the path, that is from 30°–150° to 390°–510°. Those
    // are the same places on the circle, so the repeat shows no jump. The duration is read here,
    // so a new one takes effect at the next start.
    _arcLayer->addAnimation(spinnerStrokeAnimation("strokeStart", 0.0, 0.75, _spinCompleteDuration),
                            kStrokeStartAnimationKey);
    _arcLayer->addAnimation(spinnerStrokeAnimation("strokeEnd", 0.25, 1.0, _spinCompleteDuration),
                            kStrokeEndAnimationKey);
}

void ZLVSpinnerView::drawRect(ZLVRect rect) {
    ZLVView::drawRect(rect);
    const ZLVRect box = bounds();
    // In bounds of 60 × 40 the radius is 20 and the centre (20, 20), so the ring spans 0 to 40 and
    // leaves the last 20 points of the width empty.
    const double radius = std::min(box.size.width / 2.0, box.size.height / 2.0);
    const auto path = ZLVBezierPath::bezierPathWithArcCenter({radius, radius}, radius, kSpinnerPathStartAngle,
                                                             kSpinnerPathEndAngle, true);
    if (_borderLayer) {
        _borderLayer->setPath(path);
    }
    if (_arcLayer) {
        _arcLayer->setPath(path);
        _arcLayer->removeAllAnimations();
    }
    if (_spinning) {
        startAnimating();
    }
}

// Calls startAnimating directly: the flag is still true after a stay in the background, so
// setIsSpinning(true) would return early and start nothing.
void ZLVSpinnerView::restartAfterForeground() {
    if (_arcLayer) {
        _arcLayer->removeAllAnimations();
    }
    if (_spinning) {
        startAnimating();
    }
}

void ZLVSpinnerView::drawSnapshot(ZLVSnapshotCanvas& canvas) const {
    ZLVView::drawSnapshot(canvas);
    const ZLVRect box = bounds();
    const double radius = std::min(box.size.width / 2.0, box.size.height / 2.0);
    // Empty bounds leave no ring to paint.
    if (radius <= 0.0) {
        return;
    }
    // What the layers show, not the colour fields, which later changes do not reach.
    if (_borderLayer && _borderLayer->strokeColor()) {
        // A square whose corner radius is half its side is a circle.
        canvas.strokeRect({0.0, 0.0, 2.0 * radius, 2.0 * radius}, radius, _borderLayer->lineWidth(),
                          *_borderLayer->strokeColor());
    }
    if (!_arcLayer || !_arcLayer->strokeColor()) {
        return;
    }
    const double sweep = (kSpinnerPathEndAngle - kSpinnerPathStartAngle) * kSpinnerRestingArcEnd;
    const double dot = _arcLayer->lineWidth();
    // Pulled in by half a dot so that the dots' outer edge meets the ring's radius: with radius 20
    // and dots of 4, the centres lie at 18.
    const double along = radius - dot / 2.0;
    // At 18 points from the centre, 5° is about 1.6 points, so dots of 4 overlap and read as one
    // arc with round ends.
    for (int index = 0; index <= kSpinnerSnapshotArcDots; ++index) {
        const double angle = kSpinnerPathStartAngle + sweep * index / kSpinnerSnapshotArcDots;
        const ZLVPoint centre{radius + along * std::cos(angle), radius + along * std::sin(angle)};
        canvas.fillRect({centre.x - dot / 2.0, centre.y - dot / 2.0, dot, dot}, dot / 2.0,
                        *_arcLayer->strokeColor());
    }
}
