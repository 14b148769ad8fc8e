/*
 * Wraps a base map view and keeps on it what the host asked for: annotations, custom layers and
 * features, a route, and level and marker filters. create builds the view and its gestures,
 * loadStyle gives the map the configured style, and addDefaultSources fills a new style's sources
 * from the members kept here, so this content outlives a change of style. Map callbacks and
 * gestures come in and go out as delegate calls, while a time-out reports a style or tiles that do
 * not arrive. The map, its markers and the route are also published as accessibility elements.
 */
#include "ui/map/ZLVMapView.h"

#include "api/ZLVConfiguration.h"
#include "api/Zelvor.h"
#include "api/managers/ZLVConfigurationManager.h"
#include "api/managers/ZLVConfigurationManagerInterface.h"
#include "api/managers/ZLVFeatureTypeCoordinator.h"
#include "api/model/ZLVBoundingBox.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVSite.h"
#include "engine/backend/ZLVBackendAddress.h"
#include "engine/core/__ZLVLogger.h"
#include "platform/application/ZLVUserDefaults.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/mainloop/ZLVRunLoopTimer.h"
#include "platform/map/ZLVBaseMapView.h"
#include "platform/map/ZLVMapCameraChangeReason.h"
#include "platform/map/ZLVMapShapeSource.h"
#include "platform/map/ZLVMapStyle.h"
#include "platform/map/ZLVMapVectorTileSource.h"
#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/controls/ZLVImageView.h"
#include "platform/ui/input/ZLVPanGestureRecognizer.h"
#include "platform/ui/input/ZLVTapGestureRecognizer.h"
#include "platform/ui/views/ZLVAccessibilityElement.h"
#include "ui/categories/ZLVViewZelvor.h"
#include "ui/map/ZLV3DUserAnnotationView.h"
#include "ui/map/ZLVFeatureMapbox.h"
#include "ui/map/ZLVMapAnnotation.h"
#include "ui/map/ZLVMapBoxLocationManager.h"
#include "ui/map/ZLVMapLayer.h"
#include "ui/map/ZLVMapLevelFilter.h"
#include "ui/map/ZLVMapMarker.h"
#include "ui/map/ZLVMapMarkerFilter.h"
#include "ui/map/ZLVMapSymbolLayer.h"
#include "ui/map/ZLVMapViewAnnotation.h"
#include "ui/map/ZLVMapViewAnnotationLayer.h"
#include "ui/map/ZLVMapViewBounds.h"
#include "ui/map/ZLVMapViewDelegate.h"
#include "ui/map/ZLVMapViewPoiAccessibilityDataSource.h"
#include "ui/map/ZLVSymbolLayerCopy.h"

#include "api/model/ZLVFeature.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <unordered_map>

namespace {

// Reason bits of a region change that report a zoom (pinch, zoom in, zoom out, one-finger zoom), and a
// rotation (reset to north, rotation).
constexpr uint32_t kZoomReasons =
    ZLVMapCameraChangeReason::kGesturePinch | ZLVMapCameraChangeReason::kGestureZoomIn |
    ZLVMapCameraChangeReason::kGestureZoomOut | ZLVMapCameraChangeReason::kGestureOneFingerZoom;
constexpr uint32_t kRotationReasons =
    ZLVMapCameraChangeReason::kResetNorth | ZLVMapCameraChangeReason::kGestureRotate;

// Finds the suffix anywhere in the identifier, while endsWithLibrarySuffix wants it at the end.
// The level and marker filters use this wider test, so a layer whose identifier goes on after the
// suffix is filtered too.
bool isLibraryIdentifier(const std::string& identifier) {
    return identifier.find(ZLVMapView::kIdentifierSuffix) != std::string::npos;
}

// The length is tested first: for an identifier shorter than the suffix the subtraction would wrap
// round to a huge position, and compare would throw.
bool endsWithLibrarySuffix(const std::string& identifier) {
    const std::string suffix = ZLVMapView::kIdentifierSuffix;
    return identifier.size() >= suffix.size() &&
           identifier.compare(identifier.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Runs the task later on the main loop, or drops it with a log line if none is installed. As the
// task may run after the view is gone, callers capture the view weakly and lock it inside.
void postToMainLoop(std::function<void()> task) {
    if (const auto loop = ZLVMainLoop::installed()) {
        loop->post(std::move(task));
    } else {
        ZLV_LOG_ERROR("Map view: no main loop is installed, the work is dropped");
    }
}

} // namespace

std::shared_ptr<ZLVMapView> ZLVMapView::create(ZLVRect frame) {
    return create(frame, Zelvor::shared()->configurationManager());
}

// Set-up runs here and not in the constructor because it hands out shared and weak pointers to the
// view, which can be had once a shared_ptr owns it.
std::shared_ptr<ZLVMapView>
ZLVMapView::create(ZLVRect frame, std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager,
                   std::shared_ptr<ZLVMapResourceLoader> loader) {
    std::shared_ptr<ZLVMapView> view(
        new ZLVMapView(frame, std::move(configurationManager), std::move(loader)));
    view->setUpMapboxView();
    return view;
}

// Builds the parts without connecting them. The base map and the location manager exist from here
// on, so the other methods use _mapboxView and _locationManager without a null check.
ZLVMapView::ZLVMapView(ZLVRect frame, std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager,
                       std::shared_ptr<ZLVMapResourceLoader> loader)
    : ZLVView(frame), _configurationManager(std::move(configurationManager)),
      _mapboxView(ZLVBaseMapView::create(std::move(loader))),
      _locationManager(std::make_shared<ZLVMapBoxLocationManager>()) {}

// The timer's task holds the view weakly, so a late firing would do nothing; invalidating it here
// spares the loop a timer that has no view to serve.
ZLVMapView::~ZLVMapView() {
    stopLoadingTimeOut();
}

// The first manager stays: one given at creation or joined earlier is not replaced. The zoom
// limits were read during set-up and are not read again here, while the addresses and the route's
// style are looked up when they are needed.
void ZLVMapView::joinConfigurationManager(
    std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager) {
    if (!_configurationManager) {
        _configurationManager = std::move(configurationManager);
    }
}

// Needs a living shared_ptr owner, so it must not be called from the constructor or the
// destructor. Tasks, timers and gesture handlers capture its result, which keeps them from
// prolonging the view's life.
std::weak_ptr<ZLVMapView> ZLVMapView::weakMapView() {
    return std::static_pointer_cast<ZLVMapView>(shared_from_this());
}

// Connects the base map to this view as its delegate and subview and gives it the location
// manager. The map starts hidden, and mapViewDidFinishLoadingStyle shows it once the site's own
// style is there, so that no other style is seen before it.
void ZLVMapView::setUpMapboxView() {
    // The host's (or its user's) own choice stays.
    auto& defaults = ZLVUserDefaults::standard();
    if (!defaults.contains(kMetricsEnabledKey)) {
        defaults.setBool(kMetricsEnabledKey, true);
    }

    _mapboxView->compassView()->setHidden(true);
    _mapboxView->logoView()->setHidden(true);
    _mapboxView->attributionButton()->setHidden(true);
    _mapboxView->setDisplayHeadingCalibration(false);
    _mapboxView->setDelegate(std::static_pointer_cast<ZLVMapView>(shared_from_this()));
    _mapboxView->setLocationManager(_locationManager);

    // The defaults hold when there is no manager, no global configuration or no user interface
    // part in it.
    double maximum = kDefaultMaximumZoomLevel;
    double minimum = kDefaultMinimumZoomLevel;
    const auto configuration = _configurationManager ? _configurationManager->globalConfiguration() : nullptr;
    if (const auto userInterface = configuration ? configuration->userInterfaceConfiguration() : nullptr) {
        // A configured maximum above kMaximumZoomLevelCap is cut to the cap; the configured
        // minimum is taken as it is.
        maximum = std::min<double>(userInterface->maximumZoomLevel(), kMaximumZoomLevelCap);
        minimum = userInterface->minimumZoomLevel();
    }
    _mapboxView->setMaximumZoomLevel(maximum);
    _mapboxView->setMinimumZoomLevel(minimum);
    setUpGestureRecognizers();

    addSubview(_mapboxView);
    _mapboxView->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The constraints refer to the superview, so the map must have been added as a subview before
    // this call.
    ZLVViewZelvor::zlv_addContraintsToSuperviewWithInsets(*_mapboxView, {}, false);
    _mapboxView->setHidden(true);
}

// Adds one tap and one pan recogniser to the map and settles who gives way to whom. It counts on
// the map's own recognisers being in place already, as the failure rules are set on those found
// now.
void ZLVMapView::setUpGestureRecognizers() {
    // Weakly: the map (and its recognisers) may outlive this view in a holder's hands.
    const auto weakSelf = weakMapView();
    _tapRecognizer = std::make_shared<ZLVTapGestureRecognizer>(this, [weakSelf](ZLVGestureRecognizer& tap) {
        if (const auto self = weakSelf.lock()) {
            self->handleMapTapWithRecognizer(tap);
        }
    });
    // The map's double tap wins over a single tap.
    for (const auto& recognizer : _mapboxView->gestureRecognizers()) {
        // Runs before the new tap recogniser is added, so the loop meets the map's tap recognisers
        // and does not make ours wait for itself.
        if (std::dynamic_pointer_cast<ZLVTapGestureRecognizer>(recognizer)) {
            _tapRecognizer->requireGestureRecognizerToFail(recognizer);
        }
    }
    _mapboxView->addGestureRecognizer(_tapRecognizer);

    _panRecognizer = std::make_shared<ZLVPanGestureRecognizer>(this, [weakSelf](ZLVGestureRecognizer& pan) {
        if (const auto self = weakSelf.lock()) {
            self->handlePanGesture(pan);
        }
    });
    // One finger at most, which keeps this recogniser apart from the map's two-finger pan in the
    // loop below.
    _panRecognizer->setMaximumNumberOfTouches(1);
    _mapboxView->addGestureRecognizer(_panRecognizer);
    for (const auto& recognizer : _mapboxView->gestureRecognizers()) {
        const auto pan = std::dynamic_pointer_cast<ZLVPanGestureRecognizer>(recognizer);
        // A two-finger pan of the map starts after the one-finger pan has failed. The recogniser
        // just added is in this list too, but its limit of 1 keeps it from matching.
        if (pan && pan->maximumNumberOfTouches() == 2) {
            pan->requireGestureRecognizerToFail(_panRecognizer);
        }
    }
}

// --- Loading

std::optional<std::string> ZLVMapView::configuredAddress(AddressKey key) const {
    // Read from the configuration at each call, so an address that arrives or changes later is
    // seen without further work. An empty address and one that isAllowedBackendAddress turns down
    // both count as not configured.
    const auto configuration = _configurationManager ? _configurationManager->globalConfiguration() : nullptr;
    const auto sdk = configuration ? configuration->sdkConfiguration() : nullptr;
    if (!sdk) {
        return std::nullopt;
    }
    std::string address = key == AddressKey::styleJson ? sdk->styleJsonUrl() : sdk->mapBaseUrl();
    if (address.empty() || !ZLV::isAllowedBackendAddress(address)) {
        return std::nullopt;
    }
    return address;
}

// Both addresses are needed: the style address is what the map loads, and without the base address
// addDefaultSources adds no sources.
bool ZLVMapView::hasUsableStyleAddresses() const {
    return configuredAddress(AddressKey::styleJson) && configuredAddress(AddressKey::mapBase);
}

// Tells the site's style from another one the map may be showing. The loading and rendering
// callbacks ask this first, so that a different style does not unhide the map or count as a
// finished load.
bool ZLVMapView::showsSiteStyle() const {
    const auto styleAddress = configuredAddress(AddressKey::styleJson);
    return styleAddress && _mapboxView->styleURL() == styleAddress;
}

// Either hands the style address to the map or, if an address is not usable yet, starts the
// time-out that will report it. The delegate hears of the start in both cases.
void ZLVMapView::loadStyle() {
    if (const auto heard = delegate()) {
        heard->mapViewWillStartLoading();
    }
    if (hasUsableStyleAddresses()) {
        _mapboxView->setStyleURL(configuredAddress(AddressKey::styleJson));
        return;
    }
    // The timer is started from the main loop, not from the caller. By the time the task runs
    // another time-out may be going, hence the test inside the task.
    postToMainLoop([weakSelf = weakMapView()] {
        const auto self = weakSelf.lock();
        if (self && !self->_loadingTimeOutTimer) {
            self->startLoadingTimeOut(ZLVMapViewLoadingReason::urls);
        }
    });
}

// One time-out runs at a time: while a timer exists a further call changes neither its length nor
// its reason. The timer fires once and holds the view weakly.
void ZLVMapView::startLoadingTimeOut(ZLVMapViewLoadingReason reason) {
    if (_loadingTimeOutTimer) {
        return;
    }
    // Without a loop there is no timer, so the reason must not be stored before this test;
    // otherwise it would name a time-out that is not running.
    const auto loop = ZLVMainLoop::installed();
    if (!loop) {
        ZLV_LOG_ERROR("Map view: no main loop is installed, the loading time-out does not run");
        return;
    }
    _currentLoadingReason = reason;
    const double seconds =
        reason == ZLVMapViewLoadingReason::tiles ? kTilesTimeOutSeconds : kUrlsTimeOutSeconds;
    _loadingTimeOutTimer = loop->scheduleTimer(seconds, false, [weakSelf = weakMapView(), reason] {
        if (const auto self = weakSelf.lock()) {
            self->handleLoadingTimeOut(reason);
        }
    });
}

// May be called with no timer running. The pointer is cleared along with the reason, as
// startLoadingTimeOut takes a set pointer to mean that a time-out is still going.
void ZLVMapView::stopLoadingTimeOut() {
    if (_loadingTimeOutTimer) {
        _loadingTimeOutTimer->invalidate();
        _loadingTimeOutTimer = nullptr;
    }
    _currentLoadingReason = std::nullopt;
}

// Decides on firing whether the load has really failed. For urls that means the addresses are
// still not usable, reported as InvalidUrl; for tiles, that the map is not fully rendered,
// reported as Generic.
void ZLVMapView::handleLoadingTimeOut(ZLVMapViewLoadingReason reason) {
    // The state is cleared before the delegate is called, so a delegate that starts loading again
    // from its callback can get a new time-out.
    stopLoadingTimeOut();
    ZLVMapLoadingFailure failure = ZLVMapLoadingFailure::Generic;
    if (reason == ZLVMapViewLoadingReason::urls) {
        if (hasUsableStyleAddresses()) {
            return;
        }
        failure = ZLVMapLoadingFailure::InvalidUrl;
    } else if (_isMapFullyRendered.get()) {
        return;
    }
    if (const auto heard = delegate()) {
        heard->mapViewDidFailToLoad(failure);
    }
}

// Gives a newly loaded style the sources this view draws into, then puts back what was shown
// before. The sources have to come first, because the restoring steps look them up by identifier.
// Without a style, a manager or a base address nothing is added.
void ZLVMapView::addDefaultSources() {
    const auto style = _mapboxView->style();
    const auto mapBaseAddress = configuredAddress(AddressKey::mapBase);
    if (!style || !_configurationManager || !mapBaseAddress) {
        return;
    }
    for (const char* identifier : {kSourceIdentifier, kSelectedSourceIdentifier, kPathSourceIdentifier,
                                   kAnnotationsSourceIdentifier}) {
        // The test runs over the identifiers before the first addSource, so a hit leaves the style
        // as it was instead of half filled.
        if (style->sourceWithIdentifier(identifier)) {
            if (const auto heard = delegate()) {
                heard->mapViewDidFailToLoad(ZLVMapLoadingFailure::Generic);
            }
            ZLV_LOG_ERROR("%s", kDuplicateSourcesLogLine);
            return;
        }
    }
    style->addSource(std::make_shared<ZLVMapVectorTileSource>(kSourceIdentifier, *mapBaseAddress));
    // A single point serves as the empty state of the selection and annotation sources.
    // presentShapes counts it as no shapes, so the first annotations added do not carry it along.
    style->addSource(
        std::make_shared<ZLVMapShapeSource>(kSelectedSourceIdentifier, ZLVMapFeature::point({})));
    style->addSource(
        std::make_shared<ZLVMapShapeSource>(kAnnotationsSourceIdentifier, ZLVMapFeature::point({})));
    style->addSource(std::make_shared<ZLVMapShapeSource>(kPathSourceIdentifier, ZLVMapFeature::polyline({})));
    style->addSource(
        std::make_shared<ZLVMapShapeSource>(kCustomAnnotationsSourceIdentifier, ZLVMapFeature::point({})));
    // Filled at once from _customFeatureShapes, which is kept apart from the style, so custom
    // features need no restoring step of their own.
    style->addSource(std::make_shared<ZLVMapShapeSource>(
        kCustomFeaturesSourceIdentifier, ZLVMapFeature::shapeCollection(_customFeatureShapes)));
    // A new style knows nothing of what this view showed on the one before.
    if (_path && _path->hasDrawableLine()) {
        drawPath(*_path);
    }
    if (_filteredMarkerSet) {
        applyMarkerFilter();
    }
    restoreAnnotationsAndCustomLayers(*style);
}

// Puts back annotations first and their layers second, from the maps kept in this view.
// Precondition: both annotation sources are already in the style, since the pointers from
// shapeSource are used without a null check; addDefaultSources adds them just before.
void ZLVMapView::restoreAnnotationsAndCustomLayers(ZLVMapStyle& style) {
    if (!_annotationsMapId.empty()) {
        std::vector<ZLVMapFeature> shapes;
        for (const auto& [identifier, annotation] : _annotationsMapId) {
            shapes.push_back(annotation->feature());
        }
        shapeSource(kAnnotationsSourceIdentifier)
            ->setShape(ZLVMapFeature::shapeCollection(std::move(shapes)));
    }
    if (!_customAnnotationsMapId.empty()) {
        std::vector<ZLVMapFeature> shapes;
        for (const auto& [identifier, annotation] : _customAnnotationsMapId) {
            ZLVMapFeature shape = annotation->feature();
            // The layer tag is not part of what the annotation itself yields, so it is added again
            // from the stored identifiers. Without the tag the predicate of the annotation's layer
            // would not match the shape.
            if (const auto layer = _customAnnotationLayerIds.find(identifier);
                layer != _customAnnotationLayerIds.end()) {
                shape.setAttribute(ZLVFeatureMapbox::kCustomLayerIdKey, layer->second);
            }
            shapes.push_back(std::move(shape));
        }
        shapeSource(kCustomAnnotationsSourceIdentifier)
            ->setShape(ZLVMapFeature::shapeCollection(std::move(shapes)));
    }
    // Layers go above the style's annotation template, as when they were first added; a style without
    // it shows none of them, as adding them to it would not have either.
    const auto templateLayer = style.layerWithIdentifier(kAnnotationsLayerIdentifier);
    if (!templateLayer || templateLayer->kind() != ZLVMapStyleLayer::Kind::symbol) {
        return;
    }
    // Reuses the stored layer object. The level may have been changed since the layer was made, so
    // the filter is applied afresh before it goes in, and a layer the style already has is left
    // alone.
    const auto putBack = [&](const std::shared_ptr<ZLVMapStyleLayer>& layer) {
        if (!style.layerWithIdentifier(layer->identifier())) {
            ZLVMapLevelFilter::applyLevelFilter(*layer, _currentLevelIndex.get(), _currentBuildingsIds.get());
            style.insertLayerAbove(layer, templateLayer);
        }
    };
    // _annotationLayersMapId is keyed by the host's layer identifier, but _addedLayerOrder holds
    // style layer identifiers, so the layers are keyed anew for the look-up below.
    std::map<std::string, std::shared_ptr<ZLVMapStyleLayer>> annotationLayers;
    for (const auto& [identifier, layer] : _annotationLayersMapId) {
        annotationLayers[layer->identifier()] = layer;
    }
    // Annotation layers and custom layers are put back in one sequence, the one in which they were
    // first added. Since each goes in above the same template layer, another sequence would change
    // which of them covers which.
    for (const auto& identifier : _addedLayerOrder) {
        if (const auto found = annotationLayers.find(identifier); found != annotationLayers.end()) {
            putBack(found->second);
        } else if (const auto added = _customLayers.find(identifier); added != _customLayers.end()) {
            // Images belong to a style, so the icon has to be registered with the new one before
            // its layer is shown. A name the style already has is not overwritten.
            if (added->second.icon && !style.imageForName(added->second.iconName)) {
                style.setImage(added->second.iconName, added->second.icon);
            }
            putBack(added->second.styleLayer);
        }
    }
}

// Reads hexadecimal digits from the start and stops at the first other character. "F80" becomes
// "#000F80", since missing digits count as leading zeros; "12AB34FF" becomes "#AB34FF", since
// older digits are pushed out at the top; an empty text becomes "#000000".
std::string ZLVMapView::pathColorText(const std::string& configured) {
    // Only the low 24 bits of the number are a colour, so they are all that is kept while reading it.
    uint32_t rgb = 0;
    for (const char c : configured) {
        const auto digit = static_cast<unsigned char>(c);
        if (std::isxdigit(digit) == 0) {
            break;
        }
        const uint32_t value = std::isdigit(digit) != 0 ? digit - '0' : std::toupper(digit) - 'A' + 10;
        // Each digit moves the number up by four bits, and the mask drops what passes bit 23, so a
        // text of any length cannot overflow.
        rgb = ((rgb << 4) | value) & 0xFFFFFFu;
    }
    // Room for the hash sign, six digits and the closing zero, which is exact because rgb has no
    // more than 24 bits.
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(rgb));
    return text;
}

// Takes the route's colour and width from the configuration. If the path layer is absent or is not
// a line layer, or there is no user interface configuration, the values written in the style stay.
void ZLVMapView::applyPathStyle() {
    const auto style = _mapboxView->style();
    const auto layer = style ? style->layerWithIdentifier(kPathLayerIdentifier) : nullptr;
    if (!layer || layer->kind() != ZLVMapStyleLayer::Kind::line || !_configurationManager) {
        return;
    }
    const auto configuration = _configurationManager->globalConfiguration();
    const auto userInterface = configuration ? configuration->userInterfaceConfiguration() : nullptr;
    if (!userInterface) {
        return;
    }
    layer->setProperty("lineColor", ZLVMapExpression::constant(pathColorText(userInterface->pathColor())));
    layer->setProperty("lineWidth",
                       ZLVMapExpression::constant(static_cast<double>(userInterface->pathWidth())));
}

// --- Annotations, custom layers and custom features

namespace {

// The shapes a source shows: the members of its shape collection, else none.
std::vector<ZLVMapFeature> presentShapes(const ZLVMapShapeSource& source) {
    if (source.shape() && source.shape()->kind() == ZLVMapFeature::Kind::shapeCollection) {
        return source.shape()->members();
    }
    return {};
}

// An attribute that is missing or not a text does not match, even if its printed form would be the
// same.
bool hasTextAttribute(const ZLVMapFeature& shape, const std::string& key, const std::string& text) {
    const auto& value = shape.attribute(key);
    return value.isText() && value.textValue() == text;
}

} // namespace

// Looked up in the present style at each call and not stored, since a new style comes with new
// sources. Null means no style, no such source or a source of another type, so callers must test
// it.
std::shared_ptr<ZLVMapShapeSource> ZLVMapView::shapeSource(const char* identifier) const {
    const auto style = _mapboxView->style();
    return style ? std::dynamic_pointer_cast<ZLVMapShapeSource>(style->sourceWithIdentifier(identifier))
                 : nullptr;
}

// The one way custom feature shapes are changed. The list kept here is the master and the source
// gets a copy, so the list is updated even with no source there and addDefaultSources can show it
// later.
void ZLVMapView::setCustomFeatureShapes(std::vector<ZLVMapFeature> shapes) {
    _customFeatureShapes = std::move(shapes);
    if (const auto source = shapeSource(kCustomFeaturesSourceIdentifier)) {
        source->setShape(ZLVMapFeature::shapeCollection(_customFeatureShapes));
    }
}

// Draws the annotations in the custom source if a layer is given and that source exists, else in
// the plain one. An identifier is held in one of the two maps, not both, which removal and tap
// handling rely on. New shapes go after those present, and the source is set once at the end.
void ZLVMapView::addAnnotations(const std::vector<std::shared_ptr<ZLVMapViewAnnotation>>& annotations,
                                const std::shared_ptr<ZLVMapViewAnnotationLayer>& layer) {
    const auto customSource = layer ? shapeSource(kCustomAnnotationsSourceIdentifier) : nullptr;
    const auto source = customSource ? customSource : shapeSource(kAnnotationsSourceIdentifier);
    if (!source) {
        return;
    }
    auto& stored = customSource ? _customAnnotationsMapId : _annotationsMapId;
    const auto& other = customSource ? _annotationsMapId : _customAnnotationsMapId;
    // An annotation already on the map is drawn once: its earlier shape goes, in whichever source.
    std::set<std::string> identifiers;
    for (const auto& annotation : annotations) {
        if (annotation) {
            identifiers.insert(annotation->identifier());
            // An annotation that moves from the plain source to a layer, or back, has to leave the
            // other source, or it would be drawn twice.
            if (other.contains(annotation->identifier())) {
                removeAnnotationWithIdentifier(annotation->identifier());
            }
        }
    }
    std::vector<ZLVMapFeature> shapes = presentShapes(*source);
    // Earlier shapes with these identifiers are dropped, so adding an annotation again replaces it
    // and moves it to the end of the list.
    std::erase_if(shapes, [&](const ZLVMapFeature& shape) {
        return shape.identifier().isText() && identifiers.contains(shape.identifier().textValue());
    });
    const std::string customLayerId = layer ? ZLVMapLayer::styleLayerIdentifier(layer->identifier()) : "";
    // Maps an identifier to its place in shapes, for an identifier that occurs twice in one call.
    // With three shapes present and the identifiers A, B, A, the first A goes to index 3 and B to
    // 4; the second A then overwrites index 3, so five shapes remain and the last A wins.
    std::unordered_map<std::string, size_t> added;
    for (const auto& annotation : annotations) {
        if (!annotation) {
            continue;
        }
        const std::string identifier = annotation->identifier();
        stored[identifier] = annotation;
        ZLVMapFeature shape = annotation->feature();
        if (customSource) {
            // Annotations of different layers share one source, and this tag decides which layer
            // draws the shape. It is stored as well, so that it can be set again on a new style.
            shape.setAttribute(ZLVFeatureMapbox::kCustomLayerIdKey, customLayerId);
            _customAnnotationLayerIds[identifier] = customLayerId;
        }
        if (const auto found = added.find(identifier); found != added.end()) {
            shapes[found->second] = std::move(shape);
        } else {
            added.emplace(identifier, shapes.size());
            shapes.push_back(std::move(shape));
        }
    }
    source->setShape(ZLVMapFeature::shapeCollection(std::move(shapes)));
    if (customSource) {
        addAnnotationLayerStyle(*layer, *customSource);
    }
}

// Creates the layer on its first use and leaves an existing one untouched, so calling this for
// each batch of annotations is fine. The new layer copies its look from the style's annotation
// template; without that template, or if it is not a symbol layer, none is made.
void ZLVMapView::addAnnotationLayerStyle(const ZLVMapViewAnnotationLayer& layer,
                                         const ZLVMapShapeSource& source) {
    const auto style = _mapboxView->style();
    const std::string identifier = ZLVMapLayer::styleLayerIdentifier(layer.identifier());
    if (!style || style->layerWithIdentifier(identifier)) {
        return;
    }
    const auto templateLayer = style->layerWithIdentifier(kAnnotationsLayerIdentifier);
    if (!templateLayer || templateLayer->kind() != ZLVMapStyleLayer::Kind::symbol) {
        return;
    }
    auto styleLayer =
        std::make_shared<ZLVMapStyleLayer>(identifier, ZLVMapStyleLayer::Kind::symbol, source.identifier());
    ZLVSymbolLayerCopy::copySymbolProperties(*styleLayer, *templateLayer, layer, *style);
    // The source holds the shapes of several layers, so the predicate limits this layer to those
    // tagged with its own identifier.
    styleLayer->setPredicate(ZLVMapPredicate::equalTo(ZLVFeatureMapbox::kCustomLayerIdKey, identifier));
    // A layer made after the last setLevelFilter would otherwise show annotations of other levels
    // until the next change of level.
    ZLVMapLevelFilter::applyLevelFilter(*styleLayer, _currentLevelIndex.get(), _currentBuildingsIds.get());
    style->insertLayerAbove(styleLayer, templateLayer);
    // The order list keeps the style's identifier and the map below is keyed by the host's. Both
    // entries are needed for the layer to come back on a new style.
    _addedLayerOrder.push_back(identifier);
    _annotationLayersMapId[layer.identifier()] = std::move(styleLayer);
}

void ZLVMapView::removeAnnotation(const ZLVMapViewAnnotation& annotation) {
    removeAnnotationWithIdentifier(annotation.identifier());
}

// The annotation is taken out of the maps even if no source can be found, so it does not return
// with the next style. One map at most holds the identifier, which is why the second is tried
// after the first has failed. An unknown identifier changes nothing.
void ZLVMapView::removeAnnotationWithIdentifier(const std::string& identifier) {
    std::shared_ptr<ZLVMapShapeSource> source;
    if (_annotationsMapId.erase(identifier) > 0) {
        source = shapeSource(kAnnotationsSourceIdentifier);
    } else if (_customAnnotationsMapId.erase(identifier) > 0) {
        _customAnnotationLayerIds.erase(identifier);
        source = shapeSource(kCustomAnnotationsSourceIdentifier);
    } else {
        return;
    }
    if (!source || !source->shape() || source->shape()->kind() != ZLVMapFeature::Kind::shapeCollection) {
        return;
    }
    std::vector<ZLVMapFeature> shapes = presentShapes(*source);
    std::erase_if(shapes, [&](const ZLVMapFeature& shape) {
        return shape.identifier().isText() && shape.identifier().textValue() == identifier;
    });
    source->setShape(ZLVMapFeature::shapeCollection(std::move(shapes)));
}

// Empties both sources and removes the annotation layers as well, whereas
// removeAnnotationWithIdentifier leaves a layer in place. Custom layers and custom features are
// not touched.
void ZLVMapView::removeAllAnnotations() {
    if (const auto source = shapeSource(kAnnotationsSourceIdentifier)) {
        source->setShape(ZLVMapFeature::point({}));
    }
    _annotationsMapId.clear();
    if (const auto source = shapeSource(kCustomAnnotationsSourceIdentifier)) {
        source->setShape(ZLVMapFeature::point({}));
    }
    _customAnnotationsMapId.clear();
    _customAnnotationLayerIds.clear();
    if (const auto style = _mapboxView->style()) {
        for (const auto& [identifier, styleLayer] : _annotationLayersMapId) {
            style->removeLayer(styleLayer);
        }
    }
    // Has to come before the map is cleared, as the identifiers to strike from the order list are
    // read from its layers.
    for (const auto& [identifier, styleLayer] : _annotationLayersMapId) {
        std::erase(_addedLayerOrder, styleLayer->identifier());
    }
    _annotationLayersMapId.clear();
}

// Removes a layer together with the annotations drawn on it. Membership is read from the tag on
// the shapes in the source, so this does nothing while that source shows no shape collection.
void ZLVMapView::removeAnnotationLayer(const std::string& identifier) {
    const auto found = _annotationLayersMapId.find(identifier);
    const auto source = shapeSource(kCustomAnnotationsSourceIdentifier);
    if (found == _annotationLayersMapId.end() || !source || !source->shape() ||
        source->shape()->kind() != ZLVMapFeature::Kind::shapeCollection) {
        return;
    }
    const std::string customLayerId = ZLVMapLayer::styleLayerIdentifier(identifier);
    std::vector<ZLVMapFeature> kept;
    // Shapes with another tag are kept in their order. A shape of this layer is left out, and its
    // annotation is forgotten so that a new style does not draw it again.
    for (auto& shape : presentShapes(*source)) {
        if (!hasTextAttribute(shape, ZLVFeatureMapbox::kCustomLayerIdKey, customLayerId)) {
            kept.push_back(std::move(shape));
        } else if (shape.identifier().isText()) {
            _customAnnotationsMapId.erase(shape.identifier().textValue());
            _customAnnotationLayerIds.erase(shape.identifier().textValue());
        }
    }
    source->setShape(ZLVMapFeature::shapeCollection(std::move(kept)));
    if (const auto style = _mapboxView->style()) {
        style->removeLayer(found->second);
    }
    // The stored layer is still read here, so the map entry that holds it is erased last.
    std::erase(_addedLayerOrder, found->second->identifier());
    _annotationLayersMapId.erase(found);
}

// Adds a host layer that draws from the custom features source and records it for later styles.
// Nothing happens if the style already has the layer, or if the source or the symbol template is
// missing.
void ZLVMapView::addCustomLayer(const ZLVMapLayer& layer) {
    const auto style = _mapboxView->style();
    if (!style || style->layerWithIdentifier(layer.styleLayerIdentifier())) {
        return;
    }
    const auto source = shapeSource(kCustomFeaturesSourceIdentifier);
    const auto templateLayer = style->layerWithIdentifier(kAnnotationsLayerIdentifier);
    if (!source || !templateLayer || templateLayer->kind() != ZLVMapStyleLayer::Kind::symbol) {
        return;
    }
    const auto styleLayer = layer.mapboxLayerWithSource(*source);
    bool registeredIcon = false;
    AddedCustomLayer added{styleLayer, {}, nullptr};
    if (const auto* symbol = dynamic_cast<const ZLVMapSymbolLayer*>(&layer)) {
        const auto& name = symbol->iconImageName();
        // The icon is stored next to the layer when this call registers it with the style, so that
        // restoreAnnotationsAndCustomLayers can register it again on the next one.
        if (name && !name->empty() && !style->imageForName(*name) && symbol->iconImage()) {
            style->setImage(*name, symbol->iconImage());
            registeredIcon = true;
            added.iconName = *name;
            added.icon = symbol->iconImage();
        }
    }
    if (!registeredIcon && styleLayer->kind() == ZLVMapStyleLayer::Kind::symbol) {
        if (auto icon = templateLayer->property("iconImageName")) {
            styleLayer->setProperty("iconImageName", std::move(*icon));
        } else {
            styleLayer->removeProperty("iconImageName");
        }
    }
    ZLVMapLevelFilter::applyLevelFilter(*styleLayer, _currentLevelIndex.get(), _currentBuildingsIds.get());
    style->insertLayerAbove(styleLayer, templateLayer);
    _addedLayerOrder.push_back(styleLayer->identifier());
    _customLayers[styleLayer->identifier()] = std::move(added);
    // The list of marker layers is kept up while accessibility elements are refreshed at all, and
    // removeCustomLayer strikes the entry under the same condition.
    if (_refreshRate != ZLVMapViewAccessibilityElementsRefreshRate::none) {
        _markerLayerIdentifiers.push_back(styleLayer->identifier());
    }
    refreshMarkerAccessibilityElementsAfterLayerChange();
}

// Removes the layer, its shapes and the features that no other layer shows. Striking it from
// _customLayers and _addedLayerOrder is what keeps it from returning with the next style.
void ZLVMapView::removeCustomLayer(const std::string& identifier) {
    const auto style = _mapboxView->style();
    const std::string customLayerId = ZLVMapLayer::styleLayerIdentifier(identifier);
    const auto styleLayer = style ? style->layerWithIdentifier(customLayerId) : nullptr;
    if (!styleLayer || !shapeSource(kCustomFeaturesSourceIdentifier)) {
        return;
    }
    style->removeLayer(styleLayer);
    _customLayers.erase(customLayerId);
    std::erase(_addedLayerOrder, customLayerId);
    std::vector<ZLVMapFeature> kept;
    std::set<std::string> dropped;
    // Splits the shapes by their layer tag. Those kept are moved out of _customFeatureShapes,
    // which leaves spent entries behind, so setCustomFeatureShapes must follow to replace the
    // list.
    for (auto& shape : _customFeatureShapes) {
        if (!hasTextAttribute(shape, ZLVFeatureMapbox::kCustomLayerIdKey, customLayerId)) {
            kept.push_back(std::move(shape));
        } else if (const auto& fid = shape.attribute(ZLVFeatureMapbox::kIdentifierKey); fid.isText()) {
            dropped.insert(fid.textValue());
        }
    }
    // The layer's features are forgotten with it, unless another layer still shows the same feature.
    for (const auto& shape : kept) {
        if (const auto& fid = shape.attribute(ZLVFeatureMapbox::kIdentifierKey); fid.isText()) {
            dropped.erase(fid.textValue());
        }
    }
    for (const auto& fid : dropped) {
        _customFeaturesMapId.erase(fid);
    }
    setCustomFeatureShapes(std::move(kept));
    if (_refreshRate != ZLVMapViewAccessibilityElementsRefreshRate::none) {
        std::erase(_markerLayerIdentifiers, customLayerId);
    }
    refreshMarkerAccessibilityElementsAfterLayerChange();
}

// The layer must have been added first; features for an unknown layer are ignored. A feature on
// two layers has two shapes with different tags, but a single entry in _customFeaturesMapId.
void ZLVMapView::addCustomFeatures(const std::vector<std::shared_ptr<ZLVFeature>>& features,
                                   const std::string& layerIdentifier) {
    const auto style = _mapboxView->style();
    const std::string customLayerId = ZLVMapLayer::styleLayerIdentifier(layerIdentifier);
    if (!style || !style->layerWithIdentifier(customLayerId) ||
        !shapeSource(kCustomFeaturesSourceIdentifier)) {
        return;
    }
    std::vector<ZLVMapFeature> shapes = _customFeatureShapes;
    for (const auto& feature : features) {
        auto shape = feature ? ZLVFeatureMapbox::mapboxFeatureWithCustomLayerId(*feature, customLayerId)
                             : std::nullopt;
        // Skips null features and those that cannot be turned into a shape; the rest of the batch
        // is still added.
        if (!shape) {
            continue;
        }
        _customFeaturesMapId[feature->identifier()] = feature;
        // Set after the conversion, so it replaces a type code the feature may have brought along.
        // resolveTappedFeatures uses it to look the tap up among the custom features and not as a
        // point of interest.
        shape->setAttribute(ZLVFeatureMapbox::kTypeCodeKey, kCustomFeatureTypeCode);
        shapes.push_back(std::move(*shape));
    }
    setCustomFeatureShapes(std::move(shapes));
}

// Matches by feature identifier without regard to the layer, so a feature shown on several layers
// leaves them together. The layers themselves stay.
void ZLVMapView::removeCustomFeatures(const std::vector<std::shared_ptr<ZLVFeature>>& features) {
    if (!shapeSource(kCustomFeaturesSourceIdentifier)) {
        return;
    }
    std::set<std::string> identifiers;
    for (const auto& feature : features) {
        if (feature) {
            identifiers.insert(feature->identifier());
        }
    }
    // Kept shapes are moved out of _customFeatureShapes, so the call to setCustomFeatureShapes
    // below has to put a complete list back.
    std::vector<ZLVMapFeature> kept;
    for (auto& shape : _customFeatureShapes) {
        const auto& fid = shape.attribute(ZLVFeatureMapbox::kIdentifierKey);
        if (fid.isText() && identifiers.contains(fid.textValue())) {
            _customFeaturesMapId.erase(fid.textValue());
        } else {
            kept.push_back(std::move(shape));
        }
    }
    setCustomFeatureShapes(std::move(kept));
}

// Leaves the custom layers in the style; they draw nothing until features are added again.
void ZLVMapView::removeAllCustomFeatures() {
    if (!shapeSource(kCustomFeaturesSourceIdentifier)) {
        return;
    }
    _customFeaturesMapId.clear();
    setCustomFeatureShapes({});
}

// --- Filters and route

void ZLVMapView::setLevelFilter(int32_t levelIndex, const std::vector<int32_t>& buildingIds) {
    const auto style = _mapboxView->style();
    if (!style || buildingIds.empty()) {
        return;
    }
    _currentLevelIndex.set(levelIndex);
    _currentBuildingsIds.set(buildingIds);
    for (const auto& layer : style->layers()) {
        // Layers without the library's suffix belong to the rest of the map and keep their
        // visibility and predicate.
        if (isLibraryIdentifier(layer->identifier())) {
            layer->setVisible(true);
            ZLVMapLevelFilter::applyLevelFilter(*layer, levelIndex, buildingIds);
        }
    }
}

// Compares old and new before touching the layers, as a change goes through the predicates of the
// style's symbol layers. The new set is stored even without a style, and addDefaultSources applies
// it once there is one.
void ZLVMapView::setFilteredMarkerSet(std::optional<std::set<std::string>> markers) {
    const auto previous = std::move(_filteredMarkerSet);
    _filteredMarkerSet = std::move(markers);
    if (previous == _filteredMarkerSet) {
        return;
    }
    applyMarkerFilter();
}

void ZLVMapView::applyMarkerFilter() {
    const auto style = _mapboxView->style();
    if (!style) {
        return;
    }
    std::optional<std::vector<std::string>> identifiers;
    // An empty set is handled like no set: no identifiers are passed on, so it lifts the marker
    // filter and does not hide the markers.
    if (_filteredMarkerSet && !_filteredMarkerSet->empty()) {
        identifiers.emplace(_filteredMarkerSet->begin(), _filteredMarkerSet->end());
    }
    for (const auto& layer : style->layers()) {
        if (layer->kind() == ZLVMapStyleLayer::Kind::symbol && isLibraryIdentifier(layer->identifier())) {
            // Works on the layer's present predicate and replaces just the marker part, so other
            // conditions such as the level filter are carried over.
            layer->setPredicate(ZLVMapMarkerFilter::replaceMarkerFilter(identifiers, layer->predicate()));
        }
    }
}

// The old value is moved out before the new one is stored, because pathChanged needs both to see
// whether there is anything to do.
void ZLVMapView::setPath(std::optional<ZLVMapViewPath> path) {
    const auto previous = std::move(_path);
    _path = std::move(path);
    pathChanged(previous);
}

// An equal route, or none after none, changes nothing. A route with a drawable line is drawn. What
// remains, a route without such a line or none after one, clears the map. The accessibility
// element is refreshed after drawing or clearing, so it follows the same route.
void ZLVMapView::pathChanged(const std::optional<ZLVMapViewPath>& previous) {
    if (_path) {
        if (previous && *previous == *_path) {
            return;
        }
        if (_path->hasDrawableLine()) {
            drawPath(*_path);
            refreshPathAccessibilityElement();
            return;
        }
    } else if (!previous) {
        return;
    }
    clearPath();
    refreshPathAccessibilityElement();
}

// Expects a route with at least one drawable line; both callers check hasDrawableLine first.
void ZLVMapView::drawPath(const ZLVMapViewPath& path) {
    const auto style = _mapboxView->style();
    const auto source =
        style
            ? std::dynamic_pointer_cast<ZLVMapShapeSource>(style->sourceWithIdentifier(kPathSourceIdentifier))
            : nullptr;
    if (!source) {
        return;
    }
    // One line as a polyline; a route that visits the level several times as one multi-polyline of its
    // drawable lines (a lone point of a visit, such as a lift's node, draws nothing).
    std::vector<ZLVMapFeature> lines;
    for (const auto& coordinates : path.lines()) {
        // Lines of 5, 1 and 3 points give a multi-polyline of two lines; lines of 5 and 1 points
        // leave a single one, which becomes a plain polyline.
        if (coordinates.size() > 1) {
            lines.push_back(ZLVMapFeature::polyline(coordinates));
        }
    }
    ZLVMapFeature line = lines.size() == 1 ? std::move(lines.front()) : ZLVMapFeature::multiPolyline(lines);
    // The shape carries the level, building and site of the route, under the same keys that the
    // marker code reads from features.
    line.setAttributes({{"lvl", path.level().levelIndex()},
                        {"bid", path.level().buildingId()},
                        {"sid", path.level().siteId()}});
    source->setShape(std::move(line));
    if (const auto layer = style->layerWithIdentifier(kPathLayerIdentifier)) {
        // clearPath hides this layer, so drawing has to show it again.
        layer->setVisible(true);
    }
}

// Empties the source but leaves it and the layer in the style, so that the next drawPath finds
// both.
void ZLVMapView::clearPath() {
    const auto style = _mapboxView->style();
    if (!style) {
        return;
    }
    if (const auto source = std::dynamic_pointer_cast<ZLVMapShapeSource>(
            style->sourceWithIdentifier(kPathSourceIdentifier))) {
        source->setShape(std::nullopt);
    }
    if (const auto layer = style->layerWithIdentifier(kPathLayerIdentifier)) {
        layer->setVisible(false);
    }
}

std::shared_ptr<ZLVMapShapeSource> ZLVMapView::selectedMarkerSource() const {
    const auto style = _mapboxView->style();
    return style ? std::dynamic_pointer_cast<ZLVMapShapeSource>(
                       style->sourceWithIdentifier(kSelectedSourceIdentifier))
                 : nullptr;
}

// Reads the selection back from the shape drawn in the selected source and not from a member. No
// style, a shape that is not a point, or a point without a text fid gives none.
std::optional<std::string> ZLVMapView::selectedMarkerIdentifier() const {
    const auto source = selectedMarkerSource();
    if (!source || !source->shape() || source->shape()->kind() != ZLVMapFeature::Kind::point) {
        return std::nullopt;
    }
    const auto& identifier = source->shape()->attribute("fid");
    if (!identifier.isText()) {
        return std::nullopt;
    }
    return identifier.textValue();
}

// --- Taps and pans

std::shared_ptr<ZLVFeatureTypeCoordinator> ZLVMapView::featureTypeCoordinator() const {
    return _featureTypeCoordinator ? _featureTypeCoordinator : Zelvor::shared()->featureTypeCoordinator();
}

// Tries three answers in turn and stops at the first that fits: features drawn at the finger,
// features in the sources at that spot, and last a plain tap on the map.
void ZLVMapView::handleMapTapWithRecognizer(ZLVGestureRecognizer& recognizer) {
    const ZLVPoint point = recognizer.locationInView(_mapboxView.get());
    // Topmost first: the map lists what it draws from the bottom layer up.
    std::vector<ZLVMapFeature> drawn = _mapboxView->visibleFeaturesAtPoint(point);
    std::reverse(drawn.begin(), drawn.end());
    if (resolveTappedFeatures(drawn)) {
        return;
    }
    const ZLVLocationCoordinate2D coordinate = _mapboxView->convertPointToCoordinate(point);
    // Both corners are the same coordinate, so the area is a single point. This also reaches
    // shapes in the custom and tile sources that drew nothing under the finger.
    const auto underneath =
        queryFeatures(std::vector<std::string>{kSourceIdentifier, kCustomFeaturesSourceIdentifier},
                      std::nullopt, ZLVMapCoordinateBounds{coordinate, coordinate});
    if (resolveTappedFeatures(underneath)) {
        return;
    }
    if (const auto heard = delegate()) {
        heard->mapViewDidReceiveTap();
    }
}

// Takes the features in the order given and reports the first one it recognises, so one tap leads
// to one delegate call at most. True means that the tap is used up, even if no delegate is set.
// Features without a text type code and identifier are passed over.
bool ZLVMapView::resolveTappedFeatures(const std::optional<std::vector<ZLVMapFeature>>& features) {
    if (!features) {
        return false;
    }
    std::shared_ptr<ZLVFeatureTypeCoordinator> coordinator; // asked for only when a type code needs it
    bool coordinatorAsked = false;
    for (const auto& feature : *features) {
        const auto& typeCode = feature.attribute("typeCode");
        const auto& fid = feature.attribute(ZLVFeatureMapbox::kIdentifierKey);
        if (!typeCode.isText() || !fid.isText()) {
            continue;
        }
        const std::string& code = typeCode.textValue();
        const std::string& identifier = fid.textValue();
        if (code == ZLVMapViewAnnotation::kTypeCode || code == kCustomFeatureTypeCode) {
            // For both of these type codes the annotations are searched before the custom
            // features. The shared_ptr is a copy, so the annotation stays alive even if the
            // delegate removes it from the map.
            std::shared_ptr<ZLVMapViewAnnotation> annotation;
            if (const auto found = _annotationsMapId.find(identifier); found != _annotationsMapId.end()) {
                annotation = found->second;
            } else if (const auto custom = _customAnnotationsMapId.find(identifier);
                       custom != _customAnnotationsMapId.end()) {
                annotation = custom->second;
            }
            if (annotation) {
                if (const auto heard = delegate()) {
                    heard->mapViewDidTapAnnotation(annotation);
                }
                return true;
            }
            if (const auto found = _customFeaturesMapId.find(identifier);
                found != _customFeaturesMapId.end()) {
                const auto tapped = found->second; // the delegate may remove it from the map
                if (const auto heard = delegate()) {
                    heard->mapViewDidTapFeature(tapped);
                }
                return true;
            }
            // The feature is still drawn but no longer in the maps here, so the search goes on
            // with what lies below it.
            continue;
        }
        // The flag is separate from the pointer because the answer may be null, and a null answer
        // should not be asked for again with the next feature.
        if (!coordinatorAsked) {
            coordinator = featureTypeCoordinator();
            coordinatorAsked = true;
        }
        if (coordinator && coordinator->isTypeCode(code, kPoiTypeClass)) {
            if (const auto heard = delegate()) {
                heard->mapViewDidTapPoi(identifier);
            }
            return true;
        }
    }
    return false;
}

// Searches the sources for overlay features of the present level within the bounds. None means
// there is no style, an empty list that nothing was found. Missing bounds stand for the visible
// area, missing or empty layers for those of the whole style, and missing or empty sources for the
// tile source.
std::optional<std::vector<ZLVMapFeature>>
ZLVMapView::queryFeatures(const std::optional<std::vector<std::string>>& sources,
                          const std::optional<std::vector<std::string>>& layers,
                          const std::optional<ZLVMapCoordinateBounds>& bounds) const {
    const auto style = _mapboxView->style();
    if (!style) {
        return std::nullopt;
    }
    const ZLVMapCoordinateBounds area = bounds.value_or(_mapboxView->visibleCoordinateBounds());

    std::vector<std::shared_ptr<ZLVMapStyleLayer>> candidates;
    if (layers && !layers->empty()) {
        for (const auto& identifier : *layers) {
            // Identifiers unknown to the style are skipped. If none of them is known, no source
            // layer is left and the tile source contributes nothing.
            if (auto layer = style->layerWithIdentifier(identifier)) {
                candidates.push_back(std::move(layer));
            }
        }
    } else {
        candidates = style->layers();
    }
    // The source layers drawn at the present zoom level, each once, in the candidates' order.
    const double zoomLevel = _mapboxView->zoomLevel();
    std::vector<std::string> sourceLayers;
    for (const auto& layer : candidates) {
        // Both ends count: a layer for zoom 16 to 20 is in range at exactly 16 and at exactly 20.
        const bool inRange = zoomLevel <= layer->maximumZoomLevel() && zoomLevel >= layer->minimumZoomLevel();
        const std::string& sourceLayer = layer->sourceLayerIdentifier();
        if (inRange && !sourceLayer.empty() &&
            std::find(sourceLayers.begin(), sourceLayers.end(), sourceLayer) == sourceLayers.end()) {
            sourceLayers.push_back(sourceLayer);
        }
    }

    std::vector<std::shared_ptr<ZLVMapSource>> searched;
    if (sources && !sources->empty()) {
        for (const auto& identifier : *sources) {
            if (auto source = style->sourceWithIdentifier(identifier)) {
                searched.push_back(std::move(source));
            }
        }
    } else if (auto tiles = std::dynamic_pointer_cast<ZLVMapVectorTileSource>(
                   style->sourceWithIdentifier(kSourceIdentifier))) {
        searched.push_back(std::move(tiles));
    }

    // The level filter is part of the query itself, so features of other levels are left out even
    // though the sources hold them.
    const auto predicate =
        ZLVMapLevelFilter::levelAndBuildingPredicate(_currentLevelIndex.get(), _currentBuildingsIds.get());
    const std::set<std::string> sourceLayerSet(sourceLayers.begin(), sourceLayers.end());
    std::vector<ZLVMapFeature> found;
    for (const auto& source : searched) {
        std::vector<ZLVMapFeature> contributed;
        // Source layers exist in tile sources alone, so the layer and zoom selection above has no
        // effect on what a shape source contributes.
        if (const auto shapes = std::dynamic_pointer_cast<ZLVMapShapeSource>(source)) {
            contributed = shapes->featuresMatchingPredicate(predicate);
        } else if (const auto tiles = std::dynamic_pointer_cast<ZLVMapVectorTileSource>(source)) {
            // No source layer drawn asks for none: the tile source would take an empty set as all.
            if (!sourceLayerSet.empty()) {
                contributed = tiles->featuresInSourceLayers(sourceLayerSet, predicate);
            }
        }
        for (auto& feature : contributed) {
            if (feature.isOverlay() && feature.intersectsOverlayBounds(area)) {
                found.push_back(std::move(feature));
            }
        }
    }
    return found;
}

// Tells the delegate once per gesture that the user has really moved the map, then passes the
// event on to the base map. The end, cancellation or failure of the gesture rearms the report for
// the next one.
void ZLVMapView::handlePanGesture(ZLVGestureRecognizer& recognizer) {
    using State = ZLVGestureRecognizer::State;
    switch (recognizer.state()) {
    case State::ended:
    case State::cancelled:
    case State::failed:
        _currentPanTranslation.reset();
        _sgnificantPanGestureDetected = false;
        break;
    case State::changed:
        if (const auto* pan = dynamic_cast<const ZLVPanGestureRecognizer*>(&recognizer);
            pan && !_sgnificantPanGestureDetected) {
            const ZLVPoint translation = pan->translationInView(pan->view());
            const ZLVPoint velocity = pan->velocityInView(pan->view());
            // The recogniser measures the translation from the gesture's start: its own length is how
            // far the finger has moved (adding up the events would count the same movement again).
            _currentPanTranslation = translation;
            // Either measure is enough: a quick flick passes by its speed, a slow drag by its
            // distance. A translation of (30, 40) counts as 50 points, whatever its direction.
            const bool significant = std::hypot(velocity.x, velocity.y) > kSignificantPanVelocity ||
                                     std::hypot(translation.x, translation.y) > kSignificantPanTranslation;
            if (significant) {
                if (const auto heard = delegate()) {
                    heard->mapViewDidReceiveSignificantPanGesture();
                }
                // Later changes of the same gesture skip the whole test until the state is reset.
                _sgnificantPanGestureDetected = true;
            }
        }
        break;
    case State::possible:
    case State::began:
        break;
    }
    // Reached in every state, because the map needs the start and end of the gesture as well as
    // its changes.
    _mapboxView->handlePanGesture(recognizer);
}

// --- The user's position

void ZLVMapView::updateUserLocations(const std::vector<ZLVLocationFix>& locations) {
    if (locations.empty()) {
        return;
    }
    _lastLocationUpdate.set(locations.back());
    postToMainLoop([weakSelf = weakMapView(), locations] {
        const auto self = weakSelf.lock();
        if (const auto map = self ? self->_locationManager->delegate() : nullptr) {
            map->locationManagerDidUpdateLocations(*self->_locationManager, locations);
        }
    });
}

// Works as updateUserLocations does: stored right away, delivered on the main loop.
void ZLVMapView::updateUserHeading(const ZLVHeading& heading) {
    _lastHeadingUpdate.set(heading);
    postToMainLoop([weakSelf = weakMapView(), heading] {
        const auto self = weakSelf.lock();
        if (const auto map = self ? self->_locationManager->delegate() : nullptr) {
            map->locationManagerDidUpdateHeading(*self->_locationManager, heading);
        }
    });
}

// --- Camera

void ZLVMapView::setCenter(const ZLVLocationCoordinate2D& center, double zoomLevel, bool animated,
                           std::function<void()> completion) {
    _mapboxView->setCenterCoordinate(center, zoomLevel, _mapboxView->direction(), animated,
                                     std::move(completion));
}

void ZLVMapView::setVisibleBounds(const std::shared_ptr<const ZLVBoundingBox>& bounds, bool animated,
                                  std::function<void()> completion) {
    if (!bounds) {
        // With no bounds there is no movement to wait for, so the completion is called at once; a
        // caller that goes on from there would otherwise be stuck.
        if (completion) {
            completion();
        }
        return;
    }
    const ZLVCoordinate southWest = bounds->southWestCoordinate();
    const ZLVCoordinate northEast = bounds->northEastCoordinate();
    _mapboxView->setVisibleCoordinateBounds(
        {{southWest.latitude, southWest.longitude}, {northEast.latitude, northEast.longitude}}, {}, animated,
        std::move(completion));
}

// --- The map's callbacks

void ZLVMapView::mapViewWillStartLoadingMap(ZLVBaseMapView&) {
    startLoadingTimeOut(ZLVMapViewLoadingReason::tiles);
}

// Shows the map and reports the style, provided it is the site's own.
void ZLVMapView::mapViewDidFinishLoadingStyle(ZLVBaseMapView&, ZLVMapStyle& style) {
    if (!showsSiteStyle()) {
        return;
    }
    _mapboxView->setHidden(false);
    _isStyleJsonLoaded.set(true);
    if (const auto heard = delegate()) {
        heard->mapViewDidLoadStyle(*this);
    }
    if (_refreshRate != ZLVMapViewAccessibilityElementsRefreshRate::none) {
        // Rebuilt after the delegate call, so marker layers that the delegate added in it are
        // found in the style, and clearing first prevents double entries.
        _markerLayerIdentifiers.clear();
        for (const auto& layer : style.layers()) {
            if (layer->kind() == ZLVMapStyleLayer::Kind::symbol &&
                endsWithLibrarySuffix(layer->identifier())) {
                _markerLayerIdentifiers.push_back(layer->identifier());
            }
        }
    }
}

void ZLVMapView::mapViewWillStartRenderingMap(ZLVBaseMapView&) {
    _isMapBoundsReady.set(true);
}

// The value is stored even when false, as the tiles time-out and the accessibility refreshes read
// it. The time-out ends and the delegate hears of the finished load just when rendering is
// complete.
void ZLVMapView::mapViewDidFinishRenderingMap(ZLVBaseMapView&, bool fullyRendered) {
    if (!showsSiteStyle()) {
        return;
    }
    _isMapFullyRendered.set(fullyRendered);
    if (!fullyRendered) {
        return;
    }
    stopLoadingTimeOut();
    if (const auto heard = delegate()) {
        heard->mapViewDidFinishLoading();
    }
}

// Reports a pan as it starts; mapViewRegionDidChange reports the scrolled bounds once it is over.
void ZLVMapView::mapViewRegionWillChange(ZLVBaseMapView&, uint32_t reason, bool) {
    _isMapRegionChanging.set(true);
    if ((reason & ZLVMapCameraChangeReason::kGesturePan) != 0) {
        if (const auto heard = delegate()) {
            heard->mapViewDidReceivePan();
        }
    }
}

// Tells the delegate what kind of movement has ended. The reason is a set of bits and the tests
// are independent, so a change that carries both the pinch and the rotation bit is reported as a
// zoom and as a rotation.
void ZLVMapView::mapViewRegionDidChange(ZLVBaseMapView&, uint32_t reason, bool animated) {
    _isMapRegionChanging.set(false);
    if (const auto heard = delegate()) {
        heard->mapViewDidChangeRegion(animated);
    }
    // Marker frames are points on the screen, so they are out of date once the region has changed.
    if (_refreshRate == ZLVMapViewAccessibilityElementsRefreshRate::onRegionChange &&
        _isMapFullyRendered.get()) {
        refreshMarkerAccessibilityElements();
    }
    const uint32_t bits = reason & 0xFF;
    if ((bits & kZoomReasons) != 0) {
        if (const auto heard = delegate()) {
            heard->mapViewDidZoom(_mapboxView->zoomLevel());
        }
    }
    if ((bits & ZLVMapCameraChangeReason::kGesturePan) != 0) {
        const auto bounds = ZLVMapViewBounds::fromCoordinateBounds(_mapboxView->visibleCoordinateBounds());
        const auto heard = delegate();
        if (bounds && heard) {
            heard->mapViewDidScroll(bounds);
        }
    }
    if ((bits & kRotationReasons) != 0) {
        if (const auto heard = delegate()) {
            heard->mapViewDidRotate(_mapboxView->direction());
        }
    }
}

// The map's own element follows at each fully rendered frame, whatever the refresh rate; the rate
// governs the markers alone.
void ZLVMapView::mapViewDidFinishRenderingFrame(ZLVBaseMapView&, bool fullyRendered) {
    if (!fullyRendered) {
        return;
    }
    refreshMapAccessibilityElement();
    if (_refreshRate == ZLVMapViewAccessibilityElementsRefreshRate::onRenderedFrame &&
        _isMapFullyRendered.get()) {
        refreshMarkerAccessibilityElements();
    }
}

// Picks the view for an annotation: the user's own location comes first, then annotations that
// carry a marker. Null is returned for anything else.
std::shared_ptr<ZLVMapAnnotationView>
ZLVMapView::mapViewViewForAnnotation(ZLVBaseMapView& mapView,
                                     const std::shared_ptr<ZLVMapPointAnnotation>& annotation) {
    if (annotation && mapView.userLocation() && annotation == mapView.userLocation()) {
        return std::make_shared<ZLV3DUserAnnotationView>(_configurationManager);
    }
    const auto markerAnnotation = std::dynamic_pointer_cast<ZLVMapAnnotation>(annotation);
    const auto marker = markerAnnotation ? markerAnnotation->marker() : nullptr;
    if (!marker) {
        return nullptr;
    }
    // A view waiting for reuse under the marker's identifier is preferred, and a new one is made
    // when there is none.
    if (auto reused = mapView.dequeueReusableAnnotationViewWithIdentifier(marker->reuseIdentifier())) {
        return reused;
    }
    return marker->makeAnnotationView();
}

// --- Accessibility

namespace {

// What a marker's identifier shows of an attribute: a text as it is, anything else in its text form.
std::string plainText(const ZLVMapAttributeValue& value) {
    return value.isText() ? value.textValue() : value.description();
}

bool sameElements(const ZLVMapView::AccessibilityElements& a, const ZLVMapView::AccessibilityElements& b) {
    return a == b; // element by element, by identity, as the platform compares its element objects
}

} // namespace

// Writes the shortest text that reads back as the same number, with a point whatever the locale:
// 18 gives "18.0", 17.25 stays "17.25", and 1e+30 is left alone because of its "e" and "+".
std::string ZLVMapView::accessibilityNumberText(double number) {
    std::array<char, 64> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    std::string text(buffer.data(), written.ptr);
    // A whole number keeps one decimal (18.0); an exponent, infinity or NaN is left as written.
    if (text.find_first_not_of("-0123456789") == std::string::npos) {
        text += ".0";
    }
    return text;
}

// Null if the map shows no user, or if the view it has for the user is of another type.
std::shared_ptr<ZLV3DUserAnnotationView> ZLVMapView::userLocationView() const {
    const auto& user = _mapboxView->userLocation();
    return user ? std::dynamic_pointer_cast<ZLV3DUserAnnotationView>(
                      _mapboxView->viewForAnnotation(user.get()))
                : nullptr;
}

// Joins the parts into the one list the platform sees. The map, the markers and the route each
// have a stored list, so one can be rebuilt without working out the others.
void ZLVMapView::refreshAccessibilityElements() {
    std::vector<std::shared_ptr<ZLVAccessibility>> elements;
    if (auto user = userLocationView()) {
        elements.push_back(std::move(user));
    }
    for (const auto* list :
         {&_mapViewAccessoryElements, &_poiMarkerAccessoryElements, &_pathAccessoryElements}) {
        elements.insert(elements.end(), list->begin(), list->end());
    }
    setAccessibilityElements(std::move(elements));
}

// Describes the map to accessibility tools with its frame, its zoom level as value and the shown
// level as label.
void ZLVMapView::refreshMapAccessibilityElement() {
    auto element = std::make_shared<ZLVAccessibilityElement>(*this);
    element->setAccessibilityIdentifier("map-widget-map-view-map");
    element->setAccessibilityFrame(_mapboxView->accessibilityFrame());
    // Rounded to two decimals: 17.256 becomes 1725.6, then 1726, and is written as 17.26.
    const double zoom = std::round(_mapboxView->zoomLevel() * 100) / 100;
    element->setAccessibilityValue("Zoom Level: " + accessibilityNumberText(zoom));
    if (const auto source = accessibilityDataSource()) {
        std::string label;
        const auto level = source->level();
        const auto building = level ? level->building() : nullptr;
        const auto site = building ? building->site() : nullptr;
        // With site 12, building 34 and level 1 the label is "12.34.1". If one of the three is
        // missing the label is set to an empty text; without a data source no label is set.
        if (level && building && site) {
            label = std::to_string(site->internalIdentifier()) + "." +
                    std::to_string(building->internalIdentifier()) + "." + std::to_string(level->index());
        }
        element->setAccessibilityLabel(label);
    }
    const AccessibilityElements elements{element};
    const bool changed = !sameElements(elements, _mapViewAccessoryElements);
    _mapViewAccessoryElements = elements;
    if (changed) {
        refreshAccessibilityElements();
    }
}

// Builds one element for the whole route, with the line in view points as its path and the box
// around it as its frame. If the route has no point the list becomes empty, which removes the
// earlier element.
void ZLVMapView::refreshPathAccessibilityElement() {
    if (_refreshRate == ZLVMapViewAccessibilityElementsRefreshRate::none) {
        return;
    }
    AccessibilityElements elements;
    const bool hasPoint = _path && std::any_of(_path->lines().begin(), _path->lines().end(),
                                               [](const auto& coordinates) { return !coordinates.empty(); });
    if (hasPoint) {
        // One subpath per line of the route.
        ZLVBezierPath line;
        bool first = true;
        double left = 0;
        double top = 0;
        double right = 0;
        double bottom = 0;
        for (const auto& coordinates : _path->lines()) {
            for (size_t i = 0; i < coordinates.size(); ++i) {
                const ZLVPoint point = _mapboxView->convertCoordinateToPoint(coordinates[i]);
                if (i == 0) {
                    line.moveToPoint(point);
                } else {
                    line.addLineToPoint(point);
                }
                // The first point sets all four edges. Starting from the zeros instead would
                // stretch the box to the view's corner. Points (40, 100) and (90, 60) give left
                // 40, top 60, width 50 and height 40.
                if (first) {
                    left = right = point.x;
                    top = bottom = point.y;
                    first = false;
                } else {
                    left = std::min(left, point.x);
                    right = std::max(right, point.x);
                    top = std::min(top, point.y);
                    bottom = std::max(bottom, point.y);
                }
            }
        }
        auto element = std::make_shared<ZLVAccessibilityElement>(*this);
        element->setAccessibilityIdentifier("map-widget-path-drawing-line");
        element->setAccessibilityFrame({left, top, right - left, bottom - top});
        element->setAccessibilityPath(std::move(line));
        element->setAccessibilityLabel("Direction degrees:  " +
                                       accessibilityNumberText(_mapboxView->direction()));
        elements.push_back(std::move(element));
    }
    const bool changed = !sameElements(elements, _pathAccessoryElements);
    _pathAccessoryElements = std::move(elements);
    if (changed) {
        refreshAccessibilityElements();
    }
}

// Covers the onRegionChange rate, where adding or removing a layer moves no region and would go
// unnoticed. At the onRenderedFrame rate mapViewDidFinishRenderingFrame does this work.
void ZLVMapView::refreshMarkerAccessibilityElementsAfterLayerChange() {
    if (_refreshRate == ZLVMapViewAccessibilityElementsRefreshRate::onRegionChange &&
        _isMapFullyRendered.get()) {
        refreshMarkerAccessibilityElements();
    }
}

// Makes an element for each marker visible in the marker layers. Callers check that the map is
// fully rendered first, as the query asks for what is drawn.
void ZLVMapView::refreshMarkerAccessibilityElements() {
    std::set<std::string> layers(_markerLayerIdentifiers.begin(), _markerLayerIdentifiers.end());
    // Annotation layers are not entered in _markerLayerIdentifiers when they are added, so their
    // style identifiers are built here. The set drops those already found in the style.
    for (const auto& [identifier, styleLayer] : _annotationLayersMapId) {
        layers.insert("layer_" + identifier + kIdentifierSuffix);
    }
    AccessibilityElements elements;
    // No marker layer asks for no feature: the map's query would take an empty set as every layer.
    const auto features = layers.empty() ? std::vector<ZLVMapFeature>{}
                                         : _mapboxView->visibleFeaturesInRect(_mapboxView->frame(), layers);
    // Asked for only when a type code needs it.
    std::shared_ptr<ZLVFeatureTypeCoordinator> coordinator = _featureTypeCoordinator;
    const auto isPointOfInterest = [&](const std::string& code) {
        if (!coordinator) {
            coordinator = Zelvor::shared()->featureTypeCoordinator();
        }
        return coordinator && coordinator->isTypeCode(code, 1);
    };
    for (const auto& feature : features) {
        const auto& typeCode = feature.attribute("typeCode");
        if (!typeCode.isText()) {
            continue;
        }
        const std::string& code = typeCode.textValue();
        const bool marker = code == "custom_annotation" || code == "custom_feature" ||
                            code == "selected_annotation" || isPointOfInterest(code);
        // The element's identifier is built from these four attributes, so a marker that lacks one
        // gets no element.
        if (!marker || !feature.attribute("fid").isText() || !feature.hasAttribute("bid") ||
            !feature.hasAttribute("sid") || !feature.hasAttribute("lvl")) {
            continue;
        }
        // With sid "12", bid "34", lvl "1" and fid "abc" the identifier reads
        // "poiMarker-12.34.1-[abc]".
        auto element = std::make_shared<ZLVAccessibilityElement>(*this);
        element->setAccessibilityIdentifier(
            "poiMarker-" + plainText(feature.attribute("sid")) + "." + plainText(feature.attribute("bid")) +
            "." + plainText(feature.attribute("lvl")) + "-[" + feature.attribute("fid").textValue() + "]");
        if (const auto& name = feature.attribute("name"); name.isText()) {
            element->setAccessibilityLabel(name.textValue());
        }
        const ZLVPoint point = _mapboxView->convertCoordinateToPoint(feature.coordinate());
        // A box of 20 by 20 points centred on the marker, whatever the size of its icon: a marker
        // at (100, 50) gets its corner at (90, 40).
        element->setAccessibilityFrame({point.x - 10, point.y - 10, 20, 20});
        elements.push_back(std::move(element));
    }
    const bool changed = !sameElements(elements, _poiMarkerAccessoryElements);
    _poiMarkerAccessoryElements = std::move(elements);
    if (changed) {
        refreshAccessibilityElements();
    }
}
