/*
 * Connects a host application to a map view: requests go to the map view, its mapboxView or the
 * camera, and the map view's reports come back as listener events. Events pass through deliver,
 * route, marker, layer and feature changes through addMainQueueOperation; both hold the controller
 * weakly, so work that outlives it does nothing. A new displayed level refilters the map, redraws
 * the route and is announced to listeners. Focus and scroll requests made before the map is fully
 * rendered wait in a one-place slot, which mapViewDidFinishLoading empties.
 */
#include "ui/map/ZLVMapViewController.h"

#include "api/ZLVMainQueueDispatch.h"
#include "api/Zelvor.h"
#include "api/managers/ZLVConfigurationManager.h"
#include "api/managers/ZLVPoiManager.h"
#include "api/managers/ZLVSiteManager.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVFeature.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVLocation.h"
#include "api/model/ZLVPath.h"
#include "api/model/ZLVPathNode.h"
#include "api/model/ZLVPoi.h"
#include "api/model/ZLVSite.h"
#include "engine/core/__ZLVLogger.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/map/ZLVBaseMapView.h"
#include "platform/map/ZLVMapShapeSource.h"
#include "platform/ui/graphics/ZLVColor.h"
#include "ui/categories/ZLVLevelZelvor.h"
#include "ui/categories/ZLVViewZelvor.h"
#include "ui/map/ZLVFeatureMapViewMarker.h"
#include "ui/map/ZLVMapLayer.h"
#include "ui/map/ZLVMapMarkerViewsVisibilityHandler.h"
#include "ui/map/ZLVMapView.h"
#include "ui/map/ZLVMapViewAnnotation.h"
#include "ui/map/ZLVMapViewBounds.h"
#include "ui/map/ZLVMapViewCamera.h"
#include "ui/map/ZLVSiteDetector.h"
#include "ui/map/ZLVSiteGeometryManager.h"

#include <algorithm>

namespace {

// Copies the two numbers without checking them. Callers depend on a later test: centerMap ignores
// an invalid coordinate, and scrollToLocation asks isValid() itself.
ZLVLocationCoordinate2D mapCoordinate(const ZLVCoordinate& coordinate) {
    return {coordinate.latitude, coordinate.longitude};
}

} // namespace

// Takes the managers the shared library has at this moment. One that is still null is held as
// null, and joinLibraryManagers can fill it in later.
std::shared_ptr<ZLVMapViewController> ZLVMapViewController::create() {
    const auto library = Zelvor::shared();
    return create(library->configurationManager(), library->siteManager(), library->poiManager());
}

std::shared_ptr<ZLVMapViewController>
ZLVMapViewController::create(std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager,
                             std::shared_ptr<ZLVSiteManagerInterface> siteManager,
                             std::shared_ptr<ZLVPoiManagerInterface> poiManager,
                             std::shared_ptr<ZLVMapResourceLoader> loader) {
    std::shared_ptr<ZLVMapViewController> controller(new ZLVMapViewController(
        std::move(configurationManager), std::move(siteManager), std::move(poiManager), std::move(loader)));
    // Has to wait until the shared pointer owns the controller: setUp calls self(), and
    // shared_from_this throws std::bad_weak_ptr on an object that no shared_ptr owns.
    controller->setUp();
    return controller;
}

// The configuration manager is copied into the member and the parameter then moved into the map
// view, so that both get it. Members are initialised in the order of their declaration, so
// `_mapView` has to be declared after `_configurationManager`; the other way round the member
// could copy a pointer already moved from.
ZLVMapViewController::ZLVMapViewController(
    std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager,
    std::shared_ptr<ZLVSiteManagerInterface> siteManager, std::shared_ptr<ZLVPoiManagerInterface> poiManager,
    std::shared_ptr<ZLVMapResourceLoader> loader)
    : _configurationManager(configurationManager), _siteManager(std::move(siteManager)),
      _poiManager(std::move(poiManager)),
      _mapView(ZLVMapView::create({}, std::move(configurationManager), std::move(loader))) {}

ZLVMapViewController::~ZLVMapViewController() = default;

// Valid only while a shared_ptr owns the controller, so not from the constructor or the
// destructor.
std::shared_ptr<ZLVMapViewController> ZLVMapViewController::self() {
    return std::static_pointer_cast<ZLVMapViewController>(shared_from_this());
}

// For work that is stored or posted. A strong capture in `_pendingMapActionBlock` would make the
// controller own itself, and one in a posted operation would keep it alive until the operation
// ran.
std::weak_ptr<ZLVMapViewController> ZLVMapViewController::weakSelf() {
    return self();
}

// Runs once, from create. The geometry manager, camera and site detector are made before the
// delegate is set, so a report from the map view finds them in place. The marker handler is not
// made here; it comes with the first loaded style.
void ZLVMapViewController::setUp() {
    const auto me = self();
    _siteGeometryManager = ZLVSiteGeometryManager::create(_mapView, _siteManager, _configurationManager);
    _camera = ZLVMapViewCamera::create(me);
    _siteDetector = std::make_shared<ZLVSiteDetector>(me);
    setAutomaticallyAdjustsScrollViewInsets(false);
    setDefinesPresentationContext(true);
    _mapView->setDelegate(me);
    _mapView->setAccessibilityDataSource(me);
    _mapView->setAccessibilityIdentifier(kMapViewAccessibilityIdentifier);
    _mapView->setIsAccessibilityElement(false);
    // Without a manager the registration is left to joinLibraryManagers, which does it when it
    // takes one over.
    if (_configurationManager) {
        _configurationManager->addListener(me);
    }
}

// Fills in the managers that were null so far and leaves those already held alone, so a call that
// finds nothing new changes nothing. For example, with a configuration manager held and a site
// manager newly found, the geometry manager is rebuilt but the controller is not registered as a
// configuration listener a second time.
void ZLVMapViewController::joinLibraryManagers() {
    const auto library = Zelvor::shared();
    // Takes `found` for a manager not held yet; whether it did.
    const auto join = [](auto& held, auto found) {
        if (held || !found) {
            return false;
        }
        held = std::move(found);
        return true;
    };
    const bool configurationJoined = join(_configurationManager, library->configurationManager());
    const bool sitesJoined = join(_siteManager, library->siteManager());
    // The result is not needed: nothing is built over this manager, and poiWithIdentifier reads
    // the member on each lookup.
    join(_poiManager, library->poiManager());
    if (configurationJoined) {
        _configurationManager->addListener(self());
        _mapView->joinConfigurationManager(_configurationManager);
    }
    if (configurationJoined || sitesJoined) {
        // Its geometry was made over the managers it had then.
        _siteGeometryManager = ZLVSiteGeometryManager::create(_mapView, _siteManager, _configurationManager);
    }
}

void ZLVMapViewController::viewDidLoad() {
    ZLVViewController::viewDidLoad();
    const auto root = view();
    root->setBackgroundColor(ZLVColor::white());
    // Comes before the constraints, which tie the map view to its superview and so need it to have
    // one.
    root->addSubview(_mapView);
    // Left on, the autoresizing mask would be turned into constraints of its own that compete with
    // those added next.
    _mapView->setTranslatesAutoresizingMaskIntoConstraints(false);
    ZLVViewZelvor::zlv_addContraintsToSuperviewWithInsets(*_mapView, {}, false);
    _mapView->loadStyle();
}

// --- Delivery and the main operation queue

void ZLVMapViewController::deliver(Event event) {
    // The listener manager and the controller are both captured weakly, so an event that outlives
    // either of them is dropped. An event should capture its data by value, because the frame that
    // built it may be gone when it runs.
    ZLVDispatchAsyncOnMainQueue([weakManager = std::weak_ptr(_listenerManager), weakController = weakSelf(),
                                 event = std::move(event)] {
        const auto manager = weakManager.lock();
        if (!manager || !weakController.lock()) {
            return;
        }
        // The check above keeps no owner, so the controller is locked again for each listener. If
        // it ends during the round, the listeners still to come get no call.
        manager->notifyListeners([weakController, event](ZLVMapEventsListener& listener) {
            if (const auto controller = weakController.lock()) {
                event(listener, *controller);
            }
        });
    });
}

// Runs `work` on the main loop with the controller locked for the length of the call. Work should
// use the reference it is given and not capture `this`, which may be gone by then. Without an
// installed loop the work is logged and dropped, not kept for later.
void ZLVMapViewController::addMainQueueOperation(std::function<void(ZLVMapViewController& controller)> work) {
    const auto loop = ZLVMainLoop::installed();
    if (!loop) {
        ZLV_LOG_ERROR("Map view controller: no main loop is installed, the map operation is dropped");
        return;
    }
    loop->addOperation([weakController = weakSelf(), work = std::move(work)] {
        if (const auto controller = weakController.lock()) {
            work(*controller);
        }
    });
}

// --- Displayed level and tracking mode

void ZLVMapViewController::setLevel(std::shared_ptr<ZLVLevel> level) {
    // The old level is moved out first so that levelChanged can compare it with the new one, which
    // is already in `_level` when the filters, the route and the listeners read it.
    auto previous = std::move(_level);
    _level = std::move(level);
    levelChanged(previous);
}

// The marker handler hears of every assignment, the rest only of a real change: a null level, or
// one equal to the previous, ends after the handler's update and sends no event.
void ZLVMapViewController::levelChanged(const std::shared_ptr<ZLVLevel>& previous) {
    if (_markerViewsVisibilityHandler) {
        _markerViewsVisibilityHandler->setLevel(_level);
    }
    if (!_level || (previous && previous->isEqual(*_level))) {
        return;
    }
    applyLevelFilters(*_level);
    // The route is cut to the displayed level, so the same path has to be split again for the new
    // one.
    updatePathOnMap(_path.get());
    deliver([level = _level](ZLVMapEventsListener& listener, ZLVMapViewController& map) {
        listener.mapDidChangeLevel(map, level);
    });
}

// The filter names every building of the site, not just the level's own, so one level index
// applies to the whole site. For a level with index 2 in a site with buildings 7, 8 and 9 it is
// index 2 with {7, 8, 9}. Without a site it names the level's building alone, and without a
// building the list is empty.
void ZLVMapViewController::applyLevelFilters(const ZLVLevel& level) {
    const auto building = level.building();
    const auto site = building ? building->site() : nullptr;
    std::vector<int32_t> buildingIds;
    if (site) {
        for (const auto& member : site->buildings()) {
            buildingIds.push_back(member->internalIdentifier());
        }
    } else if (building) {
        buildingIds.push_back(building->internalIdentifier());
    }
    _mapView->setLevelFilter(level.index(), buildingIds);
}

// Setting the mode already in force sends no event. The new mode is stored before the event is
// handed over, since the event captures only the previous mode and reads the current one from the
// controller when it runs.
void ZLVMapViewController::setMapTrackingMode(ZLVMapTrackingMode mode) {
    const ZLVMapTrackingMode previous = _mapTrackingMode;
    _mapTrackingMode = mode;
    if (previous == mode) {
        return;
    }
    deliver([previous](ZLVMapEventsListener& listener, ZLVMapViewController& map) {
        listener.mapDidChangeMapTrackingMode(map, previous, map.mapTrackingMode());
    });
}

// --- The map's properties

bool ZLVMapViewController::isMapFullyRendered() const {
    return _mapView->isMapFullyRendered();
}

double ZLVMapViewController::zoomLevel() const {
    return _mapView->mapboxView()->zoomLevel();
}

// Jumps without animation and needs no camera, unlike the overload that takes `animated`.
void ZLVMapViewController::setZoomLevel(double zoomLevel) {
    _mapView->mapboxView()->setZoomLevel(zoomLevel, false);
}

double ZLVMapViewController::minimumZoomLevel() const {
    return _mapView->mapboxView()->minimumZoomLevel();
}

void ZLVMapViewController::setMinimumZoomLevel(double zoomLevel) {
    _mapView->mapboxView()->setMinimumZoomLevel(zoomLevel);
}

double ZLVMapViewController::maximumZoomLevel() const {
    return _mapView->mapboxView()->maximumZoomLevel();
}

// A level above the cap is stored as the cap, so maximumZoomLevel() can return less than was asked
// for. Lower levels pass unchanged.
void ZLVMapViewController::setMaximumZoomLevel(double zoomLevel) {
    _mapView->mapboxView()->setMaximumZoomLevel(std::min(zoomLevel, ZLVMapView::kMaximumZoomLevelCap));
}

// Without a camera the answer is 0, which drops out of the std::max in scrollToLocation and leaves
// the level that fits the building.
double ZLVMapViewController::defaultLocationZoomLevel() const {
    return _camera ? _camera->defaultLocationZoomLevel() : 0;
}

void ZLVMapViewController::setDefaultLocationZoomLevel(double zoomLevel) {
    if (_camera) {
        _camera->setDefaultLocationZoomLevel(zoomLevel);
    }
}

double ZLVMapViewController::rotationalDirection() const {
    return _mapView->mapboxView()->direction();
}

ZLVMapViewAccessibilityElementsRefreshRate ZLVMapViewController::mapAccessibilityElementsRefreshRate() const {
    return _mapView->mapAccessibilityElementsRefreshRate();
}

void ZLVMapViewController::setMapAccessibilityElementsRefreshRate(
    ZLVMapViewAccessibilityElementsRefreshRate rate) {
    _mapView->setMapAccessibilityElementsRefreshRate(rate);
}

std::shared_ptr<ZLVMapViewBounds> ZLVMapViewController::visibleCoordinateBounds() const {
    return ZLVMapViewBounds::fromCoordinateBounds(_mapView->mapboxView()->visibleCoordinateBounds());
}

// An absent set and an empty set are different values here, and each is handed to the map view as
// given.
std::optional<std::set<std::string>> ZLVMapViewController::filteredPoiSet() const {
    return _mapView->filteredMarkerSet();
}

void ZLVMapViewController::setFilteredPoiSet(std::optional<std::set<std::string>> pois) {
    _mapView->setFilteredMarkerSet(std::move(pois));
}

// --- Route

void ZLVMapViewController::setCurrentPath(std::shared_ptr<ZLVPath> path) {
    // The path is kept as well as drawn, because levelChanged draws it again for each new level.
    // With a level displayed, a null path is drawn as a path without lines.
    _path.set(std::move(path));
    updatePathOnMap(_path.get());
}

void ZLVMapViewController::updatePathOnMap(const std::shared_ptr<ZLVPath>& path) {
    // With no displayed level there is nothing to match the nodes against, so the map's path is
    // removed.
    if (!_level) {
        addMainQueueOperation(
            [](ZLVMapViewController& controller) { controller._mapView->setPath(std::nullopt); });
        return;
    }
    const ZLVMapViewLevel displayed = ZLVMapViewLevel::fromLevel(*_level);
    // Each run of consecutive nodes on the displayed level, matched by level index and building: a
    // route that leaves the level (a lift ride) and comes back has two, and a building that shares the
    // index is another level.
    std::vector<ZLVMapViewPath::Line> lines;
    // With level A displayed, nodes on A, A, B, B, A give two lines: the first two nodes, and the
    // last one alone. Joining them would draw a stretch the route does not cover on this level.
    ZLVMapViewPath::Line run;
    // A null path gives an empty list. The list the conditional yields is a temporary, which the
    // range-for keeps alive until the loop ends.
    for (const auto& node : path ? path->nodes() : ZLVPath::NodeList{}) {
        const auto location = node ? node->location() : nullptr;
        const auto level = location ? location->level() : nullptr;
        // A null node, or one without a location or level, counts as off the level and so ends the
        // current run.
        const bool onLevel = level && level->index() == displayed.levelIndex() &&
                             ZLVMapViewLevel::fromLevel(*level).buildingId() == displayed.buildingId();
        if (onLevel) {
            run.push_back(mapCoordinate(location->coordinate()));
        } else if (!run.empty()) {
            lines.push_back(std::move(run));
            // A moved-from vector has no specified content; clearing it makes it a valid empty run
            // for the next stretch.
            run.clear();
        }
    }
    // A route that ends on the displayed level has no later node to close its last run, so it is
    // closed here.
    if (!run.empty()) {
        lines.push_back(std::move(run));
    }
    // The lines are complete before the operation is queued, so drawing does not read `_path` or
    // `_level`, which may have changed by then.
    addMainQueueOperation([drawn = ZLVMapViewPath::withLines(std::move(lines), displayed)](
                              ZLVMapViewController& controller) { controller._mapView->setPath(drawn); });
}

// --- Points of interest

void ZLVMapViewController::focusPoi(const std::shared_ptr<ZLVPoi>& poi, bool shouldZoom) {
    // Tracking ends first; otherwise the camera would go on following the user and pull the map
    // away from the point of interest. This happens even when the request has to wait or `poi` is
    // null.
    setMapTrackingMode(ZLVMapTrackingMode::noTracking);
    if (!isMapFullyRendered()) {
        // The slot holds one action, so a later focus or scroll request replaces this one. The
        // point of interest is held strongly so that it is still there when the map is rendered.
        _pendingMapActionBlock = [weakController = weakSelf(), poi, shouldZoom] {
            if (const auto controller = weakController.lock()) {
                controller->focusPoi(poi, shouldZoom);
            }
        };
        return;
    }
    if (!poi) {
        return;
    }
    // With zoom, scrollToLocation picks a level that fits the building and may switch the
    // displayed level. Without it the map is only centred, and the current zoom is passed along
    // because centerMap would otherwise use the default one.
    if (shouldZoom) {
        scrollToLocation(poi, true);
    } else if (_camera) {
        if (const auto location = poi->location()) {
            _camera->centerMap(mapCoordinate(location->coordinate()), zoomLevel());
        }
    }
    highlightPoi(poi);
}

// Brings the map to the level of the point of interest when another level is displayed, then makes
// the point the content of the selected marker source. The camera is not moved; focusPoi does that
// beforehand.
void ZLVMapViewController::highlightPoi(const std::shared_ptr<ZLVPoi>& poi) {
    if (!poi) {
        return;
    }
    const auto location = poi->location();
    const auto poiLevel = location ? location->level() : nullptr;
    if (_level && poiLevel && !poiLevel->isEqual(*_level)) {
        setLevel(poiLevel);
    }
    // Set before the source is looked up, so the accessibility state is updated even when the map
    // has no selected marker source.
    _mapView->setAccessibilityValue(kHighlightAccessibilityValue);
    _mapView->setAccessibilityLabel(poi->identifier());
    const auto source = _mapView->selectedMarkerSource();
    if (!source) {
        return;
    }
    const ZLVFeatureMapViewMarker marker(poi);
    ZLVMapFeature point = ZLVMapFeature::point(marker.coordinate());
    point.setIdentifier(marker.identifier());
    point.setAttribute("fid", marker.identifier());
    // A marker without a map level gets none of the three level attributes, rather than made-up
    // values.
    if (const auto mapLevel = marker.mapLevel()) {
        point.setAttribute("lvl", mapLevel->levelIndex());
        point.setAttribute("bid", mapLevel->buildingId());
        point.setAttribute("sid", mapLevel->siteId());
    }
    point.setAttribute("typeCode", poi->typeCode());
    if (const auto name = marker.text()) {
        point.setAttribute("name", *name);
    }
    source->setShape(std::move(point));
}

void ZLVMapViewController::unhighlightPoi() {
    _mapView->setAccessibilityValue(kUnhighlightAccessibilityValue);
    if (const auto source = _mapView->selectedMarkerSource()) {
        // The source keeps a shape, but a bare point without identifier or attributes takes the
        // place of the highlighted one.
        source->setShape(ZLVMapFeature::point({}));
    }
}

// The controller keeps no record of the highlight: the identifier is read back from the map view
// and looked up in the displayed level's site. The result is therefore null when no level is
// displayed, even if the map view has an identifier.
std::shared_ptr<ZLVPoi> ZLVMapViewController::highlightedPoi() const {
    const auto identifier = _mapView->selectedMarkerIdentifier();
    return identifier ? poiWithIdentifier(*identifier) : nullptr;
}

// Searches only the site that the displayed level belongs to. A missing level, manager, building
// or site gives null, which mapViewDidTapPoi treats as a tap on the plain map.
std::shared_ptr<ZLVPoi> ZLVMapViewController::poiWithIdentifier(const std::string& identifier) const {
    if (!_level || !_poiManager) {
        return nullptr;
    }
    const auto building = _level->building();
    const auto site = building ? building->site() : nullptr;
    return site ? _poiManager->poisForSiteWithIdentifier(site, identifier) : nullptr;
}

// Brings the map to the object's location, switching the displayed level if needed. A location
// without a building, or a building with no fitting zoom level, leaves both the level and the map
// unchanged.
void ZLVMapViewController::scrollToLocation(const std::shared_ptr<ZLVLocationAware>& object, bool forceZoom) {
    const auto location = object ? object->location() : nullptr;
    if (!isMapFullyRendered()) {
        _pendingMapActionBlock = [weakController = weakSelf(), object, forceZoom] {
            if (const auto controller = weakController.lock()) {
                controller->scrollToLocation(object, forceZoom);
            }
        };
        return;
    }
    const auto building = location ? location->building() : nullptr;
    if (!building || !_siteGeometryManager) {
        return;
    }
    const auto fitting = _siteGeometryManager->zoomLevelToFitBuilding(*building);
    if (!fitting) {
        return;
    }
    // The target is the closer of the level that fits the building and the default one. With a fit
    // of 17.5 and a default of 19 it is 19: a map at 18 zooms in to 19, while a map at 20 stays at
    // 20 unless `forceZoom` brings it back to 19.
    const double target = std::max(*fitting, defaultLocationZoomLevel());
    const auto locationLevel = location->level();
    if (!ZLVLevelZelvor::isSameLevel(locationLevel, _level)) {
        // The one-argument overload changes the level without moving the map, so the centring
        // below is the only movement.
        setLevel(locationLevel);
    }
    const auto& mapbox = _mapView->mapboxView();
    const double zoom = target > mapbox->zoomLevel() || forceZoom ? target : mapbox->zoomLevel();
    const ZLVLocationCoordinate2D coordinate = mapCoordinate(location->coordinate());
    if (_camera && coordinate.isValid()) {
        mapbox->setCenterCoordinate(coordinate, zoom, mapbox->direction(), true);
    }
}

// --- Moving the map

void ZLVMapViewController::scrollToCoordinate(const ZLVLocationCoordinate2D& coordinate) {
    // The flag and the tracking mode are both cleared before the move, since a camera still
    // following the user would bring the map back to them.
    _shouldAutoSwitchToLocationTracking = false;
    setMapTrackingMode(ZLVMapTrackingMode::noTracking);
    if (_camera) {
        // Passing the current zoom level keeps it; with that argument left out, centerMap would
        // change to the default location zoom.
        _camera->centerMap(coordinate, zoomLevel());
    }
}

void ZLVMapViewController::scrollToCoordinate(const ZLVLocationCoordinate2D& coordinate, double zoomLevel) {
    _shouldAutoSwitchToLocationTracking = false;
    setMapTrackingMode(ZLVMapTrackingMode::noTracking);
    // This path goes to the map directly and bypasses centerMap with its own validity test, so the
    // coordinate is tested here.
    if (_camera && coordinate.isValid()) {
        const auto& mapbox = _mapView->mapboxView();
        mapbox->setCenterCoordinate(coordinate, zoomLevel, mapbox->direction(), true);
    }
}

void ZLVMapViewController::zoomToCoordinate(const ZLVLocationCoordinate2D& coordinate) {
    _shouldAutoSwitchToLocationTracking = false;
    setMapTrackingMode(ZLVMapTrackingMode::noTracking);
    if (_camera) {
        // No zoom level is passed on purpose: centerMap then uses the default location zoom, which
        // is what sets this method apart from scrollToCoordinate.
        _camera->centerMap(coordinate);
    }
}

void ZLVMapViewController::setZoomLevel(double zoomLevel, bool animated) {
    if (_camera) {
        _mapView->mapboxView()->setZoomLevel(zoomLevel, animated);
    }
}

void ZLVMapViewController::rotateToDirection(double direction, bool animated) {
    _mapView->mapboxView()->setDirection(direction, animated);
}

void ZLVMapViewController::resetNorth() {
    _mapView->mapboxView()->resetNorth();
}

// Shows a level and, if asked or needed, brings its building into view. A level equal to the
// displayed one does nothing, not even centring. One without a building or a fitting zoom level is
// turned down before anything changes, so the old level stays displayed.
void ZLVMapViewController::setLevel(const std::shared_ptr<ZLVLevel>& level, bool shouldCenterMapToLevel) {
    if (!level || (_level && _level->isEqual(*level))) {
        return;
    }
    const auto building = level->building();
    if (!building || !_siteGeometryManager) {
        return;
    }
    const auto fitting = _siteGeometryManager->zoomLevelToFitBuilding(*building);
    if (!fitting) {
        return;
    }
    setLevel(level);
    // A map zoomed out beyond the building is brought to it even without the flag.
    if (!shouldCenterMapToLevel && !(*fitting > zoomLevel())) {
        // With a fitting level of 18, a map at 19 stays where it is, while a map at 16 goes on to
        // showArea.
        return;
    }
    if (_camera) {
        // If the map's bounds are not ready yet, the camera stores the area and shows it on the
        // first frame that may move.
        _camera->showArea(*building, true);
    }
}

// --- Listeners

void ZLVMapViewController::addListener(const std::shared_ptr<ZLVMapEventsListener>& listener) {
    // Additions, removals and notifications all go through the main queue, so the listener list is
    // used in one place. The listener is held strongly until it has been registered.
    ZLVDispatchAsyncOnMainQueue([weakManager = std::weak_ptr(_listenerManager), listener] {
        if (const auto manager = weakManager.lock()) {
            manager->addListener(listener);
        }
    });
}

void ZLVMapViewController::removeListener(const std::shared_ptr<ZLVMapEventsListener>& listener) {
    ZLVDispatchAsyncOnMainQueue([weakManager = std::weak_ptr(_listenerManager), listener] {
        if (const auto manager = weakManager.lock()) {
            manager->removeListener(listener);
        }
    });
}

// --- Annotations, markers, layers and features

void ZLVMapViewController::addAnnotation(const std::shared_ptr<ZLVMapViewAnnotation>& annotation) {
    // Annotations go to the map view at once, on the calling thread, unlike markers, layers and
    // features, which are queued on the main loop.
    _mapView->addAnnotations({annotation});
}

void ZLVMapViewController::addAnnotations(
    const std::vector<std::shared_ptr<ZLVMapViewAnnotation>>& annotations) {
    _mapView->addAnnotations(annotations);
}

void ZLVMapViewController::addAnnotation(const std::shared_ptr<ZLVMapViewAnnotation>& annotation,
                                         const std::shared_ptr<ZLVMapViewAnnotationLayer>& layer) {
    _mapView->addAnnotations({annotation}, layer);
}

void ZLVMapViewController::addAnnotations(
    const std::vector<std::shared_ptr<ZLVMapViewAnnotation>>& annotations,
    const std::shared_ptr<ZLVMapViewAnnotationLayer>& layer) {
    _mapView->addAnnotations(annotations, layer);
}

void ZLVMapViewController::removeAnnotation(const std::shared_ptr<ZLVMapViewAnnotation>& annotation) {
    // removeAnnotation takes a reference, so a null pointer has to be stopped before it is
    // dereferenced.
    if (annotation) {
        _mapView->removeAnnotation(*annotation);
    }
}

void ZLVMapViewController::removeAllAnnotations() {
    _mapView->removeAllAnnotations();
}

void ZLVMapViewController::removeAnnotationLayerWithLayerIdentifier(const std::string& identifier) {
    _mapView->removeAnnotationLayer(identifier);
}

void ZLVMapViewController::addMarkers(const std::vector<std::shared_ptr<ZLVMapMarker>>& markers) {
    addMainQueueOperation([markers](ZLVMapViewController& controller) {
        // The handler exists once mapViewDidLoadStyle has run. It is tested when the operation
        // runs, not when it is queued, so markers queued shortly before the style loads can still
        // reach it.
        if (controller._markerViewsVisibilityHandler) {
            controller._markerViewsVisibilityHandler->addMarkers(markers);
        }
    });
}

void ZLVMapViewController::removeMarkers(const std::vector<std::shared_ptr<ZLVMapMarker>>& markers) {
    addMainQueueOperation([markers](ZLVMapViewController& controller) {
        if (controller._markerViewsVisibilityHandler) {
            controller._markerViewsVisibilityHandler->removeMarkers(markers);
        }
    });
}

// Called for each loaded style; the early return keeps the existing handler, and the markers given
// to it, when a style is loaded again. A new handler is told the current zoom and level because
// later it hears only of changes. Its bounds arrive with the next region change.
void ZLVMapViewController::setupMarkerViewsHandler() {
    if (_markerViewsVisibilityHandler) {
        return;
    }
    _markerViewsVisibilityHandler = std::make_shared<ZLVMapMarkerViewsVisibilityHandler>(_mapView);
    _markerViewsVisibilityHandler->setZoomLevel(zoomLevel());
    _markerViewsVisibilityHandler->setLevel(_level);
}

void ZLVMapViewController::addLayer(const std::shared_ptr<ZLVMapLayer>& layer) {
    addMainQueueOperation([layer](ZLVMapViewController& controller) {
        if (layer) {
            controller._mapView->addCustomLayer(*layer);
        }
    });
}

void ZLVMapViewController::removeLayerWithLayerIdentifier(const std::string& identifier) {
    addMainQueueOperation([identifier](ZLVMapViewController& controller) {
        controller._mapView->removeCustomLayer(identifier);
    });
}

void ZLVMapViewController::addFeatures(const std::vector<std::shared_ptr<ZLVFeature>>& features,
                                       const std::string& layerIdentifier) {
    addMainQueueOperation([features, layerIdentifier](ZLVMapViewController& controller) {
        controller._mapView->addCustomFeatures(features, layerIdentifier);
    });
}

void ZLVMapViewController::removeFeatures(const std::vector<std::shared_ptr<ZLVFeature>>& features) {
    addMainQueueOperation([features](ZLVMapViewController& controller) {
        controller._mapView->removeCustomFeatures(features);
    });
}

void ZLVMapViewController::removeAllFeatures() {
    addMainQueueOperation(
        [](ZLVMapViewController& controller) { controller._mapView->removeAllCustomFeatures(); });
}

// --- The configuration

void ZLVMapViewController::onConfigurationManagerChangedConfiguration() {
    addMainQueueOperation([](ZLVMapViewController& controller) {
        const auto& mapView = controller._mapView;
        // A configuration change restarts loading only when the map view is held up for its
        // addresses and the configuration now supplies usable ones. Otherwise the change leaves
        // the style alone.
        if (mapView->currentLoadingReason() == ZLVMapViewLoadingReason::urls &&
            mapView->hasUsableStyleAddresses()) {
            // The time-out belongs to the wait for addresses; it is stopped first so that it does
            // not run on into the new load.
            mapView->stopLoadingTimeOut();
            mapView->loadStyle();
        }
    });
}

// --- The map view's reports

void ZLVMapViewController::mapViewWillStartLoading() {
    deliver(
        [](ZLVMapEventsListener& listener, ZLVMapViewController& map) { listener.mapDidStartLoading(map); });
}

void ZLVMapViewController::mapViewDidFailToLoad(ZLVMapLoadingFailure failure) {
    deliver([failure](ZLVMapEventsListener& listener, ZLVMapViewController& map) {
        listener.mapDidFailToLoadWith(map, failure);
    });
}

// Sources, path styling and filters belong to the loaded style, so they are set up again for each
// one, sources first. A level chosen before the style was there gets its filters here.
void ZLVMapViewController::mapViewDidLoadStyle(ZLVMapView& mapView) {
    mapView.addDefaultSources();
    mapView.applyPathStyle();
    if (_level) {
        applyLevelFilters(*_level);
    }
    setupMarkerViewsHandler();
    deliver([](ZLVMapEventsListener& listener, ZLVMapViewController& map) {
        listener.mapWillStartLoadingBaseLayers(map);
    });
}

void ZLVMapViewController::mapViewDidFinishLoading() {
    deliver(
        [](ZLVMapEventsListener& listener, ZLVMapViewController& map) { listener.mapDidEndLoading(map); });
    // After the listeners: on the main thread they heard the end of loading already.
    if (_pendingMapActionBlock) {
        // The action is moved out and the slot emptied before it runs, because focusPoi and
        // scrollToLocation store themselves again if the map is still not fully rendered. Emptying
        // the slot afterwards would lose that new request.
        const auto action = std::move(_pendingMapActionBlock);
        _pendingMapActionBlock = nullptr;
        action();
    }
}

void ZLVMapViewController::mapViewDidReceivePan() {
    deliver(
        [](ZLVMapEventsListener& listener, ZLVMapViewController& map) { listener.mapDidReceivePan(map); });
}

void ZLVMapViewController::mapViewDidReceiveSignificantPanGesture() {
    deliver([](ZLVMapEventsListener& listener, ZLVMapViewController& map) {
        listener.mapDidReceiveSignificantPanGesture(map);
    });
}

// One region change leads to two deliveries: the change itself, then the sites and buildings
// detected in the new view. Before the map's bounds are ready neither is sent.
void ZLVMapViewController::mapViewDidChangeRegion(bool animated) {
    if (!_mapView->isMapBoundsReady()) {
        return;
    }
    if (_markerViewsVisibilityHandler) {
        _markerViewsVisibilityHandler->setBounds(visibleCoordinateBounds());
    }
    deliver([animated](ZLVMapEventsListener& listener, ZLVMapViewController& map) {
        listener.mapDidChangeRegion(map, animated);
    });
    if (!_siteDetector) {
        return;
    }
    const ZLVSiteDetector::Detections detections = _siteDetector->detectSitesAndBuildings(*_mapView);
    std::vector<std::shared_ptr<ZLVSite>> sites;
    std::vector<std::shared_ptr<ZLVSite>> focusSites;
    std::vector<std::shared_ptr<ZLVBuilding>> buildings;
    std::vector<std::shared_ptr<ZLVBuilding>> focusBuildings;
    // Without a site manager the lists stay empty, and the detection event is still sent.
    if (_siteManager) {
        for (const ZLVDetection& detection : detections.sites) {
            // Detections carry only identifiers; one that the site manager does not know is left
            // out.
            if (auto site = _siteManager->siteWithInternalIdentifier(detection.internalIdentifier())) {
                // The focus list takes its copy before the pointer is moved into the full list;
                // the other order would add a null. Detected sites 4, on focus, and 9 give {4, 9}
                // and the focus list {4}, so a site on focus is in both.
                if (detection.isOnFocus()) {
                    focusSites.push_back(site);
                }
                sites.push_back(std::move(site));
            }
        }
        for (const ZLVDetection& detection : detections.buildings) {
            if (auto building =
                    _siteManager->buildingWithInternalIdentifier(detection.internalIdentifier())) {
                if (detection.isOnFocus()) {
                    focusBuildings.push_back(building);
                }
                buildings.push_back(std::move(building));
            }
        }
    }
    // Each listener gets the full lists first and the focus lists straight after. Empty lists are
    // sent too, which tells listeners that nothing is in view any more.
    deliver([sites, buildings, focusSites, focusBuildings](ZLVMapEventsListener& listener,
                                                           ZLVMapViewController& map) {
        listener.mapDidDetectSites(map, sites, buildings);
        listener.mapDidDetectSitesOnFocus(map, focusSites, focusBuildings);
    });
}

void ZLVMapViewController::mapViewDidZoom(double zoomLevel) {
    // The marker handler is given the new zoom before the listeners are told.
    if (_markerViewsVisibilityHandler) {
        _markerViewsVisibilityHandler->setZoomLevel(zoomLevel);
    }
    deliver([zoomLevel](ZLVMapEventsListener& listener, ZLVMapViewController& map) {
        listener.mapDidZoom(map, zoomLevel);
    });
}

void ZLVMapViewController::mapViewDidScroll(const std::shared_ptr<ZLVMapViewBounds>& bounds) {
    deliver([bounds](ZLVMapEventsListener& listener, ZLVMapViewController& map) {
        listener.mapDidScrollTo(map, bounds);
    });
}

void ZLVMapViewController::mapViewDidRotate(double direction) {
    deliver([direction](ZLVMapEventsListener& listener, ZLVMapViewController& map) {
        listener.mapDidRotate(map, direction);
    });
}

void ZLVMapViewController::mapViewDidTapAnnotation(const std::shared_ptr<ZLVMapViewAnnotation>& annotation) {
    deliver([annotation](ZLVMapEventsListener& listener, ZLVMapViewController& map) {
        listener.mapDidReceiveTapOnMarker(map, annotation);
    });
}

void ZLVMapViewController::mapViewDidTapFeature(const std::shared_ptr<ZLVFeature>& feature) {
    if (!feature) {
        return;
    }
    // One marker is made for the event and shared by the listeners, so they all receive the same
    // object.
    deliver([marker = std::make_shared<ZLVFeatureMapViewMarker>(feature)](ZLVMapEventsListener& listener,
                                                                          ZLVMapViewController& map) {
        listener.mapDidReceiveTapOnMarker(map, marker);
    });
}

void ZLVMapViewController::mapViewDidTapPoi(const std::string& identifier) {
    const auto poi = poiWithIdentifier(identifier);
    if (!poi) {
        // A point of interest that cannot be found is reported as a plain tap, so listeners hear
        // of either a marker or the map for one tap, not both.
        mapViewDidReceiveTap();
        return;
    }
    deliver([marker = std::make_shared<ZLVFeatureMapViewMarker>(poi)](ZLVMapEventsListener& listener,
                                                                      ZLVMapViewController& map) {
        listener.mapDidReceiveTapOnMarker(map, marker);
    });
}

void ZLVMapViewController::mapViewDidReceiveTap() {
    deliver(
        [](ZLVMapEventsListener& listener, ZLVMapViewController& map) { listener.mapDidReceiveTap(map); });
}
