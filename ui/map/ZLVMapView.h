#pragma once

#include "platform/location/ZLVHeading.h"
#include "platform/location/ZLVLocationFix.h"
#include "platform/map/ZLVBaseMapViewDelegate.h"
#include "platform/map/ZLVMapCoordinateBounds.h"
#include "platform/map/ZLVMapFeature.h"
#include "platform/map/ZLVMapResourceLoader.h"
#include "platform/ui/graphics/ZLVPoint.h"
#include "platform/ui/graphics/ZLVRect.h"
#include "platform/ui/views/ZLVView.h"
#include "ui/map/Atomic.h"
#include "ui/map/ZLVMapViewAccessibilityElementsRefreshRate.h"
#include "ui/map/ZLVMapViewLoadingReason.h"
#include "ui/map/ZLVMapViewPath.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class ZLV3DUserAnnotationView;
class ZLVAccessibilityElement;
class ZLVBaseMapView;
class ZLVBoundingBox;
class ZLVConfigurationManagerInterface;
class ZLVFeatureTypeCoordinator;
class ZLVFeature;
class ZLVGestureRecognizer;
class ZLVImage;
class ZLVMapBoxLocationManager;
class ZLVMapLayer;
class ZLVMapShapeSource;
class ZLVMapStyleLayer;
class ZLVMapViewAnnotation;
class ZLVMapViewAnnotationLayer;
class ZLVMapViewDelegate;
class ZLVMapViewPoiAccessibilityDataSource;
class ZLVPanGestureRecognizer;
class ZLVRunLoopTimer;
class ZLVTapGestureRecognizer;

// The view that draws a site on the map (ZLVBaseMapView, its mapboxView): it loads the site's style
// from the configured address, adds the library's six sources to it, filters the site's layers
// ("_zlv" in their identifiers) by level, building and marker, draws the route, hands the user's
// position to the map and turns the map's events into those of its delegate (ZLVMapViewDelegate).
//
// Loading. loadStyle sets the map's style address when both configured addresses (sdkConfiguration's
// styleJsonUrl and mapBaseUrl) are usable; otherwise, on the main loop's next turn, it starts a 15 s
// time-out that reports InvalidUrl unless both became usable meanwhile. When the map starts loading, a
// 30 s time-out starts that reports Generic unless the site style was drawn completely by then. Only one
// time-out runs at a time: a second start is ignored, so the running one's reason wins. Only the site's
// style (the one at styleJsonUrl) counts: another style leaves the map hidden and reports nothing.
//
// Reloads. A new style (a retry, a changed configuration) comes without the library's sources and with
// the style's own filters. When the delegate adds the sources again (addDefaultSources) the map view
// also draws its route again and re-applies its marker filter; the delegate re-applies the level.
//
// Usable addresses: a text that is not empty and that the backend rule allows
// (ZLV::isAllowedBackendAddress: https, or http to a loopback host), since the map fetches nothing else.
//
// The user defaults' "MGLMapboxMetricsEnabled" is set to true only when the host has not set it.
//
// Threads. Everything runs on the main thread, except that the fields in Atomic boxes (the last
// location and heading, the region, rendering and style flags, the current level and buildings) may be
// read from any thread: the camera reads them from its display link. Three steps go through the main
// loop even from the main thread: handing locations to the map, handing a heading to it, and starting
// the address time-out from loadStyle. Time-outs hold the map view weakly. The delegate is held weakly
// and every call to it is skipped once it has gone.
//
// Made through create and held in a shared pointer.
class ZLVMapView : public ZLVView, public ZLVBaseMapViewDelegate {
public:
    static constexpr double kTilesTimeOutSeconds = 30;
    static constexpr double kUrlsTimeOutSeconds = 15;
    // Zoom limits: a configured maximum above the cap is taken as the cap; without a configuration
    // manager the defaults.
    static constexpr double kMaximumZoomLevelCap = 24;
    static constexpr double kDefaultMaximumZoomLevel = 21;
    static constexpr double kDefaultMinimumZoomLevel = 16;
    static constexpr const char* kMetricsEnabledKey = "MGLMapboxMetricsEnabled";
    static constexpr const char* kIdentifierSuffix = "_zlv";
    static constexpr const char* kSourceIdentifier = "source_zlv";
    static constexpr const char* kSelectedSourceIdentifier = "source_selected_zlv";
    static constexpr const char* kAnnotationsSourceIdentifier = "source_annotations_zlv";
    static constexpr const char* kPathSourceIdentifier = "source_path_zlv";
    static constexpr const char* kCustomAnnotationsSourceIdentifier = "source_custom_annotations_zlv";
    static constexpr const char* kCustomFeaturesSourceIdentifier = "source_custom_features_zlv";
    static constexpr const char* kPathLayerIdentifier = "path_default_zlv";
    static constexpr const char* kAnnotationsLayerIdentifier = "symbol_annotations_zlv";
    // The type code of the application's custom features on the map.
    static constexpr const char* kCustomFeatureTypeCode = "custom_feature";
    static constexpr const char* kDuplicateSourcesLogLine =
        "‼️⚠️‼️ ERROR: Style should not have sources by default";

    // Over the library's configuration manager (Zelvor::shared()), fetching with the map's default
    // loader.
    static std::shared_ptr<ZLVMapView> create(ZLVRect frame = {});
    // Over `configurationManager` (none: no configuration), fetching through `loader` (none: the
    // map's default).
    static std::shared_ptr<ZLVMapView>
    create(ZLVRect frame, std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager,
           std::shared_ptr<ZLVMapResourceLoader> loader = nullptr);
    ~ZLVMapView() override;

    // The configuration manager of a map made without one (the library was not running yet): the
    // style address and the user-location view's settings come from it from now on. Main thread.
    void joinConfigurationManager(std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager);

    std::shared_ptr<ZLVMapViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<ZLVMapViewDelegate>& delegate) { _delegate = delegate; }

    const std::shared_ptr<ZLVBaseMapView>& mapboxView() const { return _mapboxView; }
    const std::shared_ptr<ZLVMapBoxLocationManager>& locationManager() const { return _locationManager; }

    ZLVMapViewAccessibilityElementsRefreshRate mapAccessibilityElementsRefreshRate() const {
        return _refreshRate;
    }
    void setMapAccessibilityElementsRefreshRate(ZLVMapViewAccessibilityElementsRefreshRate rate) {
        _refreshRate = rate;
    }
    // The style's "_zlv" symbol layers, in style order, as of the last site style loaded while the
    // refresh rate was not none.
    const std::vector<std::string>& markerLayerIdentifiers() const { return _markerLayerIdentifiers; }

    // --- Loading
    void loadStyle();
    bool hasUsableStyleAddresses() const;
    // Starts the time-out for `reason` unless one runs.
    void startLoadingTimeOut(ZLVMapViewLoadingReason reason);
    // Stops the running time-out, if any, and clears its reason.
    void stopLoadingTimeOut();
    std::optional<ZLVMapViewLoadingReason> currentLoadingReason() const { return _currentLoadingReason; }
    bool hasLoadingTimeOut() const { return _loadingTimeOutTimer != nullptr; }
    // Adds the six sources to the loaded style (in this order: source_zlv over mapBaseUrl, then the
    // selected, annotations, path, custom annotations and custom features shape sources), then draws
    // the route and applies the marker filter again. A style that already holds one of the first four
    // is refused: Generic and a log line, nothing added.
    void addDefaultSources();
    // The route layer's colour and width from the user-interface configuration.
    void applyPathStyle();

    // --- Annotations, custom layers and custom features
    // What the application puts on the map. Each operation does nothing when what it needs is missing
    // (the style, its source, the template layer "symbol_annotations_zlv", a layer not on the map).
    // Shapes of annotations live only in their sources; custom feature shapes also in
    // customFeatureShapes, from which a reloaded style's custom-features source starts.
    //
    // Without a layer (or without "source_custom_annotations_zlv") annotations go to
    // "source_annotations_zlv"; with one they go to "source_custom_annotations_zlv", drawn by a symbol
    // layer "layer_<identifier>_zlv" copied from the template, made once per annotation layer and filtered
    // by the displayed level. An annotation whose identifier is on the map already replaces its shape.
    void addAnnotations(const std::vector<std::shared_ptr<ZLVMapViewAnnotation>>& annotations,
                        const std::shared_ptr<ZLVMapViewAnnotationLayer>& layer = nullptr);
    void removeAnnotation(const ZLVMapViewAnnotation& annotation);
    // Leaves both annotation sources with an empty point and removes the annotation layers' style layers.
    void removeAllAnnotations();
    // The layer's annotations and its style layer.
    void removeAnnotationLayer(const std::string& identifier);
    // Inserts the layer's style layer over "source_custom_features_zlv" above the template, filtered by
    // the displayed level; a symbol layer's icon image is registered under its name when the style has
    // none of that name, and otherwise the template's icon is used.
    void addCustomLayer(const ZLVMapLayer& layer);
    // The style layer and the features added to it.
    void removeCustomLayer(const std::string& identifier);
    // Features for a layer not on the map, and features whose geometry cannot be drawn, are dropped.
    void addCustomFeatures(const std::vector<std::shared_ptr<ZLVFeature>>& features,
                           const std::string& layerIdentifier);
    void removeCustomFeatures(const std::vector<std::shared_ptr<ZLVFeature>>& features);
    // Custom style layers stay.
    void removeAllCustomFeatures();
    // By identifier, so that taps resolve into the application's objects.
    const std::map<std::string, std::shared_ptr<ZLVMapViewAnnotation>>& annotationsMapId() const {
        return _annotationsMapId;
    }
    const std::map<std::string, std::shared_ptr<ZLVMapViewAnnotation>>& customAnnotationsMapId() const {
        return _customAnnotationsMapId;
    }
    const std::map<std::string, std::shared_ptr<ZLVMapStyleLayer>>& annotationLayersMapId() const {
        return _annotationLayersMapId;
    }
    const std::vector<ZLVMapFeature>& customFeatureShapes() const { return _customFeatureShapes; }
    const std::map<std::string, std::shared_ptr<ZLVFeature>>& customFeaturesMapId() const {
        return _customFeaturesMapId;
    }

    // --- Filters and route
    // Shows level `levelIndex` of the buildings `buildingIds` on every "_zlv" layer (and makes those
    // visible); nothing without a style or with no building.
    void setLevelFilter(int32_t levelIndex, const std::vector<int32_t>& buildingIds);
    std::optional<int32_t> currentLevelIndex() const { return _currentLevelIndex.get(); }
    std::optional<std::vector<int32_t>> currentBuildingsIds() const { return _currentBuildingsIds.get(); }
    // The markers the site's "_zlv" symbol layers may show, by "fid"; none or empty: all of them.
    const std::optional<std::set<std::string>>& filteredMarkerSet() const { return _filteredMarkerSet; }
    void setFilteredMarkerSet(std::optional<std::set<std::string>> markers);
    // The route drawn on "path_default_zlv": a route of two coordinates or more is drawn, anything else
    // clears it; an equal route changes nothing.
    const std::optional<ZLVMapViewPath>& path() const { return _path; }
    void setPath(std::optional<ZLVMapViewPath> path);
    // "source_selected_zlv" when the style holds it as a shape source.
    std::shared_ptr<ZLVMapShapeSource> selectedMarkerSource() const;
    // The text "fid" of the point that source shows, if any.
    std::optional<std::string> selectedMarkerIdentifier() const;

    // --- The user's position
    // Keeps the last location and hands them all to the map on the main loop's next turn.
    void updateUserLocations(const std::vector<ZLVLocationFix>& locations);
    void updateUserHeading(const ZLVHeading& heading);
    std::optional<ZLVLocationFix> lastLocationUpdate() const { return _lastLocationUpdate.get(); }
    std::optional<ZLVHeading> lastHeadingUpdate() const { return _lastHeadingUpdate.get(); }

    // --- Flags read by the camera (any thread)
    bool isMapRegionChanging() const { return _isMapRegionChanging.get(); }
    bool isMapFullyRendered() const { return _isMapFullyRendered.get(); }
    bool isStyleJsonLoaded() const { return _isStyleJsonLoaded.get(); }
    bool isMapBoundsReady() const { return _isMapBoundsReady.get(); }

    // --- Camera
    // Centres the map at `zoomLevel`, keeping its direction.
    void setCenter(const ZLVLocationCoordinate2D& center, double zoomLevel, bool animated,
                   std::function<void()> completion = {});
    // Shows `bounds` with no padding; without bounds only runs the completion, at once.
    void setVisibleBounds(const std::shared_ptr<const ZLVBoundingBox>& bounds, bool animated,
                          std::function<void()> completion = {});

    // --- Accessibility
    // The map's parts as accessibility elements of this view (a container): the user-location view,
    // the map (identifier "map-widget-map-view-map", value "Zoom Level: " and the zoom level to two
    // decimals, label the displayed level as "site.building.level"), one element per visible marker
    // ("poiMarker-sid.bid.lvl-[fid]", labelled with its name, 20 × 20 points on its point) and the
    // route ("map-widget-path-drawing-line"), in that order. The map element follows every fully
    // rendered frame; the route element every change of the route; the marker elements what the refresh
    // rate says, and only while the map is fully rendered. Under the rate none no route or marker
    // element is rebuilt. Numbers are written in their shortest decimal form, a whole one with ".0".
    std::shared_ptr<ZLVMapViewPoiAccessibilityDataSource> accessibilityDataSource() const {
        return _accessibilityDataSource.lock();
    }
    void setAccessibilityDataSource(const std::shared_ptr<ZLVMapViewPoiAccessibilityDataSource>& source) {
        _accessibilityDataSource = source;
    }
    // Which type codes are points of interest; none (the default): the library's (Zelvor::shared()).
    void setFeatureTypeCoordinator(std::shared_ptr<ZLVFeatureTypeCoordinator> coordinator) {
        _featureTypeCoordinator = std::move(coordinator);
    }
    // The puck the map shows for the user; none without a user location or with a view of another kind.
    std::shared_ptr<ZLV3DUserAnnotationView> userLocationView() const;
    void refreshAccessibilityElements();
    void refreshMapAccessibilityElement();
    void refreshPathAccessibilityElement();
    void refreshMarkerAccessibilityElements();
    using AccessibilityElements = std::vector<std::shared_ptr<ZLVAccessibilityElement>>;
    const AccessibilityElements& mapViewAccessoryElements() const { return _mapViewAccessoryElements; }
    const AccessibilityElements& poiMarkerAccessoryElements() const { return _poiMarkerAccessoryElements; }
    const AccessibilityElements& pathAccessoryElements() const { return _pathAccessoryElements; }
    // A number as the accessibility texts write it: shortest round-trip decimal, ".0" after a whole one.
    static std::string accessibilityNumberText(double number);

    // --- Taps and pans
    // The view's own recognisers on the map (mapboxView): a single tap, which waits for the map's double
    // tap to fail, and a one-finger pan, which the map's own pan (up to two fingers) waits for.
    //
    // A tap reports the application's object under the finger, or a tap on the empty map. First the
    // features the map draws at the point, topmost first; then, when none resolves, the lines and areas
    // of "source_zlv" and "source_custom_features_zlv" on the displayed level and buildings whose
    // bounding box holds the tapped coordinate (a room tapped just outside its drawn outline). A feature
    // resolves when its text "typeCode" and "fid" name an annotation or custom feature of this view
    // ("custom_annotation" or "custom_feature"), or when the type code is of the point-of-interest class
    // (1) of the feature-type coordinator. The delegate hears exactly one report per tap.
    //
    // A pan hands every event on to the map's own pan handling, after telling the delegate once per
    // gesture that it became significant: as soon as a changed event moves faster than
    // kSignificantPanVelocity, or its translation from the gesture's start is longer than
    // kSignificantPanTranslation.
    static constexpr double kSignificantPanVelocity = 500;   // points per second
    static constexpr double kSignificantPanTranslation = 80; // points
    // The feature-type class of points of interest.
    static constexpr int32_t kPoiTypeClass = 1;
    const std::shared_ptr<ZLVTapGestureRecognizer>& tapGestureRecognizer() const { return _tapRecognizer; }
    const std::shared_ptr<ZLVPanGestureRecognizer>& panGestureRecognizer() const { return _panRecognizer; }
    void handleMapTapWithRecognizer(ZLVGestureRecognizer& recognizer);
    void handlePanGesture(ZLVGestureRecognizer& recognizer);
    // The translation of the present pan's last measured event; none between gestures.
    std::optional<ZLVPoint> currentPanTranslation() const { return _currentPanTranslation; }
    bool sgnificantPanGestureDetected() const { return _sgnificantPanGestureDetected; }
    // The lines and areas of the sources `sources` (none or empty: "source_zlv" alone, when it is a tile
    // source) on the displayed level and buildings whose bounds meet `bounds` (none: the visible
    // bounds), read through the source layers of `layers` (none or empty: every layer) shown at the
    // present zoom level. None without a style.
    std::optional<std::vector<ZLVMapFeature>>
    queryFeatures(const std::optional<std::vector<std::string>>& sources,
                  const std::optional<std::vector<std::string>>& layers,
                  const std::optional<ZLVMapCoordinateBounds>& bounds) const;
    // Reports the first feature of `features` that resolves (see above); false when none does.
    bool resolveTappedFeatures(const std::optional<std::vector<ZLVMapFeature>>& features);

    // --- The map's callbacks
    void mapViewWillStartLoadingMap(ZLVBaseMapView& mapView) override;
    void mapViewDidFinishLoadingStyle(ZLVBaseMapView& mapView, ZLVMapStyle& style) override;
    void mapViewWillStartRenderingMap(ZLVBaseMapView& mapView) override;
    void mapViewDidFinishRenderingMap(ZLVBaseMapView& mapView, bool fullyRendered) override;
    void mapViewRegionWillChange(ZLVBaseMapView& mapView, uint32_t reason, bool animated) override;
    void mapViewRegionDidChange(ZLVBaseMapView& mapView, uint32_t reason, bool animated) override;
    void mapViewDidFinishRenderingFrame(ZLVBaseMapView& mapView, bool fullyRendered) override;
    // The user location's puck (ZLV3DUserAnnotationView); for a marker's annotation (ZLVMapAnnotation) a
    // reused view of its reuse identifier, else the marker's own (ZLVMapMarker::makeAnnotationView);
    // nothing for other annotations.
    std::shared_ptr<ZLVMapAnnotationView>
    mapViewViewForAnnotation(ZLVBaseMapView& mapView,
                             const std::shared_ptr<ZLVMapPointAnnotation>& annotation) override;

    // The configured route colour ("RRGGBB") as "#RRGGBB": the text is read from its first character as
    // one hexadecimal number, up to the first character that is no hexadecimal digit, and its bits 16 to
    // 23, 8 to 15 and 0 to 7 are red, green and blue. A text that does not start with a digit ("#" too)
    // reads 0, black.
    static std::string pathColorText(const std::string& configured);

private:
    enum class AddressKey { styleJson, mapBase };

    ZLVMapView(ZLVRect frame, std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager,
               std::shared_ptr<ZLVMapResourceLoader> loader);
    void setUpMapboxView();
    void setUpGestureRecognizers();
    std::shared_ptr<ZLVFeatureTypeCoordinator> featureTypeCoordinator() const;
    std::weak_ptr<ZLVMapView> weakMapView();
    std::optional<std::string> configuredAddress(AddressKey key) const;
    // Whether the map's present style address is the configured site style's.
    bool showsSiteStyle() const;
    void handleLoadingTimeOut(ZLVMapViewLoadingReason reason);
    // After a custom layer came or went: the marker elements, when the rate follows region changes.
    void refreshMarkerAccessibilityElementsAfterLayerChange();
    void pathChanged(const std::optional<ZLVMapViewPath>& previous);
    void drawPath(const ZLVMapViewPath& path);
    void clearPath();
    void applyMarkerFilter();
    // Puts the annotations, annotation layers and custom layers back on a style that lacks them.
    void restoreAnnotationsAndCustomLayers(ZLVMapStyle& style);
    void addAnnotationLayerStyle(const ZLVMapViewAnnotationLayer& layer, const ZLVMapShapeSource& source);
    void removeAnnotationWithIdentifier(const std::string& identifier);
    std::shared_ptr<ZLVMapShapeSource> shapeSource(const char* identifier) const;
    void setCustomFeatureShapes(std::vector<ZLVMapFeature> shapes);

    std::shared_ptr<ZLVConfigurationManagerInterface> _configurationManager;

    Atomic<std::optional<ZLVLocationFix>> _lastLocationUpdate{std::nullopt};
    Atomic<std::optional<ZLVHeading>> _lastHeadingUpdate{std::nullopt};
    Atomic<bool> _isMapRegionChanging{false};
    const std::shared_ptr<ZLVBaseMapView> _mapboxView;
    const std::shared_ptr<ZLVMapBoxLocationManager> _locationManager;
    Atomic<bool> _isMapFullyRendered{false};
    Atomic<bool> _isStyleJsonLoaded{false};
    Atomic<bool> _isMapBoundsReady{false};
    std::weak_ptr<ZLVMapViewDelegate> _delegate;
    ZLVMapViewAccessibilityElementsRefreshRate _refreshRate =
        ZLVMapViewAccessibilityElementsRefreshRate::none;
    std::vector<std::string> _markerLayerIdentifiers;
    Atomic<std::optional<int32_t>> _currentLevelIndex{std::nullopt};
    Atomic<std::optional<std::vector<int32_t>>> _currentBuildingsIds{std::nullopt};
    std::optional<ZLVMapViewPath> _path;
    // Shapes the custom-features source starts with, so that features added before a reload come back.
    std::vector<ZLVMapFeature> _customFeatureShapes;
    std::map<std::string, std::shared_ptr<ZLVMapViewAnnotation>> _annotationsMapId;
    std::map<std::string, std::shared_ptr<ZLVMapViewAnnotation>> _customAnnotationsMapId;
    std::map<std::string, std::shared_ptr<ZLVMapStyleLayer>> _annotationLayersMapId;
    std::map<std::string, std::shared_ptr<ZLVFeature>> _customFeaturesMapId;
    // What a reloaded style gets back besides the route and the filters: the layer each annotation of
    // an annotation layer belongs to, and the application's custom layers as they were added (by style
    // layer identifier, with the icon registered for them, if any).
    std::map<std::string, std::string> _customAnnotationLayerIds;
    struct AddedCustomLayer {
        std::shared_ptr<ZLVMapStyleLayer> styleLayer;
        std::string iconName;
        std::shared_ptr<ZLVImage> icon;
    };
    std::map<std::string, AddedCustomLayer> _customLayers;
    // Style layer identifiers of the annotation and custom layers, oldest first: each went in right
    // above the annotation template, so putting them back in this order gives the same drawing order.
    std::vector<std::string> _addedLayerOrder;
    std::optional<std::set<std::string>> _filteredMarkerSet;
    std::shared_ptr<ZLVRunLoopTimer> _loadingTimeOutTimer;
    std::optional<ZLVMapViewLoadingReason> _currentLoadingReason;

    // Taps and pans.
    std::shared_ptr<ZLVTapGestureRecognizer> _tapRecognizer;
    std::shared_ptr<ZLVPanGestureRecognizer> _panRecognizer;
    std::optional<ZLVPoint> _currentPanTranslation;
    bool _sgnificantPanGestureDetected = false;

    // Accessibility.
    std::weak_ptr<ZLVMapViewPoiAccessibilityDataSource> _accessibilityDataSource;
    std::shared_ptr<ZLVFeatureTypeCoordinator> _featureTypeCoordinator;
    AccessibilityElements _mapViewAccessoryElements;
    AccessibilityElements _poiMarkerAccessoryElements;
    AccessibilityElements _pathAccessoryElements;
};
