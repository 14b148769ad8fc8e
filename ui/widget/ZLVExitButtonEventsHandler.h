#pragma once

#include "ui/widget/ZLVBaseEventsHandler.h"
#include "ui/widget/ZLVExitButtonEventsListener.h"

// Closes the widget when its exit button is tapped: a widget on top of a navigation stack of two or more
// is popped; otherwise a widget that is presented, or whose navigation controller is, is dismissed; an
// embedded widget, neither pushed nor presented, stays where it is. Main thread only.
class ZLVExitButtonEventsHandler : public ZLVBaseEventsHandler, public ZLVExitButtonEventsListener {
public:
    using ZLVBaseEventsHandler::ZLVBaseEventsHandler;

    // The button is not used.
    void exitButtonDidTap(ZLVMapWidgetExitButton& button) override;
};
