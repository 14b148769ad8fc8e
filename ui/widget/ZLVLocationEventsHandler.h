#pragma once

#include "ui/widget/ZLVBaseEventsHandler.h"

// Follows the user's location for the widget. The widget makes one at its first appearance while the
// library runs; this version holds nothing yet: the location's pin, level tracking and heading come with
// the position events. Main thread only.
class ZLVLocationEventsHandler : public ZLVBaseEventsHandler {
public:
    using ZLVBaseEventsHandler::ZLVBaseEventsHandler;
};
