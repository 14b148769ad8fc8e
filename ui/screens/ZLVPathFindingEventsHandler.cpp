/*
 * Turns the screen's two button events into a change of the widget's layout. Each event goes to a
 * virtual method, and both methods can end in returnToSearch, which takes the details, the summary
 * and path finding away before the search is shown.
 */
#include "ui/screens/ZLVPathFindingEventsHandler.h"

#include "api/model/ZLVPoi.h"
#include "ui/categories/ZLVViewControllerZelvor.h"
#include "ui/map/ZLVFeatureMapViewMarker.h"
#include "ui/screens/ZLVPathFindingViewController.h"
#include "ui/screens/ZLVPoiDetailViewController.h"
#include "ui/screens/ZLVSearchViewController.h"
#include "ui/widget/ZLVMapWidgetViewController.h"

void ZLVPathFindingEventsHandler::pathFindingDidTapClose(ZLVPathFindingViewController& screen) {
    (void)screen;
    // The screen is not passed on, since the way out after arrival does not depend on the
    // destination.
    handleDidTapCloseWhenArrived();
}

void ZLVPathFindingEventsHandler::pathFindingDidTapCancel(ZLVPathFindingViewController& screen) {
    handleDidTapCloseWhileInProgress(screen);
}

void ZLVPathFindingEventsHandler::returnToSearch(ZLVMapWidgetViewController& widget) {
    if (const auto details = widget.poiDetailViewController()) {
        // Done while the widget still has the screen; the local pointer keeps it for the call and
        // is not affected by the clearing below.
        ZLVViewControllerZelvor::dismissFromDrawer(details);
        // Clearing the screen also takes the POI details handler out of its listeners.
        widget.setPoiDetailViewController(nullptr);
    }
    widget.removeRouteSummary();
    widget.removePathFinding();
    widget.showSearch();
}

void ZLVPathFindingEventsHandler::handleDidTapCloseWhenArrived() {
    const auto widget = mapWidget();
    if (!widget) {
        return;
    }
    // Set before returnToSearch shows the search, so the preference is in place by then.
    widget->setPreferredSearchViewControllerDrawerState(ZLVDrawerState::collapsed);
    if (const auto& search = widget->searchViewController()) {
        search->resetSearch();
    }
    returnToSearch(*widget);
    widget->dismissPoiDetails();
}

void ZLVPathFindingEventsHandler::handleDidTapCloseWhileInProgress(ZLVPathFindingViewController& screen) {
    const auto widget = mapWidget();
    if (!widget) {
        return;
    }
    // No destination, another marker type or a feature other than a POI ends in null, and the
    // search is shown instead.
    const auto marker = std::dynamic_pointer_cast<ZLVFeatureMapViewMarker>(screen.destination());
    if (const auto poi = marker ? std::dynamic_pointer_cast<ZLVPoi>(marker->feature()) : nullptr) {
        // The details replace the path-finding layout, whose removal stops the session.
        widget->presentPoiDetails(poi, true);
        widget->setPreferredSearchViewControllerDrawerState(ZLVDrawerState::collapsed);
        return;
    }
    returnToSearch(*widget);
}
