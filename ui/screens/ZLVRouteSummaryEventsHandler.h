#pragma once

#include "ui/screens/ZLVRouteSummaryEventsListener.h"
#include "ui/widget/ZLVBaseEventsHandler.h"

#include <memory>

class ZLVPathSession;
class ZLVPoi;
class ZLVPopupView;

// Listens to the widget's route summary screen; it keeps the popup it shows, absent when the widget
// makes it. Main thread only.
class ZLVRouteSummaryEventsHandler : public ZLVBaseEventsHandler, public ZLVRouteSummaryEventsListener {
public:
    using ZLVBaseEventsHandler::ZLVBaseEventsHandler;

    const std::shared_ptr<ZLVPopupView>& popup() const { return _popup; }
    void setPopup(std::shared_ptr<ZLVPopupView> popup) { _popup = std::move(popup); }

    // The widget, while it exists, shows the destination's details again: the state goes back to them,
    // so that the same summary can be asked for again.
    void routeSummaryDidTapClose(ZLVRouteSummaryViewController& screen) override;
    // Puts the widget, while it exists, into path finding for the session towards the point of interest.
    void handlePathFindingStart(const std::shared_ptr<ZLVPathSession>& pathSession,
                                const std::shared_ptr<ZLVPoi>& destination);

private:
    std::shared_ptr<ZLVPopupView> _popup;
};
