#pragma once

#include "ui/map/ZLVMapEventsListener.h"
#include "ui/widget/ZLVBaseEventsHandler.h"

// Answers the map's events for the widget (loading, taps, levels, the sites in view). This version only
// listens; the answers come with the widget's layout states. Main thread only.
class ZLVMapEventsHandler : public ZLVBaseEventsHandler, public ZLVMapEventsListener {
public:
    using ZLVBaseEventsHandler::ZLVBaseEventsHandler;
};
