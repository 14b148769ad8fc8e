#pragma once

#include "ui/screens/ZLVPathFindingEventsListener.h"
#include "ui/widget/ZLVBaseEventsHandler.h"

class ZLVPathFindingViewController;

// Listens to the widget's path-finding screen. Main thread only.
class ZLVPathFindingEventsHandler : public ZLVBaseEventsHandler, public ZLVPathFindingEventsListener {
public:
    using ZLVBaseEventsHandler::ZLVBaseEventsHandler;

    // The user closed the guidance while it runs: towards a point of interest the widget shows its details
    // again; towards any other marker it goes back to the search.
    void handleDidTapCloseWhileInProgress(ZLVPathFindingViewController& screen);
};
