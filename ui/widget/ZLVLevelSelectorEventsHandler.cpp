#include "ui/widget/ZLVLevelSelectorEventsHandler.h"

#include "ui/map/ZLVMapViewController.h"
#include "ui/widget/ZLVMapTrackingModeEventsHandler.h"
#include "ui/widget/ZLVMapWidgetViewController.h"

void ZLVLevelSelectorEventsHandler::levelSelectorDidSelect(ZLVLevelSelectorViewController& selector,
                                                           const std::shared_ptr<ZLVLevel>& level) {
    (void)selector;
    updateTrackingModeForLevelChange();
    updateMapForLevelChange(level);
}

void ZLVLevelSelectorEventsHandler::updateTrackingModeForLevelChange() {
    const auto widget = mapWidget();
    if (widget && widget->mapTrackingModeEventsHandler()) {
        widget->mapTrackingModeEventsHandler()->handleMapLevelChangeByUser();
    }
}

void ZLVLevelSelectorEventsHandler::updateMapForLevelChange(const std::shared_ptr<ZLVLevel>& level) {
    if (const auto widget = mapWidget()) {
        widget->mapViewController()->setLevel(level, false);
    }
}
