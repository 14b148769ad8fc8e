/*
 * Turns a chosen search row into a details screen on the map widget, which is looked up at each
 * event and may be gone.
 */
#include "ui/screens/ZLVSearchEventsHandler.h"

#include "ui/widget/ZLVDrawerState.h"
#include "ui/widget/ZLVMapWidgetViewController.h"

void ZLVSearchEventsHandler::searchOnEvent(ZLVBaseSearchViewController& search,
                                           ZLVSearchResultRowViewEvent event,
                                           const std::shared_ptr<ZLVPoi>& poi) {
    (void)search;
    // There is no default case, so a compiler can warn when a new event is not handled.
    switch (event) {
    case ZLVSearchResultRowViewEvent::rowSelected:
        if (const auto widget = mapWidget()) {
            widget->presentPoiDetails(poi, true);
            widget->setPreferredSearchViewControllerDrawerState(ZLVDrawerState::expanded);
        }
        return;
    case ZLVSearchResultRowViewEvent::rowActionTapped:
        return;
    }
}
