#pragma once

#include "platform/map/ZLVMapUserLocationAnnotationView.h"
#include "platform/ui/graphics/ZLVBezierPath.h"
#include "platform/ui/graphics/ZLVColor.h"

#include <cstdint>
#include <memory>
#include <optional>

class ZLVAnimationGroup;
class ZLVConfigurationManagerInterface;
class ZLVImage;
class ZLVLayer;
class ZLVShapeLayer;

// The user's puck on the map, the view the map shows for its user location. Two looks:
// - the dot (every user tracking mode but 3): a tinted dot on a white border disc, a pulsing halo
//   behind it, an accuracy ring whose diameter is the horizontal accuracy on the ground, and a beam
//   along the heading whose opening is the heading accuracy;
// - the puck (tracking mode 3, following with course): a white disc with a tinted arrow along the
//   course.
// Both lean with the camera's pitch, with a shadow that grows with it. Switching looks drops every layer
// of the other look; dropped layers are made again when next needed, so their animations restart.
//
// Sizes in points, angles of the map in degrees. Heading values below 0 are the platform's mark of an
// unknown value: a negative true heading or heading accuracy shows no beam, a negative course leaves the
// arrow where it points. The map calls update after every location, heading and move; the view reads
// the map's tracking mode, heading indicator switch, pitch, direction, zoom level and tint.
//
// The accuracy ring takes the user-interface configuration's accuracyCircleStaticColor when that is a
// colour (ZLVColorZelvor::colorWithHexString), else the map's tint; setting the tint replaces it.
//
// Work is cheap per update: the ring is resized only when the zoom or the accuracy changed, the beam's
// mask only when the heading accuracy changed, the pitch transform only when the pitch changed. Main
// thread only.
class ZLV3DUserAnnotationView : public ZLVMapUserLocationAnnotationView {
public:
    static constexpr const char* kVisibleIdentifier = "blue-dot-visible";
    static constexpr const char* kNotVisibleIdentifier = "blue-dot-not-visible";
    static constexpr const char* kAnimationKey = "animateTransformAndOpacity";
    // The user tracking mode that shows the puck look.
    static constexpr int32_t kFollowWithCourseMode = 3;
    static constexpr double kDotFrameSize = 22;
    static constexpr double kPuckFrameSize = 45;
    static constexpr double kPuckArrowSize = 27;
    static constexpr double kHaloSize = 115;
    static constexpr double kDotSize = 16.5;
    // Ring diameters up to this one hide the ring: it would sit under the halo.
    static constexpr double kRingShownAboveSize = 37;
    // Accuracies up to this one give no ring; above the halo limit the halo goes.
    static constexpr double kRingAccuracyFloorMeters = 5;
    static constexpr double kHaloAccuracyLimitMeters = 10;

    // Reads the ring's colour through the library's configuration manager (Zelvor::shared()).
    ZLV3DUserAnnotationView();
    // Through `configurationManager`; none: the map's tint.
    explicit ZLV3DUserAnnotationView(std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager);
    ~ZLV3DUserAnnotationView() override;

    void update() override;
    // The layer the map hit-tests for the user location: the dot's border, else the puck's disc.
    std::shared_ptr<ZLVLayer> hitTestLayer() const;
    // The view's alpha, and the identifier that says whether the user is shown.
    void setAlpha(double alpha);
    // Re-tints the present look.
    void setTintColor(std::optional<ZLVColor> color);
    // The look's layers, as the platform composites them at the moment.
    void drawSnapshot(ZLVSnapshotCanvas& canvas) const override;

    bool puckModeActivated() const { return _puckModeActivated; }
    const std::shared_ptr<ZLVLayer>& puckDot() const { return _puckDot; }
    const std::shared_ptr<ZLVShapeLayer>& puckArrowLayer() const { return _puckArrow; }
    const std::shared_ptr<ZLVLayer>& headingIndicatorLayer() const { return _headingIndicatorLayer; }
    const std::shared_ptr<ZLVShapeLayer>& headingIndicatorMaskLayer() const {
        return _headingIndicatorMaskLayer;
    }
    const std::shared_ptr<ZLVLayer>& accuracyRingLayer() const { return _accuracyRingLayer; }
    const std::shared_ptr<ZLVLayer>& dotBorderLayer() const { return _dotBorderLayer; }
    const std::shared_ptr<ZLVLayer>& dotLayer() const { return _dotLayer; }
    const std::shared_ptr<ZLVLayer>& haloLayer() const { return _haloLayer; }

    // The steps of update, each on its own.
    void updatePitch();
    void updateFaux3DEffect();
    // Resizes the view to `size` × `size` about its centre.
    void updateFrameWithSize(double size);
    void drawPuck();
    void drawDot();
    // The arrowhead in its 27-point box, pointing up with a notch in its base.
    static ZLVBezierPath puckArrow();
    // A round layer of diameter `size` centred in the view, rasterised at the screen's scale.
    std::shared_ptr<ZLVLayer> circleLayerWithSize(double size) const;
    static std::shared_ptr<ZLVAnimationGroup> loopingAnimationGroupWithDuration(double seconds);
    // The ring's diameter: twice the horizontal accuracy over the metres a point spans at the user's
    // latitude; 0 for an accuracy of 5 m or less.
    double calculateAccuracyRingSize() const;
    // The beam's picture: a half disc of the tint fading outwards, 115 × 57.5 points at the screen's
    // scale, drawn in its pixels.
    std::shared_ptr<ZLVImage> headingIndicatorTintedGradientImage() const;
    // A wedge in the 115-point box pointing up, opening the heading accuracy to each side, held within
    // 20 to 80 degrees.
    ZLVBezierPath headingIndicatorClippingMask() const;

private:
    double pitchDegrees() const;
    double horizontalAccuracy() const;
    ZLVColor mapTintColor() const;
    ZLVColor accuracyRingColor() const;
    ZLVPoint boundsCentre() const;

    const std::shared_ptr<ZLVConfigurationManagerInterface> _configurationManager;

    bool _puckModeActivated = false;
    std::shared_ptr<ZLVLayer> _puckDot;
    std::shared_ptr<ZLVShapeLayer> _puckArrow;
    std::shared_ptr<ZLVLayer> _headingIndicatorLayer;
    std::shared_ptr<ZLVShapeLayer> _headingIndicatorMaskLayer;
    std::shared_ptr<ZLVLayer> _accuracyRingLayer;
    std::shared_ptr<ZLVLayer> _dotBorderLayer;
    std::shared_ptr<ZLVLayer> _dotLayer;
    std::shared_ptr<ZLVLayer> _haloLayer;
    double _oldHeadingAccuracy = 0;    // degrees, at the last update of the beam's mask
    double _oldHorizontalAccuracy = 0; // metres, at the last resize of the ring
    double _oldZoom = 0;               // at the last resize of the ring
    double _oldPitch = 0;              // degrees, at the last pitch update
};
