#pragma once

#include <memory>

class ZLVLevel;
class ZLVMapViewController;

// What the debug joystick reads from the screen it sits under: the level that screen shows, and the
// map view controller over which the joystick presents its alerts and lists. Main thread only.
class ZLVJoystickDataSource {
public:
    virtual ~ZLVJoystickDataSource() = default;
    virtual std::shared_ptr<ZLVLevel> level() const = 0;
    virtual const std::shared_ptr<ZLVMapViewController>& mapViewController() const = 0;
};
