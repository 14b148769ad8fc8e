#pragma once

#include "ui/widget/ZLVBaseEventsHandler.h"

// The handler of a compass button: it adds nothing to the base, and the widget makes none.
class ZLVCompassButtonEventsHandler : public ZLVBaseEventsHandler {
public:
    using ZLVBaseEventsHandler::ZLVBaseEventsHandler;
};
