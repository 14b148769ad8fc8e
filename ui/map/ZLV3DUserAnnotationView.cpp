/*
 * Turns what the map reports into a small stack of layers, building a layer when it is first
 * needed and afterwards changing only its properties. Control enters at update, which gives the
 * view a size, picks drawPuck or drawDot from the tracking mode, then applies the pitch and the
 * halo's visibility. Both draw methods check _puckModeActivated, the look last drawn in full, to
 * know whether the other look must be cleared first. The frame has to be sized before layers are
 * made, because a layer is centred at its making. The _old fields hold the values last applied, so
 * unchanged input skips work.
 */
#include "ui/map/ZLV3DUserAnnotationView.h"

#include "api/ZLVConfiguration.h"
#include "api/ZLVUserInterfaceConfiguration.h"
#include "api/Zelvor.h"
#include "api/managers/ZLVConfigurationManager.h"
#include "api/managers/ZLVConfigurationManagerInterface.h"
#include "platform/map/ZLVBaseMapView.h"
#include "platform/ui/graphics/ZLVSnapshotCanvas.h"
#include "platform/ui/layers/ZLVAnimationGroup.h"
#include "platform/ui/layers/ZLVBasicAnimation.h"
#include "platform/ui/layers/ZLVKeyframeAnimation.h"
#include "platform/ui/layers/ZLVLayer.h"
#include "platform/ui/layers/ZLVShapeLayer.h"
#include "platform/ui/layers/ZLVTransaction.h"
#include "platform/ui/resources/ZLVImage.h"
#include "platform/ui/views/ZLVScreen.h"
#include "ui/categories/ZLVColorZelvor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

namespace {

double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

double screenScale() {
    return ZLVScreen::mainScreen().scale();
}

// A layer drawn once at the screen's resolution, off the main thread.
void rasterise(ZLVLayer& layer) {
    layer.setShouldRasterize(true);
    layer.setRasterizationScale(screenScale());
    layer.setDrawsAsynchronously(true);
}

// Key times pair with values by position, so a caller passes exactly three values: the start, a
// fifth of the way through, and the end.
std::shared_ptr<ZLVKeyframeAnimation> keyframes(const char* keyPath, std::vector<ZLVAnimationValue> values) {
    auto animation = std::make_shared<ZLVKeyframeAnimation>(keyPath);
    animation->setValues(std::move(values));
    animation->setKeyTimes({0, 0.2, 1});
    return animation;
}

std::shared_ptr<ZLVBasicAnimation> fromTo(const char* keyPath, double from, double to) {
    auto animation = std::make_shared<ZLVBasicAnimation>(keyPath);
    animation->setFromValue(from);
    animation->setToValue(to);
    return animation;
}

} // namespace

ZLV3DUserAnnotationView::ZLV3DUserAnnotationView()
    : ZLV3DUserAnnotationView(Zelvor::shared()->configurationManager()) {}

ZLV3DUserAnnotationView::ZLV3DUserAnnotationView(
    std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager)
    : _configurationManager(std::move(configurationManager)) {
    // A new view counts as visible until setAlpha is called with 0 or less.
    setAccessibilityIdentifier(kVisibleIdentifier);
}

ZLV3DUserAnnotationView::~ZLV3DUserAnnotationView() = default;

// --- Reading the map

double ZLV3DUserAnnotationView::pitchDegrees() const {
    return mapView() ? mapView()->pitch() : 0;
}

// Without a location the accuracy is 0, which drawDot takes as no reason to make a ring and update
// as no reason to hide the halo.
double ZLV3DUserAnnotationView::horizontalAccuracy() const {
    const auto user = userLocation();
    return user && user->location() ? user->location()->horizontalAccuracy : 0;
}

ZLVColor ZLV3DUserAnnotationView::mapTintColor() const {
    return mapView() ? mapView()->tintColor() : tintColor();
}

// Read when drawDot makes the ring, so a changed configuration shows only once the ring has been
// dropped and made again. The manager, the configuration and its user-interface part may each be
// missing; the first gap falls back to the tint.
ZLVColor ZLV3DUserAnnotationView::accuracyRingColor() const {
    const auto configuration = _configurationManager ? _configurationManager->globalConfiguration() : nullptr;
    const auto userInterface = configuration ? configuration->userInterfaceConfiguration() : nullptr;
    if (userInterface) {
        // A colour text that is no colour is taken as absent: the ring is still drawn, in the tint.
        if (const auto configured =
                ZLVColorZelvor::colorWithHexString(userInterface->accuracyCircleStaticColor())) {
            return *configured;
        }
    }
    return mapTintColor();
}

// Taken from bounds and not from frame, because sublayers are placed in the view's own
// coordinates.
ZLVPoint ZLV3DUserAnnotationView::boundsCentre() const {
    const ZLVRect box = bounds();
    return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
}

// --- Update

void ZLV3DUserAnnotationView::update() {
    const ZLVBaseMapView* map = mapView();
    if (!map) {
        return;
    }
    const bool puckLook = map->userTrackingMode() == kFollowWithCourseMode;
    // drawDot sets a size only when it replaces the puck, so a new view that starts as a dot gets
    // its 22 points here. Without this its layers would be centred on a view of zero size.
    if (frame().size.width == 0 && frame().size.height == 0) {
        updateFrameWithSize(puckLook ? kPuckFrameSize : kDotFrameSize);
    }
    const auto user = userLocation();
    const bool valid = user && user->coordinate().isValid();
    // With a missing or invalid coordinate the layers stay as last drawn, and only the halo is
    // changed, by the hiding below.
    if (valid) {
        if (puckLook) {
            drawPuck();
        } else {
            drawDot();
        }
        updatePitch();
    }
    // Runs after the drawing, so a halo made in this same pass is judged at once. An accuracy of
    // exactly 10 m keeps it, 10.5 m hides it.
    if (_haloLayer) {
        _haloLayer->setHidden(!valid || horizontalAccuracy() > kHaloAccuracyLimitMeters);
    }
}

// At most one of the two exists, since each look drops the other's layers on a switch. Before the
// first drawing the result is null.
std::shared_ptr<ZLVLayer> ZLV3DUserAnnotationView::hitTestLayer() const {
    return _dotBorderLayer ? _dotBorderLayer : _puckDot;
}

void ZLV3DUserAnnotationView::setAlpha(double alpha) {
    ZLVView::setAlpha(alpha);
    setAccessibilityIdentifier(alpha > 0 ? kVisibleIdentifier : kNotVisibleIdentifier);
}

void ZLV3DUserAnnotationView::drawSnapshot(ZLVSnapshotCanvas& canvas) const {
    ZLVMapUserLocationAnnotationView::drawSnapshot(canvas);
    canvas.drawSublayers(*layer());
}

void ZLV3DUserAnnotationView::setTintColor(std::optional<ZLVColor> color) {
    ZLVView::setTintColor(color);
    // Read back from the view and not taken from the argument, which may hold no colour.
    const ZLVColor tint = tintColor();
    if (_puckModeActivated) {
        if (_puckArrow) {
            _puckArrow->setFillColor(tint);
        }
        return;
    }
    for (const auto& layer : {_accuracyRingLayer, _haloLayer, _dotLayer}) {
        if (layer) {
            layer->setBackgroundColor(tint);
        }
    }
    if (_headingIndicatorLayer) {
        _headingIndicatorLayer->setContents(headingIndicatorTintedGradientImage());
    }
}

void ZLV3DUserAnnotationView::updateFrameWithSize(double size) {
    const ZLVRect present = frame();
    if (present.size.width == size && present.size.height == size) {
        return;
    }
    // setFrame keeps the old origin, so alone it would move only two of the edges. Putting the
    // centre back afterwards spreads the change: from 22 to 45 points each edge moves 11.5.
    const ZLVPoint centre = center();
    setFrame({present.origin.x, present.origin.y, size, size});
    setCenter(centre);
}

// The centre is read at the time of the call, so the view must already have the size of its look.
// Half the size as corner radius makes the square a circle; whoever changes the bounds later must
// change the radius too, as drawDot does for the ring and the halo.
std::shared_ptr<ZLVLayer> ZLV3DUserAnnotationView::circleLayerWithSize(double size) const {
    auto layer = std::make_shared<ZLVLayer>();
    layer->setBounds({0, 0, size, size});
    layer->setPosition(boundsCentre());
    layer->setCornerRadius(size / 2);
    rasterise(*layer);
    return layer;
}

// The caller adds the animations. The duration covers one pass in one direction, so a group that
// autoreverses takes twice as long for a full cycle.
std::shared_ptr<ZLVAnimationGroup>
ZLV3DUserAnnotationView::loopingAnimationGroupWithDuration(double seconds) {
    auto group = std::make_shared<ZLVAnimationGroup>();
    group->setDuration(seconds);
    group->setRepeatCount(ZLVAnimation::kRepeatForever);
    group->setRemovedOnCompletion(false);
    group->setTimingFunction(
        ZLVMediaTimingFunction::functionWithName(ZLVMediaTimingFunction::Name::defaultTiming));
    return group;
}

// --- The puck look

void ZLV3DUserAnnotationView::drawPuck() {
    // The flag is false on the first call and after the dot look. The pointers must go together
    // with the sublayers: drawDot makes a layer only when its pointer is null, so a pointer left
    // behind would stand for a layer that is no longer shown.
    if (!_puckModeActivated) {
        layer()->setSublayers({});
        _headingIndicatorLayer = nullptr;
        _headingIndicatorMaskLayer = nullptr;
        _accuracyRingLayer = nullptr;
        _haloLayer = nullptr;
        _dotBorderLayer = nullptr;
        _dotLayer = nullptr;
        updateFrameWithSize(kPuckFrameSize);
    }
    if (!_puckDot) {
        _puckDot = circleLayerWithSize(kPuckFrameSize);
        _puckDot->setBackgroundColor(ZLVColor::white());
        _puckDot->setShadowColor(ZLVColor::black());
        _puckDot->setShadowOpacity(0.25);
        _puckDot->setShadowPath(ZLVBezierPath::bezierPathWithOvalInRect(_puckDot->bounds()));
        // _puckDot is already set, so updateFaux3DEffect reaches the new disc. The flat branch
        // uses the values that method gives at pitch 0.
        if (pitchDegrees() != 0) {
            updateFaux3DEffect();
        } else {
            _puckDot->setShadowOffset({0, 1});
            _puckDot->setShadowRadius(0.75);
        }
        layer()->addSublayer(_puckDot);
    }
    if (!_puckArrow) {
        _puckArrow = std::make_shared<ZLVShapeLayer>();
        _puckArrow->setPath(puckArrow());
        _puckArrow->setFillColor(mapTintColor());
        _puckArrow->setBounds({0, 0, kPuckArrowSize, kPuckArrowSize});
        _puckArrow->setPosition(boundsCentre());
        rasterise(*_puckArrow);
        layer()->addSublayer(_puckArrow);
    }
    const auto user = userLocation();
    // A missing location gets -1, so it is handled like an unknown course.
    const double course = user && user->location() ? user->location()->course : -1;
    if (course >= 0) {
        const double direction = mapView() ? mapView()->direction() : 0;
        // Subtracting the map's direction turns a compass course into an angle on the screen:
        // course 90 on a map turned to 30 gives 60 degrees. When the map itself is turned to the
        // course the two cancel and the arrow points up.
        _puckArrow->setAffineTransform(ZLVAffineTransform::makeRotation(radians(course - direction)));
    }
    // The flag changes last, once the whole look stands. The shadows are set here because
    // updatePitch skips a pitch that has not changed, which is the usual case when only the look
    // switches.
    if (!_puckModeActivated) {
        _puckModeActivated = true;
        updateFaux3DEffect();
    }
}

// With a side of 27 the tip is at (13.5, 0), the base corners at (2.7, 27) and (24.3, 27), and the
// notch at (13.5, 17.55).
ZLVBezierPath ZLV3DUserAnnotationView::puckArrow() {
    const double side = kPuckArrowSize;
    ZLVBezierPath path;
    path.moveToPoint({side * 0.5, 0});
    path.addLineToPoint({side * 0.1, side});
    path.addLineToPoint({side * 0.5, side * 0.65});
    path.addLineToPoint({side * 0.9, side});
    path.addLineToPoint({side * 0.5, 0});
    path.closePath();
    return path;
}

// --- The dot look

void ZLV3DUserAnnotationView::drawDot() {
    // The dot's own pointers are already null here, because drawPuck dropped them, so the layers
    // below are built afresh.
    if (_puckModeActivated) {
        layer()->setSublayers({});
        _puckDot = nullptr;
        _puckArrow = nullptr;
        updateFrameWithSize(kDotFrameSize);
    }
    const ZLVBaseMapView* map = mapView();
    const auto user = userLocation();
    if (!map || !user) {
        return;
    }

    // The beam along the heading.
    const auto& heading = user->heading();
    if (map->showsUserHeadingIndicator() && heading && heading->trueHeading >= 0 &&
        heading->headingAccuracy >= 0) {
        const double accuracy = heading->headingAccuracy;
        if (_headingIndicatorLayer) {
            _headingIndicatorLayer->setHidden(false);
        }
        // An accuracy of 0 makes no beam, but a beam that already exists stays and narrows to its
        // smallest opening.
        if (!_headingIndicatorLayer && accuracy != 0) {
            _headingIndicatorLayer = std::make_shared<ZLVLayer>();
            _headingIndicatorLayer->setBounds({0, 0, kHaloSize, kHaloSize});
            _headingIndicatorLayer->setPosition(boundsCentre());
            _headingIndicatorLayer->setContents(headingIndicatorTintedGradientImage());
            // The picture is only half as high as this square layer, so the gravity decides which
            // half it fills; that has to be the half where the mask's wedge opens.
            _headingIndicatorLayer->setContentsGravity("bottom");
            _headingIndicatorLayer->setContentsScale(screenScale());
            _headingIndicatorLayer->setOpacity(0.4);
            rasterise(*_headingIndicatorLayer);
            layer()->insertSublayerBelow(_headingIndicatorLayer, _dotBorderLayer.get());
        }
        // Relies on the step above: with a non-zero accuracy the beam layer exists by now. The
        // mask belongs to that layer and turns with it, so a new heading alone needs no new path.
        if (!_headingIndicatorMaskLayer && accuracy != 0) {
            _headingIndicatorMaskLayer = std::make_shared<ZLVShapeLayer>();
            _headingIndicatorMaskLayer->setFrame(_headingIndicatorLayer->bounds());
            _headingIndicatorMaskLayer->setPath(headingIndicatorClippingMask());
            _headingIndicatorLayer->setMask(_headingIndicatorMaskLayer);
        } else if (_headingIndicatorMaskLayer && accuracy != _oldHeadingAccuracy) {
            _headingIndicatorMaskLayer->setPath(headingIndicatorClippingMask());
        }
        _oldHeadingAccuracy = accuracy;
        if (_headingIndicatorLayer) {
            _headingIndicatorLayer->setAffineTransform(
                ZLVAffineTransform::makeRotation(radians(heading->trueHeading - map->direction())));
        }
    } else {
        if (_headingIndicatorLayer) {
            _headingIndicatorLayer->removeFromSuperlayer();
        }
        if (_headingIndicatorMaskLayer) {
            _headingIndicatorMaskLayer->removeFromSuperlayer();
        }
        _headingIndicatorLayer = nullptr;
        _headingIndicatorMaskLayer = nullptr;
    }

    // The accuracy ring follows the zoom and the accuracy; under 37 points the halo stands for it.
    const double accuracy = horizontalAccuracy();
    // For example, 8 m at 0.1 m per point is 160 points across, so the ring shows and the halo
    // takes its size. At 0.5 m per point it is 32, so the ring hides and the halo returns to 115.
    if (_accuracyRingLayer && (map->zoomLevel() != _oldZoom || accuracy != _oldHorizontalAccuracy)) {
        const double size = calculateAccuracyRingSize();
        if (size > kRingShownAboveSize) {
            _accuracyRingLayer->setHidden(false);
            ZLVTransaction::begin();
            // A new accuracy animates; a zoom alone does not.
            ZLVTransaction::setDisableActions(accuracy == _oldHorizontalAccuracy);
            _accuracyRingLayer->setBounds({0, 0, size, size});
            _accuracyRingLayer->setCornerRadius(size / 2);
            // The halo's animation scales up to 1, so with the ring's bounds each pulse ends at
            // the ring's edge.
            if (_haloLayer) {
                _haloLayer->setBounds(_accuracyRingLayer->bounds());
                _haloLayer->setCornerRadius(_accuracyRingLayer->cornerRadius());
                _haloLayer->setShouldRasterize(false);
            }
            ZLVTransaction::commit();
        } else {
            _accuracyRingLayer->setHidden(true);
            if (_haloLayer) {
                _haloLayer->setBounds({0, 0, kHaloSize, kHaloSize});
                _haloLayer->setCornerRadius(kHaloSize / 2);
                _haloLayer->setShouldRasterize(true);
                _haloLayer->setRasterizationScale(screenScale());
            }
        }
        _oldHorizontalAccuracy = accuracy;
        _oldZoom = map->zoomLevel();
    }
    // Comes after the resize step because a new ring already has its size. An accuracy above 0 and
    // up to 5 m still makes the layer, with a diameter of 0.
    if (!_accuracyRingLayer && accuracy != 0) {
        _accuracyRingLayer = circleLayerWithSize(calculateAccuracyRingSize());
        _accuracyRingLayer->setBackgroundColor(accuracyRingColor());
        _accuracyRingLayer->setOpacity(0.1);
        // It changes size: a rasterised copy would be redrawn at every change.
        _accuracyRingLayer->setShouldRasterize(false);
        _accuracyRingLayer->setAllowsGroupOpacity(false);
        layer()->addSublayer(_accuracyRingLayer);
    }

    if (!_haloLayer) {
        _haloLayer = circleLayerWithSize(kHaloSize);
        _haloLayer->setBackgroundColor(mapTintColor());
        _haloLayer->setAllowsGroupOpacity(false);
        // Below zero, so the halo lies behind its siblings although it is added after the ring.
        _haloLayer->setZPosition(-0.1);
        // The halo grows to 0.35 of its size at a steady opacity, then to full size while fading
        // from 0.4 to 0. It ends invisible, so the jump back to the start of the loop is not seen.
        auto group = loopingAnimationGroupWithDuration(3);
        group->setAnimations(
            {keyframes("transform.scale.xy", {0.0, 0.35, 1.0}), keyframes("opacity", {0.4, 0.4, 0.0})});
        _haloLayer->addAnimation(group, kAnimationKey);
        layer()->addSublayer(_haloLayer);
    }

    if (!_dotBorderLayer) {
        _dotBorderLayer = circleLayerWithSize(kDotFrameSize);
        _dotBorderLayer->setBackgroundColor(ZLVColor::white());
        _dotBorderLayer->setShadowColor(ZLVColor::black());
        _dotBorderLayer->setShadowOpacity(0.25);
        _dotBorderLayer->setShadowPath(ZLVBezierPath::bezierPathWithOvalInRect(_dotBorderLayer->bounds()));
        if (pitchDegrees() != 0) {
            updateFaux3DEffect();
        } else {
            _dotBorderLayer->setShadowOffset({0, 0});
            _dotBorderLayer->setShadowRadius(3);
        }
        layer()->addSublayer(_dotBorderLayer);
    }

    if (!_dotLayer) {
        _dotLayer = circleLayerWithSize(kDotSize);
        _dotLayer->setBackgroundColor(mapTintColor());
        // With the autoreverse a whole pulse, from 0.8 to 1 and back, lasts 3 seconds, as long as
        // one cycle of the halo.
        auto group = loopingAnimationGroupWithDuration(1.5);
        group->setAutoreverses(true);
        group->setFillMode("both");
        group->setAnimations({fromTo("transform.scale.xy", 0.8, 1), fromTo("opacity", 0.8, 1)});
        _dotLayer->addAnimation(group, kAnimationKey);
        layer()->addSublayer(_dotLayer);
    }

    // Left until the end for the same reason as in drawPuck: the new border and dot need their
    // shadow and height even when the pitch is unchanged.
    if (_puckModeActivated) {
        _puckModeActivated = false;
        updateFaux3DEffect();
    }
}

double ZLV3DUserAnnotationView::calculateAccuracyRingSize() const {
    const ZLVBaseMapView* map = mapView();
    const auto user = userLocation();
    if (!map || !user) {
        return 0;
    }
    // An accuracy of 10 m at 0.25 m per point gives 2 × 10 / 0.25 = 80 points.
    const double accuracy = horizontalAccuracy();
    const double meters = accuracy > kRingAccuracyFloorMeters ? accuracy : 0;
    return 2 * meters / map->metersPerPointAtLatitude(user->coordinate().latitude);
}

std::shared_ptr<ZLVImage> ZLV3DUserAnnotationView::headingIndicatorTintedGradientImage() const {
    // The tint at the centre of the bottom edge fading to clear at 57.5 points, nothing beyond: the
    // radial gradient the platform draws, sampled at each pixel's centre.
    const double scale = screenScale() > 0 ? screenScale() : 1.0;
    const double radius = kHaloSize / 2;
    // At scale 2 the picture is 230 × 115 pixels; at scale 3 it is 345 × 173, as 172.5 rounds up.
    const auto width = static_cast<uint32_t>(std::lround(kHaloSize * scale));
    const auto height = static_cast<uint32_t>(std::lround(radius * scale));
    const ZLVColor tint = mapTintColor();
    const auto level = [](double share) {
        return static_cast<uint8_t>(std::lround(std::clamp(share, 0.0, 1.0) * 255));
    };
    std::vector<uint8_t> rgba(size_t{width} * height * 4);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const double distance = std::hypot((x + 0.5) / scale - radius, (y + 0.5) / scale - radius);
            uint8_t* pixel = rgba.data() + (size_t{y} * width + x) * 4;
            // Only the alpha fades, while the colour stays the full tint. Halfway out, at 28.75
            // points, the alpha is half the tint's.
            pixel[0] = level(tint.red);
            pixel[1] = level(tint.green);
            pixel[2] = level(tint.blue);
            pixel[3] = distance < radius ? level(tint.alpha * (1 - distance / radius)) : 0;
        }
    }
    return ZLVImage::imageWithPixels(width, height, std::move(rgba), scale);
}

ZLVBezierPath ZLV3DUserAnnotationView::headingIndicatorClippingMask() const {
    const auto user = userLocation();
    const double accuracy = user && user->heading() ? user->heading()->headingAccuracy : 0;
    // The limit is the angle between the horizontal and the wedge's edge. An accuracy of 30 gives
    // 60, so the arc runs from -120 to -60 degrees, 30 to each side of straight up at -90. An
    // accuracy of 5 is held at 70, a wedge 40 degrees wide, and one of 85 at 10, a wedge of 160.
    const double limit = std::max(std::min(90 - accuracy, 70.0), 10.0);
    const ZLVPoint centre{kHaloSize / 2, kHaloSize / 2};
    ZLVBezierPath path = ZLVBezierPath::bezierPathWithArcCenter(centre, kHaloSize / 2, radians(limit - 180),
                                                                radians(-limit), true);
    path.addLineToPoint(centre);
    path.closePath();
    return path;
}

// --- Pitch

void ZLV3DUserAnnotationView::updatePitch() {
    const double pitch = pitchDegrees();
    if (pitch == _oldPitch) {
        return;
    }
    ZLVTransaction::begin();
    ZLVTransaction::setDisableActions(true);
    // Set on the view's own layer and applied to its sublayers, so the tilt outlasts a change of
    // look and layers made later lean as well.
    layer()->setSublayerTransform(ZLVTransform3D::makeRotation(radians(pitch), 1, 0, 0));
    updateFaux3DEffect();
    ZLVTransaction::commit();
    _oldPitch = pitch;
}

// The pitch is in radians here: 60 degrees is about 1.05, giving an offset near 10.5 points, a
// radius near 5.2 and a dot raised by about 2.1. The lower bounds keep the flat look at small
// pitches; the border's radius stays 3 until the pitch passes 0.6, about 34 degrees. Layers that
// do not exist are skipped, so either look can call this while it is still being built.
void ZLV3DUserAnnotationView::updateFaux3DEffect() {
    const float pitch = static_cast<float>(radians(pitchDegrees()));
    if (_puckDot) {
        _puckDot->setShadowOffset({0, std::max<double>(10 * pitch, 1)});
        _puckDot->setShadowRadius(std::max<double>(5 * pitch, 0.75));
    }
    if (_dotBorderLayer) {
        _dotBorderLayer->setShadowOffset({0, 10 * pitch});
        _dotBorderLayer->setShadowRadius(std::max<double>(5 * pitch, 3));
    }
    if (_dotLayer) {
        _dotLayer->setZPosition(2 * pitch);
    }
}
