/*
 * Turns the bounding boxes of the site manager's sites and buildings into map bounds, keyed by
 * internal identifier, and publishes them as one value. create registers the listener and does the
 * first reload; later reloads come from the listener calls. zoomLevelToFitBuilding reads the
 * published value, so it knows only the buildings found by the last reload.
 */
#include "ui/map/ZLVSiteGeometryManager.h"

#include "api/managers/ZLVConfigurationManagerInterface.h"
#include "api/managers/ZLVSiteManagerInterface.h"
#include "api/model/ZLVBoundingBox.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVSite.h"
#include "platform/map/ZLVBaseMapView.h"
#include "platform/map/ZLVMapCamera.h"
#include "ui/map/ZLVMapView.h"
#include "ui/map/ZLVMapViewBounds.h"

#include <cmath>

namespace {

std::shared_ptr<const ZLVMapViewBounds> mapBoundsOfBox(const std::shared_ptr<ZLVBoundingBox>& box) {
    if (!box) {
        return nullptr;
    }
    const ZLVCoordinate southWest = box->southWestCoordinate();
    const ZLVCoordinate northEast = box->northEastCoordinate();
    return ZLVMapViewBounds::fromCoordinateBounds(
        {{southWest.latitude, southWest.longitude}, {northEast.latitude, northEast.longitude}});
}

} // namespace

std::shared_ptr<ZLVSiteGeometryManager>
ZLVSiteGeometryManager::create(const std::shared_ptr<ZLVMapView>& mapView,
                               std::shared_ptr<ZLVSiteManagerInterface> siteManager,
                               std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager) {
    // The constructor is private, so make_shared cannot reach it. Registration waits until the
    // shared pointer exists, because the facades are given that pointer and the constructor has
    // none to give.
    std::shared_ptr<ZLVSiteGeometryManager> manager(
        new ZLVSiteGeometryManager(mapView, std::move(siteManager), std::move(configurationManager)));
    if (manager->_siteManager) {
        manager->_siteManager->addListener(manager);
    }
    if (manager->_configurationManager) {
        manager->_configurationManager->addListener(manager);
    }
    manager->reload();
    return manager;
}

ZLVSiteGeometryManager::ZLVSiteGeometryManager(
    const std::shared_ptr<ZLVMapView>& mapView, std::shared_ptr<ZLVSiteManagerInterface> siteManager,
    std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager)
    : _mapView(mapView), _siteManager(std::move(siteManager)),
      _configurationManager(std::move(configurationManager)) {}

ZLVSiteGeometryManager::~ZLVSiteGeometryManager() = default;

void ZLVSiteGeometryManager::reload() {
    // Starts from empty maps, so a site or building gone from the content loses its bounds.
    // Without a site manager an empty pair is published.
    auto fresh = std::make_shared<Bounds>();
    if (_siteManager) {
        for (const auto& site : _siteManager->sites()) {
            if (!site) {
                continue;
            }
            if (auto bounds = mapBoundsOfBox(site->boundingBox())) {
                fresh->sites[site->internalIdentifier()] = std::move(bounds);
            }
            // Runs even when the site itself got no bounds, so its buildings can still have
            // theirs. Of two buildings with the same identifier the later one wins.
            for (const auto& building : site->buildings()) {
                if (!building) {
                    continue;
                }
                if (auto bounds = mapBoundsOfBox(building->boundingBox())) {
                    fresh->buildings[building->internalIdentifier()] = std::move(bounds);
                }
            }
        }
    }
    _bounds.set(std::move(fresh));
}

std::optional<double> ZLVSiteGeometryManager::zoomLevelToFitBuilding(const ZLVBuilding& building) const {
    // Held until the end of the method: a reload may publish a new pair meanwhile, and `found`
    // points into this one.
    const auto all = bounds();
    const auto found = all->buildings.find(building.internalIdentifier());
    const auto mapView = _mapView.lock();
    if (found == all->buildings.end() || !mapView) {
        return std::nullopt;
    }
    const ZLVCoordinate southWest = found->second->southWestCoordinate();
    const ZLVCoordinate northEast = found->second->northEastCoordinate();
    const auto& mapbox = mapView->mapboxView();
    const ZLVMapCamera camera = mapbox->cameraThatFitsCoordinateBounds(
        {{southWest.latitude, southWest.longitude}, {northEast.latitude, northEast.longitude}});
    const double zoomLevel = ZLVMapCamera::zoomLevelForAltitude(
        camera.altitude, camera.pitch, camera.centerCoordinate.latitude, mapbox->frame().size);
    // A map view without size yields no finite zoom level, which must not reach the caller as a
    // usable value.
    if (!std::isfinite(zoomLevel)) {
        return std::nullopt;
    }
    return zoomLevel;
}
