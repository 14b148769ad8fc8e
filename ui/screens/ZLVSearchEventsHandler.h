#pragma once

#include "ui/screens/ZLVSearchEventsListener.h"
#include "ui/widget/ZLVBaseEventsHandler.h"

// The map widget's listener on its search screen: a chosen result row opens the point of interest's
// details on the widget, and the search drawer is to reopen fully when the user comes back to the
// search. Other row events and the text changes are not its business. Main thread only.
class ZLVSearchEventsHandler : public ZLVBaseEventsHandler, public ZLVSearchEventsListener {
public:
    using ZLVBaseEventsHandler::ZLVBaseEventsHandler;

    // rowSelected: the widget presents the point of interest's details, zoomed (nothing for one
    // without a level), then its preferred search drawer state becomes expanded. Nothing once the
    // widget is gone.
    void searchOnEvent(ZLVBaseSearchViewController& search, ZLVSearchResultRowViewEvent event,
                       const std::shared_ptr<ZLVPoi>& poi) override;
};
