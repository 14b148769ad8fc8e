#pragma once

#include "platform/map/ZLVMapUserLocationAnnotationView.h"

#include <memory>
#include <optional>

class ZLVAnimationGroup;
class ZLVLayer;
class ZLVShapeLayer;

// A flat view of the user's place, for an application that takes over the map's user-location view
// (the library's map shows ZLV3DUserAnnotationView): a blue dot whose white border breathes, a small
// triangle on the dot's edge along the heading, and a tilt with the camera's pitch. Dot and triangle
// are centred on the origin of the view's own coordinates; the triangle lies under the dot, so only its
// tip shows beyond the white edge.
//
// The first update on a view of no size only sizes it to 24 × 24 about its centre and asks for layout; the
// dot, its triangle and its border animation are made on the next update with a valid coordinate and
// kept for the view's life. The triangle is hidden without a heading or with a negative true heading,
// and otherwise turned by (true heading − map direction) at every update, a turn of 0 included. The
// pitch transform is set on the first update and then only when the pitch changed. Main thread only.
class ZLVUserLocationAnnotationView : public ZLVMapUserLocationAnnotationView {
public:
    // Points: the side of the view and of the dot.
    static constexpr double kSize = 24;
    static constexpr double kBorderWidth = 3;
    static constexpr const char* kBorderAnimationKey = "blueDotAnimationGroup";

    ZLVUserLocationAnnotationView();
    ~ZLVUserLocationAnnotationView() override;

    void update() override;
    // The dot's layers, as the platform composites them at the moment.
    void drawSnapshot(ZLVSnapshotCanvas& canvas) const override;
    // The view's alpha, and the identifier that says whether the user is shown ("blue-dot-visible" or
    // "blue-dot-not-visible").
    void setAlpha(double alpha);

    double size() const { return _size; }
    const std::shared_ptr<ZLVLayer>& dot() const { return _dot; }
    const std::shared_ptr<ZLVShapeLayer>& arrow() const { return _arrow; }
    const std::shared_ptr<ZLVAnimationGroup>& blueDotAnimationGroup() const { return _blueDotAnimationGroup; }
    // Degrees; none before the first pitch update.
    std::optional<double> currentPitch() const { return _currentPitch; }

private:
    void makeDotAndArrow();

    const double _size = kSize;
    std::shared_ptr<ZLVLayer> _dot;
    std::shared_ptr<ZLVShapeLayer> _arrow;
    std::shared_ptr<ZLVAnimationGroup> _blueDotAnimationGroup;
    std::optional<double> _currentPitch;
};
