#pragma once

#include "ui/kit/ZLVPredefinedPopup.h"
#include "ui/screens/ZLVRouteSummaryEventsListener.h"
#include "ui/widget/ZLVBaseEventsHandler.h"

#include <memory>
#include <optional>

class ZLVPathHandler;
class ZLVPathSession;
class ZLVPoi;

// The map widget's listener of its route summary screen. Close shows the destination's details again
// (the layout state goes back to them, so the same summary can be asked for again). "Navigate" starts
// guidance when the widget's configuration enables path finding, through one ZLVPathHandler as the
// details' handler does it (the widget's pathHandler and the header's spinner while it runs, both
// cleared by the answer first); with path finding off the popup pathFindingIsNotEnabledError shows and
// the summary closes. A failed start stores its popup in `popup`, then handlePathFindingFailed shows
// and clears it. Every operation does nothing once the widget is gone. Main thread only.
class ZLVRouteSummaryEventsHandler : public ZLVBaseEventsHandler, public ZLVRouteSummaryEventsListener {
public:
    using ZLVBaseEventsHandler::ZLVBaseEventsHandler;

    void routeSummaryDidTapClose(ZLVRouteSummaryViewController& screen) override;
    void routeSummaryDidTapNavigateButton(ZLVRouteSummaryViewController& screen) override;

    const std::optional<ZLVPredefinedPopup>& popup() const { return _popup; }
    void setPopup(std::optional<ZLVPredefinedPopup> popup) { _popup = popup; }
    // Shows the stored predefined popup on the widget, if any, and clears it.
    virtual void handlePathFindingFailed();
    // Puts the widget into path finding for the session towards the point of interest; the widget's entry
    // follows the user first (ZLVPoiDetailsEventsHandler::startPathFinding).
    virtual void handlePathFindingStart(const std::shared_ptr<ZLVPathSession>& pathSession,
                                        const std::shared_ptr<ZLVPoi>& destination);

    // The path handler of one request towards `destination`: over the library's managers, none when one
    // is missing or the destination has no site.
    virtual std::shared_ptr<ZLVPathHandler> makePathHandler(const std::shared_ptr<ZLVPoi>& destination);

private:
    std::optional<ZLVPredefinedPopup> _popup;
};
