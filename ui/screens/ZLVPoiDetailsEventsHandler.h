#pragma once

#include "ui/kit/ZLVPredefinedPopup.h"
#include "ui/screens/ZLVPoiDetailsEventsListener.h"
#include "ui/widget/ZLVBaseEventsHandler.h"

#include <functional>
#include <memory>
#include <optional>

class ZLVMapWidgetViewController;
class ZLVPath;
class ZLVPathHandler;
class ZLVPathSession;
class ZLVPoi;
class ZLVPoiDetailViewController;
class ZLVPoiLocationDetailsView;
struct ZLVPopupConfiguration;

// The map widget's listener of its point-of-interest details screen. The action button opens the route
// summary (a route is calculated first) when the widget's configuration enables it, else starts
// guidance at once when path finding is enabled, else explains with the popup
// pathFindingIsNotEnabledError and leaves the details as they are; the close button dismisses the
// details. Events 0, 3 and 4 do nothing.
//
// A request runs through one ZLVPathHandler, which waits for the site's graph and searches the route
// off the main thread: while it runs the widget keeps it as its pathHandler and the header shows its
// spinner, and the answer clears both BEFORE any popup shows or any screen changes. A second tap
// replaces the widget's handler; the released one answers nothing. The answer holds this handler and the
// widget weakly. A failure popup is first stored (popupConfiguration, popup) and then shown by
// handleCalculatePathFail or handlePathFindingFailed, which clear it: a subclass may replace any step.
//
// Every operation does nothing once the widget is gone. Main thread only.
class ZLVPoiDetailsEventsHandler : public ZLVBaseEventsHandler, public ZLVPoiDetailsEventsListener {
public:
    using ZLVBaseEventsHandler::ZLVBaseEventsHandler;

    // Dispatches the raw value of a ZLVPoiDetailsEvent.
    void poiDetailsOnEvent(ZLVPoiDetailViewController& screen, int64_t event) override;
    // The widget dismisses the details.
    virtual void handleDismiss();
    // Calculates a route to the screen's point of interest for the route summary.
    virtual void handleShowRouteSummaryFrom(ZLVPoiDetailViewController& screen);

    const std::shared_ptr<ZLVPopupConfiguration>& popupConfiguration() const { return _popupConfiguration; }
    void setPopupConfiguration(std::shared_ptr<ZLVPopupConfiguration> configuration) {
        _popupConfiguration = std::move(configuration);
    }
    // Shows the stored popupConfiguration on the widget, if any, and clears it.
    virtual void handleCalculatePathFail();
    // The widget shows the route summary of the path to the point of interest.
    virtual void handleCalculatePathSuccess(const std::shared_ptr<ZLVPath>& path,
                                            const std::shared_ptr<ZLVPoi>& destination);

    const std::optional<ZLVPredefinedPopup>& popup() const { return _popup; }
    void setPopup(std::optional<ZLVPredefinedPopup> popup) { _popup = popup; }
    // Starts a guidance session to the screen's point of interest.
    virtual void handleShowPathFindingFrom(ZLVPoiDetailViewController& screen);
    // Shows the stored predefined popup on the widget, if any, and clears it.
    virtual void handlePathFindingFailed();
    // Guidance along the session (startPathFinding).
    virtual void handlePathFindingStart(const std::shared_ptr<ZLVPathSession>& session,
                                        const std::shared_ptr<ZLVPoi>& destination);

    // The path handler of one request towards `destination`: over the library's managers, none when one
    // is missing or the destination has no site.
    virtual std::shared_ptr<ZLVPathHandler> makePathHandler(const std::shared_ptr<ZLVPoi>& destination);

    // --- Shared with the route summary's handler

    // The start of guidance, through the widget's path-finding entry: the widget follows the user's level,
    // building and site and centres on the user, then shows the path-finding layout with the point of
    // interest as destination, and its path events handler follows the session.
    static void startPathFinding(ZLVMapWidgetViewController& widget,
                                 const std::shared_ptr<ZLVPathSession>& session,
                                 const std::shared_ptr<ZLVPoi>& destination);
    // A guidance request on `pathHandler` with `header`'s spinner (see above); without a path handler the
    // widget shows the popup generic and nothing is asked. `answer` runs on the main thread once the
    // widget's request state is cleared, while the widget exists.
    using SessionAnswer =
        std::function<void(std::shared_ptr<ZLVPathSession>, std::optional<ZLVPredefinedPopup>)>;
    static void requestPathSession(ZLVMapWidgetViewController& widget,
                                   std::shared_ptr<ZLVPathHandler> pathHandler,
                                   const std::shared_ptr<ZLVPoiLocationDetailsView>& header,
                                   SessionAnswer answer);
    // The answer of a guidance request made by `handler` (either route handler): a failed start's popup
    // stored in its `popup` and handlePathFindingFailed called, then a session handed to
    // handlePathFindingStart with the destination; nothing once the handler is gone.
    template <typename Handler>
    static SessionAnswer sessionAnswerFor(const std::shared_ptr<Handler>& handler,
                                          std::shared_ptr<ZLVPoi> destination) {
        return [weak = std::weak_ptr<Handler>(handler), destination = std::move(destination)](
                   std::shared_ptr<ZLVPathSession> session, std::optional<ZLVPredefinedPopup> popup) {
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
        };
    }
    // The stored popup, when there is one, cleared and shown over the widget while it exists.
    static void showStoredPopup(const std::shared_ptr<ZLVMapWidgetViewController>& widget,
                                std::optional<ZLVPredefinedPopup>& stored);
    // The standard popup shown over the widget.
    static void showPopup(ZLVMapWidgetViewController& widget, ZLVPredefinedPopup popup);

private:
    std::shared_ptr<ZLVPopupConfiguration> _popupConfiguration;
    std::optional<ZLVPredefinedPopup> _popup;
};
