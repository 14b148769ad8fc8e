#pragma once

#include "platform/ui/controllers/ZLVViewController.h"

#include <memory>

class ZLVJoystickDataSource;
class ZLVJoystickDelegate;

// The debug joystick that the map widget shows in a band under the map. This version is the screen that
// the widget places and wires: its debug-mode switch, set at construction, and its weakly held data
// source and delegate; the stick, its buttons and its lists come with the joystick itself. Main thread
// only.
class ZLVJoystickViewController : public ZLVViewController {
public:
    explicit ZLVJoystickViewController(bool debugModeEnabled) : _debugModeEnabled(debugModeEnabled) {}

    bool debugModeEnabled() const { return _debugModeEnabled; }
    std::shared_ptr<ZLVJoystickDataSource> datasource() const { return _datasource.lock(); }
    void setDatasource(std::weak_ptr<ZLVJoystickDataSource> datasource) {
        _datasource = std::move(datasource);
    }
    std::shared_ptr<ZLVJoystickDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<ZLVJoystickDelegate> delegate) { _delegate = std::move(delegate); }

private:
    const bool _debugModeEnabled;
    std::weak_ptr<ZLVJoystickDataSource> _datasource;
    std::weak_ptr<ZLVJoystickDelegate> _delegate;
};
