#include "ui/screens/ZLVRouteSummaryEventsHandler.h"

#include "api/model/ZLVPoi.h"
#include "ui/screens/ZLVPoiDetailsEventsHandler.h"
#include "ui/screens/ZLVRouteSummaryViewController.h"
#include "ui/widget/ZLVMapWidgetConfiguration.h"
#include "ui/widget/ZLVMapWidgetViewController.h"
#include "ui/widget/ZLVPathHandler.h"

void ZLVRouteSummaryEventsHandler::routeSummaryDidTapClose(ZLVRouteSummaryViewController& screen) {
    if (const auto widget = mapWidget()) {
        widget->setLayoutState(ZLVMapWidgetLayoutState::poiDetails(screen.destination()));
    }
}

void ZLVRouteSummaryEventsHandler::routeSummaryDidTapNavigateButton(ZLVRouteSummaryViewController& screen) {
    const auto widget = mapWidget();
    if (!widget) {
        return;
    }
    if (!widget->configuration()->isPathFindingEnabled()) {
        ZLVPoiDetailsEventsHandler::showPopup(*widget, ZLVPredefinedPopup::pathFindingIsNotEnabledError);
        routeSummaryDidTapClose(screen);
        return;
    }
    const std::weak_ptr<ZLVRouteSummaryEventsHandler> weak =
        std::static_pointer_cast<ZLVRouteSummaryEventsHandler>(shared_from_this());
    const auto destination = screen.destination();
    ZLVPoiDetailsEventsHandler::requestPathSession(
        *widget, makePathHandler(destination), screen.locationDetailsView(),
        [weak, destination](std::shared_ptr<ZLVPathSession> session,
                            std::optional<ZLVPredefinedPopup> popup) {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            if (popup) {
                self->setPopup(popup);
                self->handlePathFindingFailed();
            }
            if (session) {
                self->handlePathFindingStart(session, destination);
            }
        });
}

void ZLVRouteSummaryEventsHandler::handlePathFindingFailed() {
    if (!_popup) {
        return;
    }
    const auto popup = *std::exchange(_popup, std::nullopt);
    if (const auto widget = mapWidget()) {
        ZLVPoiDetailsEventsHandler::showPopup(*widget, popup);
    }
}

void ZLVRouteSummaryEventsHandler::handlePathFindingStart(const std::shared_ptr<ZLVPathSession>& pathSession,
                                                          const std::shared_ptr<ZLVPoi>& destination) {
    if (const auto widget = mapWidget()) {
        ZLVPoiDetailsEventsHandler::startPathFinding(*widget, pathSession, destination);
    }
}

std::shared_ptr<ZLVPathHandler>
ZLVRouteSummaryEventsHandler::makePathHandler(const std::shared_ptr<ZLVPoi>& destination) {
    return ZLVPathHandler::make(destination);
}
