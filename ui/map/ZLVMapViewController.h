#pragma once

#include "api/ZLVConfigurationManagerDelegate.h"
#include "api/ZLVListenerManager.h"
#include "platform/location/ZLVLocationCoordinate2D.h"
#include "platform/map/ZLVMapResourceLoader.h"
#include "platform/ui/controllers/ZLVViewController.h"
#include "ui/map/Atomic.h"
#include "ui/map/ZLVMapEventsListener.h"
#include "ui/map/ZLVMapTrackingMode.h"
#include "ui/map/ZLVMapViewAccessibilityElementsRefreshRate.h"
#include "ui/map/ZLVMapViewDelegate.h"
#include "ui/map/ZLVMapViewPoiAccessibilityDataSource.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class ZLVConfigurationManagerInterface;
class ZLVFeature;
class ZLVLevel;
class ZLVLocationAware;
class ZLVMapLayer;
class ZLVMapMarker;
class ZLVMapMarkerViewsVisibilityHandler;
class ZLVMapView;
class ZLVMapViewAnnotation;
class ZLVMapViewAnnotationLayer;
class ZLVMapViewBounds;
class ZLVMapViewCamera;
class ZLVPath;
class ZLVPoi;
class ZLVPoiManagerInterface;
class ZLVSiteDetector;
class ZLVSiteGeometryManager;
class ZLVSiteManagerInterface;

// The public map: a view controller that owns the map view, its camera, the site geometry and site
// detection that tell which sites the map shows, and the markers' visibility handler. It keeps the
// displayed level and the mode in which the map follows the user (which the camera reads on every
// frame), draws the current route on the displayed level, and turns what its map view reports into the
// events of ZLVMapEventsListener.
//
// The facades it reads (configuration, sites, points of interest) are the library's (Zelvor::shared())
// unless given; any may be absent while the library is off, and an operation that needs a missing one
// does nothing.
//
// Events reach the listeners (held weakly) through ZLVDispatchAsyncOnMainQueue, at once when they arise
// on the main thread; the work holds the controller weakly. Values an event carries are those of the
// moment it arose, except the new mode of a tracking-mode change, read at delivery.
//
// Before the map is fully rendered, focusPoi and scrollToLocation only remember the last such request,
// which runs once right after the listeners heard mapDidEndLoading.
//
// Threads. Everything is for the main thread, except: the current route lives in an Atomic box and may
// be read and written anywhere (drawing it is posted to the main operation queue); layer, feature and
// marker operations and the configuration callback post their work to the main operation queue (it runs
// later even on the main thread, holding the controller weakly); listeners may be added and removed
// anywhere. Made through create and held in a shared pointer; the camera, the detector, the geometry
// manager and the map view hold the controller (or its map view) weakly.
class ZLVMapViewController : public ZLVViewController,
                             public ZLVMapViewDelegate,
                             public ZLVMapViewPoiAccessibilityDataSource,
                             public ZLVConfigurationManagerDelegate {
public:
    // The map view's accessibility identifier, and the values its highlight sets.
    static constexpr const char* kMapViewAccessibilityIdentifier = "map-widget-map-view";
    static constexpr const char* kHighlightAccessibilityValue = "map-widget-map-view-highlight-marker";
    static constexpr const char* kUnhighlightAccessibilityValue = "map-widget-map-view-unhighlight-marker";

    static std::shared_ptr<ZLVMapViewController> create();
    static std::shared_ptr<ZLVMapViewController>
    create(std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager,
           std::shared_ptr<ZLVSiteManagerInterface> siteManager,
           std::shared_ptr<ZLVPoiManagerInterface> poiManager = nullptr,
           std::shared_ptr<ZLVMapResourceLoader> loader = nullptr);
    ~ZLVMapViewController() override;

    // White background, the map view filling the view, and the map starts loading its style.
    void viewDidLoad() override;

    const std::shared_ptr<ZLVMapView>& mapView() const { return _mapView; }
    const std::shared_ptr<ZLVMapViewCamera>& camera() const { return _camera; }
    const std::shared_ptr<ZLVSiteGeometryManager>& siteGeometryManager() const {
        return _siteGeometryManager;
    }
    const std::shared_ptr<ZLVSiteDetector>& siteDetector() const { return _siteDetector; }
    const std::shared_ptr<ZLVMapMarkerViewsVisibilityHandler>& markerViewsVisibilityHandler() const {
        return _markerViewsVisibilityHandler;
    }
    const std::shared_ptr<ZLVConfigurationManagerInterface>& configurationManager() const {
        return _configurationManager;
    }
    const std::shared_ptr<ZLVSiteManagerInterface>& siteManager() const { return _siteManager; }
    const std::shared_ptr<ZLVPoiManagerInterface>& poiManager() const { return _poiManager; }
    // A controller made while the library was not running holds none of its managers: this takes the
    // library's own (Zelvor::shared()) for each one it lacks, its map view and site geometry with them.
    // Main thread; the widget calls it once the library runs.
    void joinLibraryManagers();

    // --- Displayed level and tracking mode
    // The displayed level (none: none). Setting it hands it to the markers' handler; a level other than
    // the present one (not none) then filters the map to it and its site's buildings, draws the route
    // for it and delivers mapDidChangeLevel.
    std::shared_ptr<ZLVLevel> level() const override { return _level; }
    void setLevel(std::shared_ptr<ZLVLevel> level);
    ZLVMapTrackingMode mapTrackingMode() const { return _mapTrackingMode; }
    // A change delivers mapDidChangeMapTrackingMode; the same mode again nothing.
    void setMapTrackingMode(ZLVMapTrackingMode mode);
    // Cleared when the application scrolls the map itself.
    bool shouldAutoSwitchToLocationTracking() const { return _shouldAutoSwitchToLocationTracking; }
    void setShouldAutoSwitchToLocationTracking(bool value) { _shouldAutoSwitchToLocationTracking = value; }
    // The one map action waiting for the map to be fully rendered, if any.
    bool hasPendingMapAction() const { return static_cast<bool>(_pendingMapActionBlock); }

    // --- The map's properties
    bool isMapFullyRendered() const;
    double zoomLevel() const;
    // Not animated.
    void setZoomLevel(double zoomLevel);
    double minimumZoomLevel() const;
    void setMinimumZoomLevel(double zoomLevel);
    double maximumZoomLevel() const;
    // Above 24 is taken as 24.
    void setMaximumZoomLevel(double zoomLevel);
    // The camera's (0 without a camera); setting it without a camera does nothing.
    double defaultLocationZoomLevel() const;
    void setDefaultLocationZoomLevel(double zoomLevel);
    // Degrees clockwise from north.
    double rotationalDirection() const;
    ZLVMapViewAccessibilityElementsRefreshRate mapAccessibilityElementsRefreshRate() const;
    void setMapAccessibilityElementsRefreshRate(ZLVMapViewAccessibilityElementsRefreshRate rate);
    // None when a corner is not a valid coordinate.
    std::shared_ptr<ZLVMapViewBounds> visibleCoordinateBounds() const;
    // The map view's marker filter: the "fid"s of the site's markers the map may show (none or empty: all).
    std::optional<std::set<std::string>> filteredPoiSet() const;
    void setFilteredPoiSet(std::optional<std::set<std::string>> pois);

    // --- Route
    // The route (any thread). Setting it draws it for the displayed level (see updatePathOnMap).
    std::shared_ptr<ZLVPath> currentPath() const { return _path.get(); }
    void setCurrentPath(std::shared_ptr<ZLVPath> path);
    // Draws `path` on the displayed level, later on the main operation queue: every run of its nodes that
    // stand on the displayed level (same index, same building) as a line of its own, so a route that
    // leaves the level and comes back shows both stretches. Without a displayed level the route is taken
    // off the map.
    void updatePathOnMap(const std::shared_ptr<ZLVPath>& path);

    // --- Points of interest
    // Leaves tracking; before the map is fully rendered only remembers the request. Otherwise centres
    // (with `shouldZoom`, as scrollToLocation forcing the zoom; else at the present zoom level) and
    // highlights the point of interest.
    void focusPoi(const std::shared_ptr<ZLVPoi>& poi, bool shouldZoom);
    // Shows the point of interest's level when another level is displayed, and marks it on the map.
    virtual void highlightPoi(const std::shared_ptr<ZLVPoi>& poi);
    void unhighlightPoi();
    // The highlighted point of interest as the POI facade knows it on the displayed level's site.
    std::shared_ptr<ZLVPoi> highlightedPoi() const;
    // The point of interest `identifier` of the displayed level's site; none without a displayed level, a
    // POI facade or such a point of interest.
    std::shared_ptr<ZLVPoi> poiWithIdentifier(const std::string& identifier) const;
    // Centres on the object's location at a zoom that fits its building, or the default location zoom
    // when larger; the map is never zoomed out unless `forceZoom`. Shows the location's level. Before the
    // map is fully rendered only remembers the request.
    void scrollToLocation(const std::shared_ptr<ZLVLocationAware>& object, bool forceZoom);

    // --- Moving the map
    // The three leave tracking and clear shouldAutoSwitchToLocationTracking.
    void scrollToCoordinate(const ZLVLocationCoordinate2D& coordinate);
    void scrollToCoordinate(const ZLVLocationCoordinate2D& coordinate, double zoomLevel);
    // At defaultLocationZoomLevel.
    void zoomToCoordinate(const ZLVLocationCoordinate2D& coordinate);
    void setZoomLevel(double zoomLevel, bool animated);
    void rotateToDirection(double direction, bool animated);
    void resetNorth();
    // Shows `level` (nothing for none or the displayed level) when its building has a fitting zoom level;
    // fits the map to the building when `shouldCenterMapToLevel`, or when the map is zoomed out beyond it.
    void setLevel(const std::shared_ptr<ZLVLevel>& level, bool shouldCenterMapToLevel);

    // --- Listeners
    void addListener(const std::shared_ptr<ZLVMapEventsListener>& listener);
    void removeListener(const std::shared_ptr<ZLVMapEventsListener>& listener);

    // --- Annotations (at once), layers, features and markers (later, on the main operation queue)
    void addAnnotation(const std::shared_ptr<ZLVMapViewAnnotation>& annotation);
    void addAnnotations(const std::vector<std::shared_ptr<ZLVMapViewAnnotation>>& annotations);
    void addAnnotation(const std::shared_ptr<ZLVMapViewAnnotation>& annotation,
                       const std::shared_ptr<ZLVMapViewAnnotationLayer>& layer);
    void addAnnotations(const std::vector<std::shared_ptr<ZLVMapViewAnnotation>>& annotations,
                        const std::shared_ptr<ZLVMapViewAnnotationLayer>& layer);
    void removeAnnotation(const std::shared_ptr<ZLVMapViewAnnotation>& annotation);
    void removeAllAnnotations();
    void removeAnnotationLayerWithLayerIdentifier(const std::string& identifier);
    // Markers handed over before the map's style has loaded (no handler yet) are dropped.
    void addMarkers(const std::vector<std::shared_ptr<ZLVMapMarker>>& markers);
    void removeMarkers(const std::vector<std::shared_ptr<ZLVMapMarker>>& markers);
    // Makes the markers' handler once (the controller calls it when the style has loaded).
    virtual void setupMarkerViewsHandler();
    void addLayer(const std::shared_ptr<ZLVMapLayer>& layer);
    void removeLayerWithLayerIdentifier(const std::string& identifier);
    void addFeatures(const std::vector<std::shared_ptr<ZLVFeature>>& features,
                     const std::string& layerIdentifier);
    void removeFeatures(const std::vector<std::shared_ptr<ZLVFeature>>& features);
    void removeAllFeatures();

    // --- The configuration (any thread): retries a load that waits for usable style addresses.
    void onConfigurationManagerChangedConfiguration() override;

    // --- The map view's reports
    void mapViewWillStartLoading() override;
    void mapViewDidFailToLoad(ZLVMapLoadingFailure failure) override;
    void mapViewDidLoadStyle(ZLVMapView& mapView) override;
    void mapViewDidFinishLoading() override;
    void mapViewDidReceivePan() override;
    void mapViewDidChangeRegion(bool animated) override;
    void mapViewDidZoom(double zoomLevel) override;
    void mapViewDidScroll(const std::shared_ptr<ZLVMapViewBounds>& bounds) override;
    void mapViewDidRotate(double direction) override;
    void mapViewDidReceiveSignificantPanGesture() override;
    void mapViewDidTapAnnotation(const std::shared_ptr<ZLVMapViewAnnotation>& annotation) override;
    void mapViewDidTapFeature(const std::shared_ptr<ZLVFeature>& feature) override;
    void mapViewDidTapPoi(const std::string& identifier) override;
    void mapViewDidReceiveTap() override;

protected:
    ZLVMapViewController(std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager,
                         std::shared_ptr<ZLVSiteManagerInterface> siteManager,
                         std::shared_ptr<ZLVPoiManagerInterface> poiManager,
                         std::shared_ptr<ZLVMapResourceLoader> loader);
    void setUp();

private:
    using Event = std::function<void(ZLVMapEventsListener& listener, ZLVMapViewController& map)>;

    std::shared_ptr<ZLVMapViewController> self();
    std::weak_ptr<ZLVMapViewController> weakSelf();
    // Delivers `event` to every listener (see the class comment).
    void deliver(Event event);
    // `work` later on the main operation queue, while the controller exists.
    void addMainQueueOperation(std::function<void(ZLVMapViewController& controller)> work);
    void applyLevelFilters(const ZLVLevel& level);
    void levelChanged(const std::shared_ptr<ZLVLevel>& previous);

    std::shared_ptr<ZLVConfigurationManagerInterface> _configurationManager;
    std::shared_ptr<ZLVSiteManagerInterface> _siteManager;
    std::shared_ptr<ZLVPoiManagerInterface> _poiManager;

    Atomic<std::shared_ptr<ZLVPath>> _path{nullptr};
    std::shared_ptr<ZLVLevel> _level;
    const std::shared_ptr<ZLVMapView> _mapView;
    ZLVMapTrackingMode _mapTrackingMode = ZLVMapTrackingMode::noTracking;
    bool _shouldAutoSwitchToLocationTracking = true;
    std::shared_ptr<ZLVMapViewCamera> _camera;
    std::shared_ptr<ZLVSiteGeometryManager> _siteGeometryManager;
    std::shared_ptr<ZLVSiteDetector> _siteDetector;
    const std::shared_ptr<ZLVListenerManager<ZLVMapEventsListener>> _listenerManager =
        ZLVListenerManager<ZLVMapEventsListener>::create();
    std::function<void()> _pendingMapActionBlock;
    std::shared_ptr<ZLVMapMarkerViewsVisibilityHandler> _markerViewsVisibilityHandler;
};
