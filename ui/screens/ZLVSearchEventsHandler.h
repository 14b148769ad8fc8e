#pragma once

#include "ui/screens/ZLVSearchEventsListener.h"
#include "ui/widget/ZLVBaseEventsHandler.h"

// Listens to the widget's search screen. Its answers come with the search screen's actions. Main thread
// only.
class ZLVSearchEventsHandler : public ZLVBaseEventsHandler, public ZLVSearchEventsListener {
public:
    using ZLVBaseEventsHandler::ZLVBaseEventsHandler;
};
