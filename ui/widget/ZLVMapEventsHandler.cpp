/*
 * Answers the events of the map view controller and keeps the widget, the map, the level selector
 * and the search screen in step on level, building and site. The callbacks fetch the widget
 * through mapWidget() and do nothing once it is gone. Focus detection ends in applyLevel,
 * keepLevel, showSite or clearSite, or leaves things as they are; applyLevel also serves level
 * changes reported by the map. Data for a site is requested when the widget moves to a different
 * one.
 */
#include "ui/widget/ZLVMapEventsHandler.h"

#include "api/Zelvor.h"
#include "api/managers/ZLVDataManager.h"
#include "api/managers/ZLVPoiManager.h"
#include "api/managers/ZLVPositionManager.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVCalculatedLocation.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVLocation.h"
#include "api/model/ZLVPoi.h"
#include "api/model/ZLVSite.h"
#include "ui/kit/ZLVPopupView.h"
#include "ui/kit/ZLVViewControllerPopup.h"
#include "ui/map/ZLVFeatureMapViewMarker.h"
#include "ui/map/ZLVMapLoadingFailure.h"
#include "ui/map/ZLVMapView.h"
#include "ui/map/ZLVMapViewCamera.h"
#include "ui/map/ZLVMapViewController.h"
#include "ui/screens/ZLVSearchViewController.h"
#include "ui/widget/ZLVLevelSelectorViewController.h"
#include "ui/widget/ZLVLocationEventsHandler.h"
#include "ui/widget/ZLVMapTrackingModeEventsHandler.h"
#include "ui/widget/ZLVMapWidgetViewController.h"

#include <algorithm>

namespace {

// Two absent sites are equal; an absent and a present one are not.
bool sameSite(const std::shared_ptr<ZLVSite>& a, const std::shared_ptr<ZLVSite>& b) {
    if (!a || !b) {
        return !a && !b;
    }
    return a->isEqual(*b);
}

bool containsBuilding(const std::vector<std::shared_ptr<ZLVBuilding>>& buildings,
                      const ZLVBuilding& building) {
    return std::ranges::any_of(buildings, [&](const auto& each) { return each && each->isEqual(building); });
}

void loadSiteContent(const ZLVSite& site) {
    if (const auto dataManager = Zelvor::shared()->dataManager()) {
        dataManager->loadDataForSite(site.internalIdentifier());
    }
}

// The first level with index 0, else the first level; none for a building without levels.
std::shared_ptr<ZLVLevel> defaultLevel(const ZLVBuilding& building) {
    const auto levels = building.levels();
    // Levels -1, 0, 1 give 0; levels 2, 3 give 2, the first in the list's order rather than the
    // lowest.
    const auto zero =
        std::ranges::find_if(levels, [](const auto& level) { return level && level->index() == 0; });
    if (zero != levels.end()) {
        return *zero;
    }
    return levels.empty() ? nullptr : levels.front();
}

// The user's calculated location, which the focus on sites defers to while the map tracks it.
std::shared_ptr<ZLVCalculatedLocation> focusUserLocation() {
    const auto positionManager = Zelvor::shared()->positionManager();
    return positionManager ? positionManager->currentCalculatedLocation() : nullptr;
}

} // namespace

// --- Loading

void ZLVMapEventsHandler::mapDidStartLoading(ZLVMapViewController& map) {
    (void)map;
    const auto widget = mapWidget();
    if (!widget) {
        return;
    }
    widget->showLoadingView();
    widget->updateActionButtons();
}

void ZLVMapEventsHandler::mapDidEndLoading(ZLVMapViewController& map) {
    (void)map;
    const auto widget = mapWidget();
    if (!widget) {
        return;
    }
    widget->hideLoadingView();
    if (const auto popup = widget->mapFailedToLoadPopup()) {
        popup->hide(true);
    }
    widget->updateActionButtons();
    recenterOnSelectedPoi(*widget);
}

void ZLVMapEventsHandler::recenterOnSelectedPoi(ZLVMapWidgetViewController& widget) {
    const auto& map = widget.mapViewController();
    // The marker's identifier is looked up as a POI of the displayed level's site, so without a
    // displayed level there is nothing to centre on.
    const auto identifier = map->mapView()->selectedMarkerIdentifier();
    const auto level = map->level();
    const auto building = level ? level->building() : nullptr;
    const auto site = building ? building->site() : nullptr;
    const auto poiManager = Zelvor::shared()->poiManager();
    if (!identifier || !site || !poiManager) {
        return;
    }
    const auto poi = poiManager->poisForSiteWithIdentifier(site, *identifier);
    const auto location = poi ? poi->location() : nullptr;
    if (!location || !map->camera()) {
        return;
    }
    const ZLVCoordinate coordinate = location->coordinate();
    map->camera()->centerMap({coordinate.latitude, coordinate.longitude});
}

void ZLVMapEventsHandler::mapDidFailToLoadWith(ZLVMapViewController& map, ZLVMapLoadingFailure error) {
    (void)map;
    const auto widget = mapWidget();
    if (!widget) {
        return;
    }
    // A popup that is already there is kept, even if the new failure is of another kind; a
    // repeated failure does not stack a second one.
    if (!widget->mapFailedToLoadPopup()) {
        const auto kind = error == ZLVMapLoadingFailure::InvalidUrl
                              ? ZLVPredefinedPopup::mapLoadingInvalidUrl
                              : ZLVPredefinedPopup::mapLoadingGenericError;
        // The widget is handed the popup and with it this callback, so a strong pointer kept there
        // could hold the widget alive through its own popup.
        std::weak_ptr<ZLVMapWidgetViewController> weak = widget;
        widget->setMapFailedToLoadPopup(ZLVViewControllerPopup::showPredefinedPopup(*widget, kind, [weak] {
            const auto strong = weak.lock();
            return strong ? strong->retryMapLoading() : true;
        }));
    }
    widget->updateActionButtons();
}

// --- Taps

void ZLVMapEventsHandler::mapDidReceiveTapOnMarker(ZLVMapViewController& map,
                                                   const std::shared_ptr<ZLVMapViewMarker>& marker) {
    (void)map;
    const auto widget = mapWidget();
    // While the path-finding screen is there, taps do not open POI details; mapDidReceiveTap has
    // the same guard for closing them.
    if (!widget || widget->pathFindingViewController()) {
        return;
    }
    const auto feature = std::dynamic_pointer_cast<ZLVFeatureMapViewMarker>(marker);
    const auto poi = feature ? std::dynamic_pointer_cast<ZLVPoi>(feature->feature()) : nullptr;
    if (!poi) {
        return;
    }
    widget->presentPoiDetails(poi, false);
    widget->setPreferredSearchViewControllerDrawerState(ZLVDrawerState::collapsed);
}

void ZLVMapEventsHandler::mapDidReceiveTap(ZLVMapViewController& map) {
    (void)map;
    const auto widget = mapWidget();
    if (!widget || widget->pathFindingViewController()) {
        return;
    }
    widget->dismissPoiDetails();
}

// --- Levels, sites and buildings

void ZLVMapEventsHandler::mapDidChangeLevel(ZLVMapViewController& map,
                                            const std::shared_ptr<ZLVLevel>& level) {
    (void)map;
    if (const auto widget = mapWidget(); widget && level) {
        applyLevel(*widget, level);
    }
}

void ZLVMapEventsHandler::applyLevel(ZLVMapWidgetViewController& widget,
                                     const std::shared_ptr<ZLVLevel>& level) {
    const auto building = level->building();
    const auto site = building ? building->site() : nullptr;
    // Compared with the widget's site before setSite below; afterwards the two would be equal and
    // nothing would be loaded. A move between levels of one site requests nothing again.
    if (site && !sameSite(site, widget.site())) {
        loadSiteContent(*site);
    }
    // syncComponentsWithLevel below takes no level, so the widget's three fields have to be right
    // before it runs.
    widget.setLevel(level);
    widget.setBuilding(building);
    widget.setSite(site);
    widget.mapViewController()->setLevel(level);
    widget.syncComponentsWithLevel(); // the selector and the search screen's site
    // The user's pin is shown or hidden with the displayed level.
    if (const auto& location = widget.locationEventsHandler()) {
        location->handleMapLevelChange();
    }
}

void ZLVMapEventsHandler::keepLevel(ZLVMapWidgetViewController& widget) {
    // Puts the widget's level back on the map, which may show another or none after the focus
    // moved. The widget's fields stay as they are, so no data is requested.
    const auto level = widget.level();
    if (!level) {
        return;
    }
    widget.mapViewController()->setLevel(level);
    widget.syncComponentsWithLevel();
}

void ZLVMapEventsHandler::showSite(ZLVMapWidgetViewController& widget, const std::shared_ptr<ZLVSite>& site) {
    // The site must not be null; both callers check it first.
    if (!sameSite(site, widget.site())) {
        loadSiteContent(*site);
    }
    widget.setLevel(nullptr);
    widget.setBuilding(nullptr);
    widget.setSite(site);
    widget.syncComponentsWithLevel(); // no selection, the search screen on the site
}

void ZLVMapEventsHandler::clearSite(ZLVMapWidgetViewController& widget) {
    // The selector is cleared by hand further down instead of through syncComponentsWithLevel,
    // which would touch the search screen too.
    widget.setLevel(nullptr);
    widget.setBuilding(nullptr);
    widget.setSite(nullptr);
    // The search screen keeps its site.
    if (const auto& selector = widget.levelSelectorViewController()) {
        selector->setSelectedLevel(nullptr);
    }
}

void ZLVMapEventsHandler::mapDidChangeMapTrackingMode(ZLVMapViewController& map, ZLVMapTrackingMode from,
                                                      ZLVMapTrackingMode to) {
    (void)map;
    (void)from;
    const auto widget = mapWidget();
    if (widget && widget->mapTrackingModeEventsHandler()) {
        widget->mapTrackingModeEventsHandler()->handleMapTrackingModeChange(to);
    }
}

// Chooses what the widget shows, from the strongest claim to the weakest: the tracked user, the
// building already shown, the user's building, the first detected building, the current site, a
// lone site. The first match ends the search; with none the widget is cleared.
void ZLVMapEventsHandler::mapDidDetectSitesOnFocus(
    ZLVMapViewController& map, const std::vector<std::shared_ptr<ZLVSite>>& sites,
    const std::vector<std::shared_ptr<ZLVBuilding>>& buildings) {
    const auto widget = mapWidget();
    if (!widget) {
        return;
    }
    const auto userLocation = focusUserLocation();
    const auto userLevel = userLocation ? userLocation->level() : nullptr;
    // The map follows the user.
    if (map.mapTrackingMode() != ZLVMapTrackingMode::noTracking && userLevel) {
        return;
    }
    // The shown building wins wherever it stands in the list, so a small pan that brings a
    // neighbour to the front does not switch buildings.
    if (const auto& building = widget->building(); building && containsBuilding(buildings, *building)) {
        keepLevel(*widget);
        return;
    }
    if (!buildings.empty()) {
        const auto userBuilding = userLocation ? userLocation->building() : nullptr;
        if (userBuilding && userLevel && containsBuilding(buildings, *userBuilding)) {
            applyLevel(*widget, userLevel);
            return;
        }
        const auto& first = buildings.front();
        if (!first) {
            return;
        }
        // The floor is carried over by index: coming from index 2, a building with 0, 1 and 2
        // opens on 2, one with 0 and 1 falls through to defaultLevel and opens on 0.
        if (const auto current = widget->level()) {
            const auto levels = first->levels();
            const auto same = std::ranges::find_if(
                levels, [&](const auto& level) { return level && level->index() == current->index(); });
            if (same != levels.end()) {
                applyLevel(*widget, *same);
                return;
            }
        }
        if (const auto level = defaultLevel(*first)) {
            applyLevel(*widget, level);
        }
        // Detected buildings settle the matter: even when the first has no levels, the sites are
        // not considered and the widget keeps its state.
        return;
    }
    if (!sites.empty()) {
        // Focus on a site without a building: the current site is kept if it is still detected,
        // though showSite drops its level and building.
        if (const auto& current = widget->site();
            current &&
            std::ranges::any_of(sites, [&](const auto& site) { return site && site->isEqual(*current); })) {
            showSite(*widget, current);
            return;
        }
        // One site is unambiguous. With two or more, none of them current, no choice is made and
        // the widget is cleared.
        if (sites.size() == 1 && sites.front()) {
            showSite(*widget, sites.front());
            return;
        }
    }
    clearSite(*widget);
}

void ZLVMapEventsHandler::mapDidDetectSites(ZLVMapViewController& map,
                                            const std::vector<std::shared_ptr<ZLVSite>>& sites,
                                            const std::vector<std::shared_ptr<ZLVBuilding>>& buildings) {
    (void)map;
    if (const auto widget = mapWidget()) {
        // Both lists are handed over as they come, empty ones too; choosing a level, building or
        // site is left to mapDidDetectSitesOnFocus.
        widget->setVisibleBuildings(buildings);
        widget->setVisibleSites(sites);
    }
}
