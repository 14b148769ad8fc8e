#pragma once

#include "ui/screens/ZLVPathFindingEventsListener.h"
#include "ui/widget/ZLVBaseEventsHandler.h"

#include <memory>

class ZLVPathFindingViewController;

// Listens to the widget's path-finding screen and leaves path finding when the user ends it: after
// arrival (close) back to an empty search; while guidance runs (cancel) back to the destination's
// details when it is a point of interest, else to the search. Subclasses may override either pair.
// Taps after the widget was released do nothing. Main thread only.
class ZLVPathFindingEventsHandler : public ZLVBaseEventsHandler, public ZLVPathFindingEventsListener {
public:
    using ZLVBaseEventsHandler::ZLVBaseEventsHandler;

    void pathFindingDidTapClose(ZLVPathFindingViewController& screen) override;
    void pathFindingDidTapCancel(ZLVPathFindingViewController& screen) override;
    virtual void handleDidTapCloseWhenArrived();
    virtual void handleDidTapCloseWhileInProgress(ZLVPathFindingViewController& screen);

    // Back to the search from path finding: the POI details screen leaves its drawer and the widget,
    // then the route summary and the path-finding screens go and the search shows. Also the failed
    // session's way out.
    static void returnToSearch(ZLVMapWidgetViewController& widget);
};
