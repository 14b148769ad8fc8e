/*
 * Turns each tap on the details screen into a change on the map widget: a route summary, a
 * guidance session, a dismissal or a popup. Both route branches take the same path: make a path
 * handler, mark the request as running, ask, and clear the mark first thing in the answer.
 * Failures travel through a stored popup that a separate virtual step shows and clears, while
 * results go to a success step. The session half is static and takes its follow-up as a closure,
 * so it depends on no member of this class.
 */
#include "ui/screens/ZLVPoiDetailsEventsHandler.h"

#include "api/model/ZLVPath.h"
#include "api/model/ZLVPoi.h"
#include "ui/kit/ZLVPopupConfiguration.h"
#include "ui/kit/ZLVPopupView.h"
#include "ui/kit/ZLVViewControllerPopup.h"
#include "ui/screens/ZLVPoiDetailViewController.h"
#include "ui/screens/ZLVPoiDetailsEvent.h"
#include "ui/screens/ZLVPoiLocationDetailsView.h"
#include "ui/widget/ZLVMapWidgetConfiguration.h"
#include "ui/widget/ZLVMapWidgetViewController.h"
#include "ui/widget/ZLVPathHandler.h"

#include <utility>

namespace {

// The request's visible state: the widget keeps its path handler and the header spins; false (after the
// popup generic) without a handler.
bool beginPathRequest(ZLVMapWidgetViewController& widget, const std::shared_ptr<ZLVPathHandler>& pathHandler,
                      const std::shared_ptr<ZLVPoiLocationDetailsView>& header) {
    // Checked before anything is touched, so a handler that could not be made leaves a request
    // already held by the widget, and its spinner, as they were.
    if (!pathHandler) {
        ZLVPoiDetailsEventsHandler::showPopup(widget, ZLVPredefinedPopup::generic);
        return false;
    }
    // Both marks are set before the caller asks for a path. An answer given inside that call
    // clears them at once; set afterwards, they would stay on with nothing left to clear them.
    widget.setPathHandler(pathHandler);
    if (header) {
        header->setLoading(true);
    }
    return true;
}

// Cleared by the answer, before anything else happens.
void endPathRequest(const std::weak_ptr<ZLVMapWidgetViewController>& widget,
                    const std::shared_ptr<ZLVPoiLocationDetailsView>& header) {
    // The two halves are independent: the header is held strongly by the answer, so its spinner
    // stops even when the widget is already gone.
    if (const auto held = widget.lock()) {
        held->setPathHandler(nullptr);
    }
    if (header) {
        header->setLoading(false);
    }
}

} // namespace

void ZLVPoiDetailsEventsHandler::poiDetailsOnEvent(ZLVPoiDetailViewController& screen, int64_t event) {
    const auto widget = mapWidget();
    if (!widget) {
        return;
    }
    // A raw value outside the enum falls into the branch that does nothing: 7 gives no event and
    // becomes none, while 2 gives dismiss.
    switch (ZLVPoiDetailsEventFromValue(event).value_or(ZLVPoiDetailsEvent::none)) {
    case ZLVPoiDetailsEvent::action: {
        // The order of the tests is the rule: with both features enabled the route summary wins,
        // and guidance at once is reached only when the summary is off.
        const auto& configuration = *widget->configuration();
        if (configuration.isRouteSummaryEnabled()) {
            handleShowRouteSummaryFrom(screen);
        } else if (configuration.isPathFindingEnabled()) {
            handleShowPathFindingFrom(screen);
        } else {
            showPopup(*widget, ZLVPredefinedPopup::pathFindingIsNotEnabledError);
        }
        break;
    }
    case ZLVPoiDetailsEvent::dismiss:
        handleDismiss();
        break;
    case ZLVPoiDetailsEvent::none:
    case ZLVPoiDetailsEvent::reserved3:
    case ZLVPoiDetailsEvent::reserved4:
        break;
    }
}

void ZLVPoiDetailsEventsHandler::handleDismiss() {
    // The widget is looked up again here, as in the other virtual steps, so that a step can be
    // called or overridden on its own without relying on its caller's check.
    if (const auto widget = mapWidget()) {
        widget->dismissPoiDetails();
    }
}

std::shared_ptr<ZLVPathHandler>
ZLVPoiDetailsEventsHandler::makePathHandler(const std::shared_ptr<ZLVPoi>& destination) {
    // May give null, which callers pass on unchecked: beginPathRequest is the one place that tests
    // for it.
    return ZLVPathHandler::make(destination);
}

void ZLVPoiDetailsEventsHandler::handleShowRouteSummaryFrom(ZLVPoiDetailViewController& screen) {
    const auto widget = mapWidget();
    if (!widget) {
        return;
    }
    // Taken out of the screen before the request starts. The screen is only a reference here and
    // may not outlive the call, so the answer captures these shared pointers and never the screen.
    const auto poi = screen.poi();
    const auto header = screen.locationDetailsView();
    const auto pathHandler = makePathHandler(poi);
    if (!beginPathRequest(*widget, pathHandler, header)) {
        return;
    }
    // Needs this object to be owned by a shared_ptr already. The cast restores the concrete type,
    // and the weak reference keeps a slow route search from prolonging this handler's life.
    const std::weak_ptr<ZLVPoiDetailsEventsHandler> weak =
        std::static_pointer_cast<ZLVPoiDetailsEventsHandler>(shared_from_this());
    // The local pathHandler lasts until this function returns, so an answer given inside the call
    // can drop the widget's reference without destroying the object that is still running.
    pathHandler->calculatePath(
        [weak, weakWidget = std::weak_ptr(widget), header,
         poi](std::shared_ptr<ZLVPath> path, std::shared_ptr<ZLVPopupConfiguration> popup) {
            // Comes before the check on the handler, so the spinner and the widget's request state
            // are cleared even when nobody is left to use the result.
            endPathRequest(weakWidget, header);
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            // Popup and path are tested separately, not as alternatives: with both, the popup is
            // shown before the summary opens; with neither, the request just ends.
            if (popup) {
                self->setPopupConfiguration(std::move(popup));
                self->handleCalculatePathFail();
            }
            if (path) {
                self->handleCalculatePathSuccess(path, poi);
            }
        });
}

void ZLVPoiDetailsEventsHandler::handleCalculatePathFail() {
    if (!_popupConfiguration) {
        return;
    }
    // Emptied before showing, so one failure gives at most one popup, and a call made again while
    // it is being shown finds nothing. If the widget is gone the configuration is dropped, not
    // kept for later.
    const auto configuration = std::exchange(_popupConfiguration, nullptr);
    if (const auto widget = mapWidget()) {
        const auto view = std::make_shared<ZLVPopupView>();
        view->setConfiguration(configuration);
        view->show(*widget, true);
    }
}

void ZLVPoiDetailsEventsHandler::handleCalculatePathSuccess(const std::shared_ptr<ZLVPath>& path,
                                                            const std::shared_ptr<ZLVPoi>& destination) {
    if (const auto widget = mapWidget()) {
        widget->showRouteSummaryWithPath(path, destination);
    }
}

void ZLVPoiDetailsEventsHandler::handleShowPathFindingFrom(ZLVPoiDetailViewController& screen) {
    const auto widget = mapWidget();
    if (!widget) {
        return;
    }
    // The cast gives sessionAnswerFor the concrete handler type to deduce. This strong reference
    // ends with the function; the closure keeps only a weak one.
    const auto self = std::static_pointer_cast<ZLVPoiDetailsEventsHandler>(shared_from_this());
    requestPathSession(*widget, makePathHandler(screen.poi()), screen.locationDetailsView(),
                       sessionAnswerFor(self, screen.poi()));
}

void ZLVPoiDetailsEventsHandler::handlePathFindingFailed() {
    // The member is passed by reference because the helper clears it as well as reading it.
    showStoredPopup(mapWidget(), _popup);
}

void ZLVPoiDetailsEventsHandler::handlePathFindingStart(const std::shared_ptr<ZLVPathSession>& session,
                                                        const std::shared_ptr<ZLVPoi>& destination) {
    if (const auto widget = mapWidget()) {
        startPathFinding(*widget, session, destination);
    }
}

void ZLVPoiDetailsEventsHandler::startPathFinding(ZLVMapWidgetViewController& widget,
                                                  const std::shared_ptr<ZLVPathSession>& session,
                                                  const std::shared_ptr<ZLVPoi>& destination) {
    // The widget's entry follows the user's level and centres the map first.
    widget.startPathFinding(session, destination);
}

void ZLVPoiDetailsEventsHandler::requestPathSession(ZLVMapWidgetViewController& widget,
                                                    std::shared_ptr<ZLVPathHandler> pathHandler,
                                                    const std::shared_ptr<ZLVPoiLocationDetailsView>& header,
                                                    SessionAnswer answer) {
    // On this early return the answer is never called: the caller hears nothing, and the generic
    // popup is the only outcome.
    if (!beginPathRequest(widget, pathHandler, header)) {
        return;
    }
    // The local reference keeps the handler alive through an answer given inside the call, which
    // releases the widget's.
    const std::weak_ptr<ZLVMapWidgetViewController> weakWidget =
        std::static_pointer_cast<ZLVMapWidgetViewController>(widget.shared_from_this());
    pathHandler->preparePathSession(
        [weakWidget, header, answer = std::move(answer)](std::shared_ptr<ZLVPathSession> session,
                                                         std::optional<ZLVPredefinedPopup> popup) {
            endPathRequest(weakWidget, header);
            // Runs without a check on the widget, so an answer must cope with its absence. The one
            // built by sessionAnswerFor does, as the steps it calls look the widget up again.
            answer(std::move(session), popup);
        });
}

void ZLVPoiDetailsEventsHandler::showStoredPopup(const std::shared_ptr<ZLVMapWidgetViewController>& widget,
                                                 std::optional<ZLVPredefinedPopup>& stored) {
    if (!stored) {
        return;
    }
    // The test above makes the dereference valid. The stored value is cleared even without a
    // widget, so an old failure cannot surface on a later call.
    const ZLVPredefinedPopup popup = *std::exchange(stored, std::nullopt);
    if (widget) {
        showPopup(*widget, popup);
    }
}

void ZLVPoiDetailsEventsHandler::showPopup(ZLVMapWidgetViewController& widget, ZLVPredefinedPopup popup) {
    ZLVViewControllerPopup::showPredefinedPopup(widget, popup);
}
