#pragma once

#include "ui/widget/ZLVBaseEventsHandler.h"
#include "ui/widget/ZLVLevelSelectorEventsListener.h"

// Turns the level the user picked in the widget's level selector into a level change of the map: the
// tracking-mode events handler first hears that the user took over the level, then the map shows the
// level without centring. Each step does nothing once the widget is gone; a subclass may replace any.
// Main thread only.
class ZLVLevelSelectorEventsHandler : public ZLVBaseEventsHandler, public ZLVLevelSelectorEventsListener {
public:
    using ZLVBaseEventsHandler::ZLVBaseEventsHandler;

    void levelSelectorDidSelect(ZLVLevelSelectorViewController& selector,
                                const std::shared_ptr<ZLVLevel>& level) override;
    virtual void updateTrackingModeForLevelChange();
    virtual void updateMapForLevelChange(const std::shared_ptr<ZLVLevel>& level);
};
