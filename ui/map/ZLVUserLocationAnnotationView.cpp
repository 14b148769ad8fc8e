/*
 * Draws the user's place with two layers, a dot and a triangle, under the view's own layer. The
 * first update only gives the view its size; later ones need a valid coordinate and make the
 * layers if absent. With a usable heading, an update then turns the triangle, starts the border
 * animation once and tilts both layers to the map's pitch.
 */
#include "ui/map/ZLVUserLocationAnnotationView.h"

#include "platform/map/ZLVBaseMapView.h"
#include "platform/ui/graphics/ZLVSnapshotCanvas.h"
#include "platform/ui/layers/ZLVAnimationGroup.h"
#include "platform/ui/layers/ZLVBasicAnimation.h"
#include "platform/ui/layers/ZLVLayer.h"
#include "platform/ui/layers/ZLVShapeLayer.h"
#include "platform/ui/layers/ZLVTransaction.h"
#include "ui/categories/ZLVColorZelvor.h"
#include "ui/map/ZLV3DUserAnnotationView.h"

#include <numbers>

namespace {

double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

} // namespace

// The zero frame is what sends the first update into its sizing branch.
ZLVUserLocationAnnotationView::ZLVUserLocationAnnotationView() {
    setFrame(ZLVRect::zero());
    setAccessibilityIdentifier(ZLV3DUserAnnotationView::kVisibleIdentifier);
}

ZLVUserLocationAnnotationView::~ZLVUserLocationAnnotationView() = default;

// Any alpha above 0 counts as visible, so 0.01 still gives the visible identifier.
void ZLVUserLocationAnnotationView::setAlpha(double alpha) {
    ZLVView::setAlpha(alpha);
    setAccessibilityIdentifier(alpha > 0 ? ZLV3DUserAnnotationView::kVisibleIdentifier
                                         : ZLV3DUserAnnotationView::kNotVisibleIdentifier);
}

void ZLVUserLocationAnnotationView::update() {
    if (frame().size.width == 0 && frame().size.height == 0) {
        // Sized about its centre: the map has already put the centre on the user's point.
        const ZLVPoint centre = center();
        // This frame moves the centre to (12, 12), so the saved centre is put back next. For a
        // centre of (100, 50) the frame's origin ends at (88, 38).
        setFrame({0, 0, _size, _size});
        setCenter(centre);
        setNeedsLayout();
        return;
    }
    const auto user = userLocation();
    if (!user || !user->coordinate().isValid()) {
        return;
    }
    makeDotAndArrow();

    const ZLVBaseMapView* map = mapView();
    const auto& heading = user->heading();
    if (!heading || heading->trueHeading < 0) {
        if (_arrow) {
            _arrow->setHidden(true);
        }
        return;
    }
    if (_arrow) {
        _arrow->setHidden(false);
        // Every heading turns the triangle, one equal to the map's direction too: keeping the last turn
        // would leave it pointing the old way.
        const double turn = radians(heading->trueHeading - (map ? map->direction() : 0));
        // Without disabled actions the layer would animate each change of its transform and trail
        // behind the heading.
        ZLVTransaction::begin();
        ZLVTransaction::setDisableActions(true);
        // A true heading of 90 on a map turned to 30 gives 60 degrees, about 1.05 radians. Without
        // a map the direction counts as 0.
        _arrow->setAffineTransform(ZLVAffineTransform::makeRotation(turn));
        ZLVTransaction::commit();
    }

    if (!_blueDotAnimationGroup) {
        auto breathing = std::make_shared<ZLVBasicAnimation>("borderWidth");
        // No start value is given, so the border moves from its own width of 3 to 2. Autoreversing
        // brings it back instead of letting it jump at each repeat: 1.2 seconds each way.
        breathing->setToValue(2.0);
        _blueDotAnimationGroup = std::make_shared<ZLVAnimationGroup>();
        _blueDotAnimationGroup->setAnimations({breathing});
        _blueDotAnimationGroup->setDuration(1.2);
        _blueDotAnimationGroup->setRepeatCount(ZLVAnimation::kRepeatForever);
        _blueDotAnimationGroup->setAutoreverses(true);
        _blueDotAnimationGroup->setTimingFunction(
            ZLVMediaTimingFunction::functionWithName(ZLVMediaTimingFunction::Name::easeInEaseOut));
        if (_dot) {
            _dot->addAnimation(_blueDotAnimationGroup, kBorderAnimationKey);
        }
    }

    const double pitch = map ? map->pitch() : 0;
    // The empty optional makes the first pass set the transform even for a pitch of 0. The
    // sublayer transform tilts dot and triangle together and leaves the view's own transform
    // alone.
    if (!_currentPitch || *_currentPitch != pitch) {
        ZLVTransaction::begin();
        ZLVTransaction::setDisableActions(true);
        layer()->setSublayerTransform(ZLVTransform3D::makeRotation(radians(pitch), 1, 0, 0));
        ZLVTransaction::commit();
        _currentPitch = pitch;
    }
}

void ZLVUserLocationAnnotationView::makeDotAndArrow() {
    if (!_dot) {
        _dot = std::make_shared<ZLVLayer>();
        _dot->setBounds({0, 0, _size, _size});
        _dot->setCornerRadius(_size / 2);
        _dot->setBackgroundColor(ZLVColorZelvor::zlvFlatBlue());
        _dot->setBorderWidth(kBorderWidth);
        _dot->setBorderColor(ZLVColor::white());
        layer()->addSublayer(_dot);
    }
    if (!_arrow && _dot) {
        ZLVBezierPath triangle;
        // With a side of 24 the tip is at (12, -4) and the base runs from (4.8, 2.67) to (19.2,
        // 2.67). Once the layer is centred on the origin the tip lies 16 above it, 4 beyond the
        // dot's radius of 12.
        triangle.moveToPoint({_size / 2, -_size / 6});
        triangle.addLineToPoint({_size / 5, _size / 9});
        triangle.addLineToPoint({4 * _size / 5, _size / 9});
        triangle.addLineToPoint({_size / 2, -_size / 6});
        triangle.closePath();
        _arrow = std::make_shared<ZLVShapeLayer>();
        _arrow->setPath(triangle);
        _arrow->setFillColor(ZLVColorZelvor::zlvFlatBlue());
        _arrow->setStrokeColor(ZLVColor::white());
        _arrow->setFrame({0, 0, _size, _size});
        _arrow->setOpacity(0.9);
        // Must follow setFrame, which puts the position at (12, 12). Rotation goes about this
        // point, so at the origin the triangle circles the dot's centre.
        _arrow->setPosition({0, 0});
        layer()->insertSublayerBelow(_arrow, _dot.get());
    }
}

void ZLVUserLocationAnnotationView::drawSnapshot(ZLVSnapshotCanvas& canvas) const {
    ZLVMapUserLocationAnnotationView::drawSnapshot(canvas);
    canvas.drawSublayers(*layer());
}
