#pragma once

#include <memory>

class ZLVLevel;

// What the debug joystick reads from the screen it sits under: the level that screen shows.
class ZLVJoystickDataSource {
public:
    virtual ~ZLVJoystickDataSource() = default;
    virtual std::shared_ptr<ZLVLevel> level() const = 0;
};
