#pragma once

#include <memory>

class ZLVPathFindingEventsHandler;
class ZLVPathFindingViewController;
class ZLVRouteSummaryEventsHandler;

// What the debug joystick reaches of the screen it sits under: its path-finding screen and the two
// events handlers through which a simulated walk leaves a running guidance and starts a new one. Each
// may be absent. Main thread only.
class ZLVJoystickDelegate {
public:
    virtual ~ZLVJoystickDelegate() = default;
    virtual const std::shared_ptr<ZLVPathFindingViewController>& pathFindingViewController() const = 0;
    virtual const std::shared_ptr<ZLVPathFindingEventsHandler>& pathFindingEventsHandler() const = 0;
    virtual const std::shared_ptr<ZLVRouteSummaryEventsHandler>& routeSummaryEventsHandler() const = 0;
};
