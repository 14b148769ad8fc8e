#pragma once

#include "platform/location/ZLVLocationCoordinate2D.h"
#include "platform/map/ZLVBaseMapViewDelegate.h"
#include "platform/map/ZLVMapCamera.h"
#include "platform/map/ZLVMapCameraChangeReason.h"
#include "platform/map/ZLVMapCoordinateBounds.h"
#include "platform/map/ZLVMapFeature.h"
#include "platform/map/ZLVMapLocationManager.h"
#include "platform/map/ZLVMapResourceLoader.h"
#include "platform/map/ZLVMapStyle.h"
#include "platform/map/ZLVMapSymbolPlacement.h"
#include "platform/map/ZLVMapUserLocation.h"
#include "platform/map/ZLVMapViewport.h"
#include "platform/ui/graphics/ZLVEdgeInsets.h"
#include "platform/ui/graphics/ZLVPoint.h"
#include "platform/ui/graphics/ZLVRect.h"
#include "platform/ui/graphics/ZLVSize.h"
#include "platform/ui/views/ZLVView.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class ZLVButton;
class ZLVDelayedWork;
class ZLVDisplayLink;
class ZLVGestureRecognizer;
class ZLVImageView;
class ZLVMapAnnotationView;
class ZLVMapPointAnnotation;
class ZLVMapUserLocationAnnotationView;
class ZLVPanGestureRecognizer;
class ZLVTapGestureRecognizer;

// A stand-in for the platform's map view, which Linux lacks: a view of the toolkit that loads a style,
// keeps a camera over a web map, answers feature queries, shows annotations and the user's place, and
// tells its delegate what a real map would. Nothing is drawn on a screen; what it shows is data (the
// style's layers and predicates, the viewport, the annotation views placed on it).
//
// Loading. setStyleURL forgets the present style (so sources and layers are only ever added to a style
// that has loaded) and records the address. Two ways on from there:
// - Following (followsLoading, the default when the installed main loop runs in program mode): the map
//   tells mapViewWillStartLoadingMap, fetches the document through its resource loader on the main
//   loop's global queue, reads it (ZLVMapStyleDocument) and reports the style loaded, or the failure;
//   then it draws: after each change of the style, its sources or the camera it draws a frame on the
//   main loop (mapViewWillStartRenderingMap when it was idle, mapViewDidFinishRenderingFrame, and
//   mapViewDidFinishRenderingMap once no camera animation runs), fully rendered when every vector tile
//   source of the style has its tile set. A load superseded by a newer address is dropped.
// - Played (tests): nothing happens by itself; the report* calls play each delegate callback.
// In both, vector tile sources in the loaded style fetch their tile sets through the loader.
//
// Camera. The viewport (ZLVMapViewport: centre, zoom level, direction, pitch) over the view's bounds;
// zoom levels stay within the limits (0 and 22 unless set), directions in [0, 360), pitches in
// [0, 60]. Every setter reports mapViewRegionWillChange and mapViewRegionDidChange with its reason
// (ZLVMapCameraChangeReason: kProgrammatic, kResetNorth for resetNorth, the gesture's bits for
// changeRegionByGesture) and then runs its completion, posted to the main loop: never inside the call.
// A setter asking for what the map already shows reports no change and only runs the completion.
// Animated setters move over kAnimationDurationSeconds of the installed clock, frame by frame on a
// display link (ease in and out; the centre in projected space, the direction the short way round),
// and reach the exact target at the end; a new move ends a running one where it stands (its
// region-did-change and completion come first). Without an installed main loop a move is immediate and
// its completion runs inside the call.
//
// Labels. Symbol layers show only what their placement leaves in (ZLVMapSymbolPlacement: a label or
// icon that would overlap one placed before it is left out, top layer first); the placement is made
// once for each camera, size, style and data, when a drawing or a query first needs it.
//
// Queries. visibleFeaturesAtPoint and visibleFeaturesInRect give the features that shown layers draw
// there (a layer is shown when visible and within its zoom range at the present zoom, draws a feature
// when its predicate holds and, for a symbol layer, its placement shows the feature's symbol; where:
// ZLVMapFeatureHitTest), with their attributes as the source holds them: from the bottom layer up, so
// the topmost comes last, each feature once (at its topmost layer).
//
// Gestures. The map has its own recognisers: a pan of up to two fingers and a double tap. Its pan
// handling is a method of its own (handlePanGesture) that any pan recogniser may hand its events to: a
// pan reports mapViewRegionWillChange with kGesturePan as it begins, moves the map with the fingers,
// and reports mapViewRegionDidChange as it ends or is cancelled. A double tap zooms in by one level
// towards the tapped point, animated, with kGestureZoomIn. Ornaments: a compass, a logo and an
// attribution button, subviews the program may hide.
//
// Annotations. Added annotations (ZLVMapPointAnnotation) get the view the delegate gives
// (mapViewViewForAnnotation), centred on their coordinate after every move; removing one takes its
// view off and keeps it for reuse under its reuse identifier.
//
// User location. The map takes its user's place from the location manager it is handed (it becomes
// the manager's delegate). While showsUserLocation is on it has the manager update locations and
// headings, and userLocation (an annotation) holds the last of each pushed; at the first location it
// asks the delegate for the user location's view, which it then moves and updates
// (ZLVMapUserLocationAnnotationView::update) with every location, heading and move. Switching it off
// stops the updates and takes the view off. showsUserHeadingIndicator and userTrackingMode are settings
// kept for the views that draw the user.
//
// Main thread only. The delegate is held weakly. Made through create and held in a shared pointer.
class ZLVBaseMapView : public ZLVView, public ZLVMapLocationManagerDelegate {
public:
    using Completion = std::function<void()>;

    static constexpr double kDefaultMinimumZoomLevel = 0;
    static constexpr double kDefaultMaximumZoomLevel = 22;
    static constexpr double kMaximumPitch = 60; // degrees
    static constexpr double kAnimationDurationSeconds = 0.3;
    static constexpr double kAnimationFramesPerSecond = 60;

    // `loader` fetches styles and tile sets; null takes ZLVMapHttpResourceLoader with its defaults.
    static std::shared_ptr<ZLVBaseMapView> create(std::shared_ptr<ZLVMapResourceLoader> loader = nullptr);
    ~ZLVBaseMapView() override;
    ZLVBaseMapView(const ZLVBaseMapView&) = delete;
    ZLVBaseMapView& operator=(const ZLVBaseMapView&) = delete;

    std::shared_ptr<ZLVBaseMapViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<ZLVBaseMapViewDelegate>& delegate) { _delegate = delegate; }

    // --- Loading
    const std::optional<std::string>& styleURL() const { return _styleURL; }
    void setStyleURL(std::optional<std::string> address);
    // The loaded style; null until one has loaded since the last setStyleURL.
    const std::shared_ptr<ZLVMapStyle>& style() const { return _style; }
    bool followsLoading() const { return _followsLoading; }
    void setFollowsLoading(bool follows) { _followsLoading = follows; }
    // Whether every vector tile source of the style has its tile set (false without a style).
    bool isStyleFullyLoaded() const;

    // Plays of the delegate callbacks (tests): each tells the delegate, and reportStyleLoaded first
    // takes `style` as the map's style.
    void reportWillStartLoadingMap();
    void reportStyleLoaded(const std::shared_ptr<ZLVMapStyle>& style);
    void reportFailedLoadingMap(const std::string& error);
    void reportWillStartRenderingMap();
    void reportFinishedRenderingFrame(bool fullyRendered);
    void reportFinishedRenderingMap(bool fullyRendered);

    // --- Camera
    // The bounds' size.
    ZLVSize size() const { return bounds().size; }
    double minimumZoomLevel() const { return _minimumZoomLevel; }
    double maximumZoomLevel() const { return _maximumZoomLevel; }
    // Limits outside [0, 25.5] are taken as those ends, and the other limit moves along when crossed;
    // a zoom level outside the new limits is brought inside at once (a programmatic region change).
    void setMinimumZoomLevel(double zoomLevel);
    void setMaximumZoomLevel(double zoomLevel);

    ZLVMapViewport viewport() const;
    ZLVLocationCoordinate2D centerCoordinate() const { return _viewport.center; }
    double zoomLevel() const { return _viewport.zoomLevel; }
    double direction() const { return _viewport.direction; }
    double pitch() const { return _viewport.pitch; }
    ZLVMapCamera camera() const { return viewport().camera(); }
    ZLVMapCoordinateBounds visibleCoordinateBounds() const { return viewport().visibleCoordinateBounds(); }
    bool isAnimating() const { return _motion != nullptr; }

    void setCenterCoordinate(const ZLVLocationCoordinate2D& center, double zoomLevel, double direction,
                             bool animated, Completion completion = {});
    void setZoomLevel(double zoomLevel, bool animated, Completion completion = {});
    void setDirection(double direction, bool animated, Completion completion = {});
    void setPitch(double pitch, bool animated, Completion completion = {});
    // Centre, heading and pitch of `camera`, with the zoom level its altitude gives in this view.
    void setCamera(const ZLVMapCamera& camera, bool animated, Completion completion = {});
    // Shows `bounds` as large as it fits inside the view less `padding`, at the present direction.
    void setVisibleCoordinateBounds(const ZLVMapCoordinateBounds& bounds, const ZLVEdgeInsets& padding,
                                    bool animated, Completion completion = {});
    // The camera setVisibleCoordinateBounds would move to.
    ZLVMapCamera cameraThatFitsCoordinateBounds(const ZLVMapCoordinateBounds& bounds,
                                                const ZLVEdgeInsets& padding = {}) const;
    // Turns the map to face north, animated.
    void resetNorth(Completion completion = {});
    // Plays a gesture's move (tests, and the view's own recognisers): not animated, reported with the
    // gesture's reason bits.
    void changeRegionByGesture(uint32_t reason, const ZLVLocationCoordinate2D& center, double zoomLevel,
                               double direction);

    ZLVPoint convertCoordinateToPoint(const ZLVLocationCoordinate2D& coordinate) const;
    ZLVLocationCoordinate2D convertPointToCoordinate(const ZLVPoint& point) const;
    // Metres on the ground that one point spans at `latitude` (degrees) at the present zoom level.
    double metersPerPointAtLatitude(double latitude) const;

    // --- Gestures and ornaments
    // The map's own pan handling, for any pan recogniser's events (others are ignored).
    void handlePanGesture(ZLVGestureRecognizer& recognizer);
    const std::shared_ptr<ZLVPanGestureRecognizer>& panGestureRecognizer() const { return _panRecognizer; }
    const std::shared_ptr<ZLVTapGestureRecognizer>& doubleTapGestureRecognizer() const {
        return _doubleTapRecognizer;
    }
    const std::shared_ptr<ZLVImageView>& compassView() const { return _compassView; }
    const std::shared_ptr<ZLVImageView>& logoView() const { return _logoView; }
    const std::shared_ptr<ZLVButton>& attributionButton() const { return _attributionButton; }
    bool displaysHeadingCalibration() const { return _displaysHeadingCalibration; }
    void setDisplayHeadingCalibration(bool displays) { _displaysHeadingCalibration = displays; }

    // --- Annotations
    const std::vector<std::shared_ptr<ZLVMapPointAnnotation>>& annotations() const { return _annotations; }
    // Each call is recorded (ZLVUIRecorder: "addAnnotations" or "removeAnnotations", subject "map", the
    // number of annotations given), so that a program can see how the map was asked. Those already on the
    // map are left as they are.
    void addAnnotations(const std::vector<std::shared_ptr<ZLVMapPointAnnotation>>& annotations);
    void removeAnnotations(const std::vector<std::shared_ptr<ZLVMapPointAnnotation>>& annotations);
    // A view of that reuse identifier taken off earlier, after its prepareForReuse; none when there is
    // none.
    std::shared_ptr<ZLVMapAnnotationView>
    dequeueReusableAnnotationViewWithIdentifier(const std::string& identifier);
    // The view shown for an annotation (the user location too); none when there is none.
    std::shared_ptr<ZLVMapAnnotationView> viewForAnnotation(const ZLVMapPointAnnotation* annotation) const;
    // Centres every annotation view on its annotation's coordinate, and updates the user location's view.
    void placeAnnotationViews();

    // --- User location
    const std::shared_ptr<ZLVMapLocationManager>& locationManager() const { return _locationManager; }
    void setLocationManager(const std::shared_ptr<ZLVMapLocationManager>& manager);
    bool showsUserLocation() const { return _showsUserLocation; }
    void setShowsUserLocation(bool shows);
    bool showsUserHeadingIndicator() const { return _showsUserHeadingIndicator; }
    void setShowsUserHeadingIndicator(bool shows) { _showsUserHeadingIndicator = shows; }
    // The platform's user tracking mode value (0: none; 3: following with course).
    int32_t userTrackingMode() const { return _userTrackingMode; }
    void setUserTrackingMode(int32_t mode) { _userTrackingMode = mode; }
    // Present while the user location is shown.
    const std::shared_ptr<ZLVMapUserLocation>& userLocation() const { return _userLocation; }

    void locationManagerDidUpdateLocations(ZLVMapLocationManager& manager,
                                           const std::vector<ZLVLocationFix>& locations) override;
    void locationManagerDidUpdateHeading(ZLVMapLocationManager& manager, const ZLVHeading& heading) override;

    void layoutSubviews() override;
    // The background, then the style's layers bottom to top as the present viewport shows them: each
    // layer that is shown at the present zoom level (visible, within its zoom range) draws the features
    // of its source, when loaded, that its predicate and kind let it show (ZLVMapFeatureDrawing), a
    // symbol layer the symbols its placement shows; the annotation views and ornaments, being subviews,
    // come over the map.
    void drawSnapshot(ZLVSnapshotCanvas& canvas) const override;

    // The symbols the map shows at the present camera (empty without a style), made when the camera,
    // the size, the style or its data changed since the last one. Valid until the next such change.
    const ZLVMapSymbolPlacement& symbolPlacement() const;

    // --- Queries
    std::vector<ZLVMapFeature> visibleFeaturesAtPoint(const ZLVPoint& point) const;
    // Only the layers named (all when the set is empty).
    std::vector<ZLVMapFeature> visibleFeaturesAtPoint(const ZLVPoint& point,
                                                      const std::set<std::string>& layerIdentifiers) const;
    std::vector<ZLVMapFeature> visibleFeaturesInRect(const ZLVRect& rect) const;
    std::vector<ZLVMapFeature> visibleFeaturesInRect(const ZLVRect& rect,
                                                     const std::set<std::string>& layerIdentifiers) const;

protected:
    // style="..." zoom=... direction=... centre=(latitude longitude).
    std::string dumpAttributes() const override;

private:
    struct Motion;

    explicit ZLVBaseMapView(std::shared_ptr<ZLVMapResourceLoader> loader);
    std::weak_ptr<ZLVBaseMapView> weakMapView();
    void handleDoubleTap(ZLVGestureRecognizer& recognizer);
    // Shows the user location's view once there is a location, or takes it off.
    void refreshUserLocationView();

    void fetch(const std::string& address, ZLVMapStyle::ResourceCompletion completion);
    void finishLoadingStyle(uint64_t generation, const ZLVMapResourceLoader::Result& result);
    void detachStyle();

    // Moves to `target` (limits applied here) with `reason`; see the class comment.
    void moveTo(ZLVMapViewport target, uint32_t reason, bool animated, Completion completion);
    void stepMotion();
    void endMotion(bool reachedTarget);
    void runCompletion(Completion completion);

    void scheduleFrame();
    void renderFrame(bool last);

    std::vector<ZLVMapFeature>
    visibleFeatures(const std::set<std::string>& layerIdentifiers,
                    const std::function<bool(const ZLVMapFeature&, const ZLVMapStyleLayer&)>& hits) const;

    const std::shared_ptr<ZLVMapResourceLoader> _loader;
    std::weak_ptr<ZLVBaseMapViewDelegate> _delegate;

    std::optional<std::string> _styleURL;
    std::shared_ptr<ZLVMapStyle> _style;
    // The last placement, of the style at `revision` seen through `viewport`; dropped with the style.
    struct Placed {
        uint64_t revision = 0;
        ZLVMapViewport viewport;
        ZLVMapSymbolPlacement placement;
    };
    mutable std::optional<Placed> _placed;
    uint64_t _loadGeneration = 0; // raised by setStyleURL; a fetch of an older one is dropped
    bool _followsLoading = false;
    bool _frameScheduled = false;
    bool _rendering = false;

    ZLVMapViewport _viewport;
    double _minimumZoomLevel = kDefaultMinimumZoomLevel;
    double _maximumZoomLevel = kDefaultMaximumZoomLevel;
    std::unique_ptr<Motion> _motion;

    std::shared_ptr<ZLVPanGestureRecognizer> _panRecognizer;
    std::shared_ptr<ZLVTapGestureRecognizer> _doubleTapRecognizer;
    std::optional<ZLVMapViewport> _panStart; // while a pan moves the map
    std::shared_ptr<ZLVImageView> _compassView;
    std::shared_ptr<ZLVImageView> _logoView;
    std::shared_ptr<ZLVButton> _attributionButton;
    bool _displaysHeadingCalibration = true;

    std::vector<std::shared_ptr<ZLVMapPointAnnotation>> _annotations;
    std::map<const ZLVMapPointAnnotation*, std::shared_ptr<ZLVMapAnnotationView>> _annotationViews;
    std::map<std::string, std::vector<std::shared_ptr<ZLVMapAnnotationView>>> _reusableViews;

    std::shared_ptr<ZLVMapLocationManager> _locationManager;
    bool _showsUserLocation = false;
    bool _showsUserHeadingIndicator = false;
    int32_t _userTrackingMode = 0;
    std::shared_ptr<ZLVMapUserLocation> _userLocation;
    std::shared_ptr<ZLVMapUserLocationAnnotationView> _userLocationView;
};
